// Area selection culls subtrees by their boxes, shells by their enclosing balls and faces by their
// projected rectangles: whatever it skips, it must report exactly the shells a test of every face
// reports, each at the same distance from the area's centre.
#include "GraphicsDbFixture.h"
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "graphicsdb/viewing/AreaHitTest.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace graphicsdb {
namespace {

constexpr const char *kPicture = "?Picture";
constexpr double kPi = 3.14159265358979323846;
constexpr float kRadius = 0.1f;

// A UV sphere around the origin: 10 slices, 6 stacks, 52 points, 100 triangles.
struct Sphere {
    std::vector<float> points;
    std::vector<int> faces;

    Sphere()
    {
        constexpr int kSlices = 10;
        constexpr int kStacks = 6;
        points.insert(points.end(), {0.0f, 0.0f, kRadius});
        for (int k = 1; k < kStacks; ++k) {
            for (int j = 0; j < kSlices; ++j) {
                const double theta = k * kPi / kStacks;
                const double phi = j * 2.0 * kPi / kSlices;
                points.insert(points.end(), {static_cast<float>(kRadius * std::sin(theta) * std::cos(phi)),
                                             static_cast<float>(kRadius * std::sin(theta) * std::sin(phi)),
                                             static_cast<float>(kRadius * std::cos(theta))});
            }
        }
        points.insert(points.end(), {0.0f, 0.0f, -kRadius});
        auto ring = [](int k, int j) { return 1 + (k - 1) * kSlices + j % kSlices; };
        const int south = 1 + (kStacks - 1) * kSlices;
        for (int j = 0; j < kSlices; ++j) {
            faces.insert(faces.end(), {3, 0, ring(1, j), ring(1, j + 1)});
        }
        for (int k = 1; k < kStacks - 1; ++k) {
            for (int j = 0; j < kSlices; ++j) {
                const int a = ring(k, j), b = ring(k, j + 1), c = ring(k + 1, j), d = ring(k + 1, j + 1);
                faces.insert(faces.end(), {3, a, c, d, 3, a, d, b});
            }
        }
        for (int j = 0; j < kSlices; ++j) {
            faces.insert(faces.end(), {3, ring(kStacks - 1, j), south, ring(kStacks - 1, j + 1)});
        }
    }
};

// Row-vector modelling matrix: a rotation about z, then one about x, a scale along x, a translation.
std::vector<float> Placement(double x, double y, double aboutZ, double aboutX, double scaleX)
{
    const double cz = std::cos(aboutZ), sz = std::sin(aboutZ), cx = std::cos(aboutX), sx = std::sin(aboutX);
    // Rows are the images of the unit axes.
    const double rows[3][3] = {{scaleX * cz, scaleX * sz * cx, scaleX * sz * sx}, {-sz, cz * cx, cz * sx}, {0.0, -sx, cx}};
    std::vector<float> m(16, 0.0f);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[static_cast<std::size_t>(4 * r + c)] = static_cast<float>(rows[r][c]);
        }
    }
    m[12] = static_cast<float>(x);
    m[13] = static_cast<float>(y);
    m[15] = 1.0f;
    return m;
}

class SelectionPruningTest : public ::testing::Test {
protected:
    struct Placed {
        HC_KEY shell;
        std::vector<float> matrix;
        double x, y;
    };

    void SetUp() override { Build(sphere_.points, sphere_.faces, ""); }

    // Twelve shells of the given mesh, in two groups, under the given visibility.
    void Build(const std::vector<float> &points, const std::vector<int> &faces, const char *visibility)
    {
        GraphicsDb_Reset();
        placed_.clear();
        ShowWorldSquare(kPicture, 101);
        if (HasFatalFailure()) {
            return;
        }
        HC_Open_Segment_By_Key(GraphicsDb_Lookup(kPicture));
        if (*visibility != '\0') {
            HC_Set_Visibility(visibility);
        }
        for (int i = 0; i < 12; ++i) {
            // Two groups of six, so that boxes of groups and of runs of children are culled too.
            HC_Open_Segment(i < 6 ? "left" : "right");
            HC_Open_Segment(("leaf" + std::to_string(i)).c_str());
            const double x = -0.6 + 0.4 * (i % 4);
            const double y = -0.4 + 0.4 * (i / 4);
            Placed placed{0, Placement(x, y, 0.3 * i, 0.5 * (i % 3), i % 2 == 0 ? 1.0 : 1.6), x, y};
            HC_Set_Modelling_Matrix(placed.matrix.data());
            placed.shell = HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(),
                                           static_cast<int>(faces.size()), faces.data());
            placed_.push_back(placed);
            HC_Close_Segment();
            HC_Close_Segment();
        }
        HC_Close_Segment();
    }
    void TearDown() override { GraphicsDb_Reset(); }

    // Every face of every shell tested: the distance of each hit shell's nearest point from the centre.
    std::map<HC_KEY, double> BruteForce(const WindowRect &area) const
    {
        const AreaHitTest hits(area);
        std::map<HC_KEY, double> found;
        for (const Placed &p : placed_) {
            const std::vector<float> &m = p.matrix;
            NearestHit best;
            for (std::size_t f = 0; f < sphere_.faces.size(); f += 4) {
                Vec3 window[3];
                for (int k = 0; k < 3; ++k) {
                    const float *q = &sphere_.points[3 * static_cast<std::size_t>(sphere_.faces[f + 1 + k])];
                    const double px = q[0], py = q[1], pz = q[2];
                    window[k] = {px * m[0] + py * m[4] + pz * m[8] + m[12], px * m[1] + py * m[5] + pz * m[9] + m[13],
                                 0.0};
                }
                hits.testFace(window, 3, best);
            }
            if (best.found) {
                found[p.shell] = best.distance();
            }
        }
        return found;
    }

    // The entries of a selection, each shell named by its place in placed_.
    struct Entry {
        int shell;
        int keyCount;
        float window[3];
        float world[3];
        double distance;
        double z;
    };
    // Two ways of selecting the same areas gave the same entries, field by field; hits counts the areas
    // that selected anything.
    static void ExpectSameAnswers(const std::vector<std::vector<Entry>> (&answers)[2], const char *name, int &hits)
    {
        ASSERT_EQ(answers[0].size(), answers[1].size());
        for (std::size_t a = 0; a < answers[0].size(); ++a) {
            const std::vector<Entry> &one = answers[0][a];
            const std::vector<Entry> &other = answers[1][a];
            ASSERT_EQ(one.size(), other.size()) << name << ", area " << a;
            hits += one.empty() ? 0 : 1;
            for (std::size_t i = 0; i < one.size(); ++i) {
                const Entry &x = one[i];
                const Entry &y = other[i];
                EXPECT_EQ(x.shell, y.shell) << name << ", area " << a << ", entry " << i;
                EXPECT_EQ(x.keyCount, y.keyCount);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(x.window[k], y.window[k]) << name << ", area " << a << ", entry " << i;
                    EXPECT_EQ(x.world[k], y.world[k]) << name << ", area " << a << ", entry " << i;
                }
                EXPECT_EQ(x.distance, y.distance) << name << ", area " << a << ", entry " << i;
                EXPECT_EQ(x.z, y.z) << name << ", area " << a << ", entry " << i;
            }
        }
    }
    std::vector<Entry> Select(const WindowRect &area) const
    {
        std::vector<Entry> entries;
        const int count = HC_Compute_Selection_By_Area(kPicture, nullptr, "v", area.left, area.right, area.bottom, area.top);
        for (int i = 0; i < count; ++i) {
            GraphicsDb_Selection s{};
            EXPECT_EQ(GraphicsDb_Inspect_Selection(i, &s), 1);
            Entry e{-1, s.key_count, {s.window[0], s.window[1], s.window[2]}, {s.world[0], s.world[1], s.world[2]},
                    s.distance, s.z};
            for (std::size_t k = 0; k < placed_.size(); ++k) {
                if (placed_[k].shell == s.keys[0]) {
                    e.shell = static_cast<int>(k);
                }
            }
            entries.push_back(e);
        }
        return entries;
    }

    // Areas centred on each shell and stepped out across its outline, a point area on each, and areas
    // over several shells.
    std::vector<WindowRect> Areas() const
    {
        std::vector<WindowRect> areas;
        for (const Placed &p : placed_) {
            for (double step : {0.0, 0.07, 0.1, 0.118, 0.16}) {
                for (const double direction : {0.0, 0.8, 2.3}) {
                    const double cx = p.x + step * std::cos(direction);
                    const double cy = p.y + step * std::sin(direction);
                    areas.push_back(WindowRect::fromBounds(cx - 0.02, cx + 0.02, cy - 0.02, cy + 0.02));
                }
            }
            areas.push_back(WindowRect::fromBounds(p.x + 0.01, p.x + 0.01, p.y - 0.03, p.y - 0.03));
        }
        areas.push_back(WindowRect::fromBounds(-0.5, 0.5, -0.3, 0.3));
        areas.push_back(WindowRect::fromBounds(-1.0, 1.0, -1.0, 1.0));
        return areas;
    }

    Sphere sphere_;
    std::vector<Placed> placed_;
};

TEST_F(SelectionPruningTest, SmallShellsScannedWholeAnswerAsTheirHierarchySearchDoes)
{
    // A small shell of triangles is scanned face by face; the same shell with one more face, a quad far
    // outside every area, is searched through its hierarchy. Every entry must come out the same, hit point
    // and all, under each visibility, with loose points, and with a perspective camera close enough for
    // some vertices to lie too near it. In perspective the scan projects the points four at a time where
    // the processor can (else two), and the rest one or two at a time: every number of points left over
    // is tried.
    const struct {
        const char *name;
        const char *visibility;
        const char *projection;
        double eyeZ;
        int loosePoints;
    } cases[] = {
        {"faces", "", "orthographic", 10.0, 2},
        {"edges only", "faces=off", "orthographic", 10.0, 2},
        {"vertices only", "faces=off, edges=off", "orthographic", 10.0, 2},
        {"perspective", "", "perspective", 3.0, 2},
        {"perspective, vertices only", "faces=off, edges=off", "perspective", 3.0, 2},
        {"perspective from far, w near 1", "", "perspective", 40.0, 2},
        {"perspective, vertices too near the camera", "", "perspective", 0.12, 2},
        {"perspective, edges only, too near", "faces=off", "perspective", 0.12, 2},
        {"perspective, an odd number of points", "", "perspective", 3.0, 1},
        {"perspective, vertices only, an odd number of points", "faces=off, edges=off", "perspective", 3.0, 1},
        {"perspective, too near, an odd number of points", "", "perspective", 0.12, 1},
        {"perspective, points in fours", "", "perspective", 3.0, 0},
        {"perspective, three points past the fours", "", "perspective", 3.0, 3},
        {"perspective, too near, three points past the fours", "", "perspective", 0.12, 3},
        {"perspective, vertices only, three points past the fours", "faces=off, edges=off", "perspective", 3.0, 3},
    };
    for (const auto &c : cases) {
        std::vector<float> withPoints = sphere_.points;
        const float loose[] = {0.0f, 0.0f, 0.0f, 0.05f, 0.02f, 0.08f, -0.03f, 0.06f, 0.01f};   // used by no face
        withPoints.insert(withPoints.end(), loose, loose + 3 * c.loosePoints);
        std::vector<float> farPoints = withPoints;
        farPoints.insert(farPoints.end(), {50, 50, 50, 51, 50, 50, 51, 51, 50, 50, 51, 50});
        std::vector<int> withQuad = sphere_.faces;
        const int first = static_cast<int>(withPoints.size() / 3);
        withQuad.insert(withQuad.end(), {4, first, first + 1, first + 2, first + 3});
        std::vector<std::vector<Entry>> answers[2];
        for (int searched = 0; searched < 2; ++searched) {
            Build(searched == 0 ? withPoints : farPoints, searched == 0 ? sphere_.faces : withQuad, c.visibility);
            ASSERT_FALSE(HasFatalFailure());
            const double eye[3] = {0, 0, c.eyeZ};
            const double target[3] = {0, 0, 0};
            const double up[3] = {0, 1, 0};
            ASSERT_EQ(GraphicsDb_Set_Camera(kPicture, eye, target, up, 2, 2, c.projection), 1);
            for (const WindowRect &area : Areas()) {
                answers[searched].push_back(Select(area));
            }
        }
        int hits = 0;
        ExpectSameAnswers(answers, c.name, hits);
        EXPECT_GT(hits, 20) << c.name;
    }
}

TEST_F(SelectionPruningTest, ReportsExactlyTheShellsATestOfEveryFaceReports)
{
    // Areas centred on each shell and stepped out across its outline, where culling by boxes, balls
    // and face rectangles is closest to dropping something it must not.
    const double steps[] = {0.0, 0.07, 0.1, 0.118, 0.125, 0.16, 0.2};
    constexpr double kHalf = 0.02;
    int hitAreas = 0;
    int missAreas = 0;
    for (const Placed &p : placed_) {
        for (double step : steps) {
            for (const double direction : {0.0, 0.8, 2.3}) {
                const double cx = p.x + step * std::cos(direction);
                const double cy = p.y + step * std::sin(direction);
                const WindowRect area = WindowRect::fromBounds(cx - kHalf, cx + kHalf, cy - kHalf, cy + kHalf);
                const std::map<HC_KEY, double> expected = BruteForce(area);
                const int count =
                    HC_Compute_Selection_By_Area(kPicture, nullptr, "v", area.left, area.right, area.bottom, area.top);
                ASSERT_EQ(count, static_cast<int>(expected.size())) << cx << ", " << cy;
                for (int i = 0; i < count; ++i) {
                    GraphicsDb_Selection entry{};
                    ASSERT_EQ(GraphicsDb_Inspect_Selection(i, &entry), 1);
                    const auto match = expected.find(entry.keys[0]);
                    ASSERT_NE(match, expected.end()) << cx << ", " << cy;
                    EXPECT_NEAR(entry.distance, match->second, 1e-6) << cx << ", " << cy;
                }
                (count > 0 ? hitAreas : missAreas) += 1;
            }
        }
    }
    // The table reaches both sides of every outline.
    EXPECT_GT(hitAreas, 100);
    EXPECT_GT(missAreas, 40);
}

TEST_F(SelectionPruningTest, ShellsTiedInDistanceComeInWalkOrderHoweverTheirRunsAreCulled)
{
    // Segments of many children are walked by runs of children, culled whole. Coincident shells tie in
    // distance and depth and so are listed in walk order: every near one must be found, in child order,
    // whatever the number of children (one run, a few, a deep tree of them), which of them lie far off
    // (so that runs around them are culled), and whether the children are placed by matrices (the
    // runs' boxes then lie in another frame than the segment's own box) or not.
    const struct {
        const char *name;
        int children;
        int nearEvery;   // child i lies under the area when i % nearEvery == nearAt
        int nearAt;
        bool placed;
    } cases[] = {
        {"three children, all near", 3, 1, 0, false},   {"five children, every other", 5, 2, 1, true},
        {"seventeen, every third", 17, 3, 0, false},    {"sixty, every seventh", 60, 7, 3, true},
        {"sixty, only the last", 60, 60, 59, false},    {"130, only the first", 130, 130, 0, true},
        {"130, every fifth", 130, 5, 4, false},         {"130, all near", 130, 1, 0, true},
    };
    const float far[3] = {5.0f, 0.0f, 0.0f};
    for (const auto &c : cases) {
        GraphicsDb_Reset();
        ShowWorldSquare(kPicture, 101);
        ASSERT_FALSE(HasFatalFailure());
        std::vector<HC_KEY> near;
        HC_Open_Segment_By_Key(GraphicsDb_Lookup(kPicture));
        HC_Open_Segment("row");
        for (int i = 0; i < c.children; ++i) {
            const bool isNear = i % c.nearEvery == c.nearAt;
            std::vector<float> points = sphere_.points;
            if (!c.placed && !isNear) {
                for (std::size_t k = 0; k < points.size(); ++k) {
                    points[k] += far[k % 3];
                }
            }
            HC_Open_Segment(("leaf" + std::to_string(i)).c_str());
            if (c.placed) {
                const std::vector<float> m = Placement(isNear ? 0.0 : far[0], 0.0, 0.0, 0.0, 1.0);
                HC_Set_Modelling_Matrix(m.data());
            }
            const HC_KEY shell = HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(),
                                                 static_cast<int>(sphere_.faces.size()), sphere_.faces.data());
            if (isNear) {
                near.push_back(shell);
            }
            HC_Close_Segment();
        }
        HC_Close_Segment();
        HC_Close_Segment();
        const int count = HC_Compute_Selection_By_Area(kPicture, nullptr, "v", -0.01, 0.01, -0.01, 0.01);
        ASSERT_EQ(count, static_cast<int>(near.size())) << c.name;
        for (int i = 0; i < count; ++i) {
            GraphicsDb_Selection entry{};
            ASSERT_EQ(GraphicsDb_Inspect_Selection(i, &entry), 1);
            EXPECT_EQ(entry.keys[0], near[static_cast<std::size_t>(i)]) << c.name << ", entry " << i;
        }
    }
}

TEST_F(SelectionPruningTest, LongSegmentsWalkWhateverTheyHoldInItemOrder)
{
    // The children of a segment walked by runs are gathered first and walked after, with their memory
    // asked for a few children ahead. Coincident shells tie and so are listed in walk order: every near
    // one must come out in depth-first item order (each through its own drawn path), whatever the
    // children hold. One letter a child: S a shell of the segment itself, L a subsegment with one shell,
    // T one with three, E an empty subsegment, F one whose shell lies far off, N a subsegment of nine
    // L children (walked by runs in turn), I an include of a shared segment holding a shell.
    const struct {
        const char *name;
        const char *children;
    } cases[] = {
        {"leaves only", "LLLLLLLLLLLL"},
        {"shells and leaves", "SLSLSSLLSLSS"},
        {"three shells a leaf", "TLTTLTLTTLLT"},
        {"empty and far leaves among near ones", "ELFELLFFELLEF"},
        {"nested long segments", "NLNNLLN"},
        {"includes", "ILIILSIILLI"},
        {"everything, short", "SLTEF"},
        {"everything", "NSITEFLNITSFEL"},
        {"far but the last", "FFFFFFFFFFFL"},
    };
    const float far[3] = {5.0f, 0.0f, 0.0f};
    std::vector<float> farPoints = sphere_.points;
    for (std::size_t k = 0; k < farPoints.size(); ++k) {
        farPoints[k] += far[k % 3];
    }
    for (const auto &c : cases) {
        GraphicsDb_Reset();
        ShowWorldSquare(kPicture, 101);
        ASSERT_FALSE(HasFatalFailure());
        // The shells under the area in walk order, each with the length of its key path.
        std::vector<std::pair<HC_KEY, int>> near;
        const auto insertShell = [&](bool isNear, int keys) {
            const std::vector<float> &points = isNear ? sphere_.points : farPoints;
            const HC_KEY shell = HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(),
                                                 static_cast<int>(sphere_.faces.size()), sphere_.faces.data());
            if (isNear) {
                near.emplace_back(shell, keys);
            }
        };
        HC_Open_Segment("/library/shared");
        const HC_KEY sharedShell = HC_Insert_Shell(static_cast<int>(sphere_.points.size() / 3), sphere_.points.data(),
                                                   static_cast<int>(sphere_.faces.size()), sphere_.faces.data());
        HC_Close_Segment();
        const HC_KEY shared = GraphicsDb_Lookup("/library/shared");
        HC_Open_Segment_By_Key(GraphicsDb_Lookup(kPicture));
        HC_Open_Segment("row");
        int child = 0;
        for (const char *k = c.children; *k != '\0'; ++k, ++child) {
            const std::string name = "child" + std::to_string(child);
            switch (*k) {
            case 'S':
                insertShell(true, 0);
                break;
            case 'I':
                HC_Include_Segment_By_Key(shared);
                near.emplace_back(sharedShell, 2);
                break;
            case 'N':
                HC_Open_Segment(name.c_str());
                for (int i = 0; i < 9; ++i) {
                    HC_Open_Segment(("leaf" + std::to_string(i)).c_str());
                    insertShell(true, 2);
                    HC_Close_Segment();
                }
                HC_Close_Segment();
                break;
            default:
                HC_Open_Segment(name.c_str());
                for (int i = 0; i < (*k == 'T' ? 3 : *k == 'E' ? 0 : 1); ++i) {
                    insertShell(*k != 'F', 1);
                }
                HC_Close_Segment();
                break;
            }
        }
        HC_Close_Segment();
        HC_Close_Segment();
        const int count = HC_Compute_Selection_By_Area(kPicture, nullptr, "v", -0.01, 0.01, -0.01, 0.01);
        ASSERT_EQ(count, static_cast<int>(near.size())) << c.name;
        int baseKeys = 0;
        for (int i = 0; i < count; ++i) {
            GraphicsDb_Selection entry{};
            ASSERT_EQ(GraphicsDb_Inspect_Selection(i, &entry), 1);
            const auto &expected = near[static_cast<std::size_t>(i)];
            EXPECT_EQ(entry.keys[0], expected.first) << c.name << ", entry " << i;
            // Paths differ from the first entry's by the levels below the row.
            if (i == 0) {
                baseKeys = entry.key_count - expected.second;
            }
            EXPECT_EQ(entry.key_count, baseKeys + expected.second) << c.name << ", entry " << i;
        }
    }
}

TEST_F(SelectionPruningTest, WorldPositionsFollowTheCameraFromSelectionToSelection)
{
    // The inverse of the camera's matrix is kept from one selection to the next while the camera stays
    // the same: every entry's world position must still be its window position taken back to world
    // coordinates by the camera of its own selection, whether the camera changed (projection, eye, or
    // the eye by a hair), came back, or stayed.
    const struct {
        const char *projection;
        double eyeZ;
    } cameras[] = {
        {"orthographic", 10.0}, {"orthographic", 10.0}, {"perspective", 3.0}, {"orthographic", 10.0},
        {"perspective", 3.0},   {"perspective", 3.0000001}, {"perspective", 3.0000001}, {"perspective", 4.5},
    };
    int checked = 0;
    for (const auto &c : cameras) {
        const double eye[3] = {0.1, -0.05, c.eyeZ};
        const double target[3] = {0.1, -0.05, 0};
        const double up[3] = {0, 1, 0};
        ASSERT_EQ(GraphicsDb_Set_Camera(kPicture, eye, target, up, 2, 2, c.projection), 1);
        const WindowRect areas[] = {WindowRect::fromBounds(-0.5, 0.5, -0.3, 0.3),
                                    WindowRect::fromBounds(-0.2, 0.0, 0.0, 0.2)};
        for (const WindowRect &area : areas) {
            const std::vector<Entry> entries = Select(area);
            for (const Entry &e : entries) {
                float world[3] = {0.0f, 0.0f, 0.0f};
                ASSERT_TRUE(HC_Compute_Coordinates(kPicture, "local window", e.window, "world", world));
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(e.world[k], world[k], 1e-3 * (1.0 + std::fabs(world[k])))
                        << c.projection << " from " << c.eyeZ << ", entry of shell " << e.shell;
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 40);
}

TEST_F(SelectionPruningTest, PlainGroupingSegmentsPassOnWhatTheyAreEnteredWith)
{
    // A segment that sets nothing and has no matrix is walked with the state it was entered with. The
    // same scene with those segments each holding a user option (which draws nothing differently, but
    // makes them walk the general way) must select the same entries, with the same hit points, under
    // whatever their ancestors set: visibility, a matrix, or both.
    const struct {
        const char *name;
        const char *visibility;
        bool placed;
    } cases[] = {
        {"nothing set above", "", false},
        {"faces off above", "faces=off", false},
        {"faces and edges off above", "faces=off, edges=off", false},
        {"placed above", "", true},
        {"placed, faces off above", "faces=off", true},
    };
    for (const auto &c : cases) {
        std::vector<std::vector<Entry>> answers[2];
        for (int marked = 0; marked < 2; ++marked) {
            GraphicsDb_Reset();
            placed_.clear();
            ShowWorldSquare(kPicture, 101);
            ASSERT_FALSE(HasFatalFailure());
            HC_Open_Segment_By_Key(GraphicsDb_Lookup(kPicture));
            HC_Open_Segment("top");
            if (*c.visibility != '\0') {
                HC_Set_Visibility(c.visibility);
            }
            if (c.placed) {
                const std::vector<float> m = Placement(0.1, -0.05, 0.4, 0.3, 1.3);
                HC_Set_Modelling_Matrix(m.data());
            }
            for (int i = 0; i < 6; ++i) {
                HC_Open_Segment(("plain" + std::to_string(i)).c_str());
                if (marked == 1) {
                    HC_Set_User_Options("note=walked the general way");
                }
                HC_Open_Segment("inner");
                if (marked == 1) {
                    HC_Set_User_Options("note=walked the general way");
                }
                const double x = -0.6 + 0.4 * (i % 4);
                const double y = -0.2 + 0.4 * (i / 4);
                std::vector<float> points = sphere_.points;
                for (std::size_t k = 0; k < points.size(); k += 3) {
                    points[k] += static_cast<float>(x);
                    points[k + 1] += static_cast<float>(y);
                }
                const HC_KEY shell = HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(),
                                                     static_cast<int>(sphere_.faces.size()), sphere_.faces.data());
                placed_.push_back(Placed{shell, {}, x, y});
                HC_Close_Segment();
                HC_Close_Segment();
            }
            HC_Close_Segment();
            HC_Close_Segment();
            for (const WindowRect &area : Areas()) {
                answers[marked].push_back(Select(area));
            }
        }
        int hits = 0;
        ExpectSameAnswers(answers, c.name, hits);
        EXPECT_GT(hits, 10) << c.name;
    }
}

} // namespace
} // namespace graphicsdb
