// Area selection: what is hit, what is skipped as invisible, the order of the entries, their key lists
// and hit points, read back through the flat functions and the inspection API.
#include "GraphicsDbFixture.h"
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Each test builds a small scene under the picture segment, selects a square of the window around
// a point, and compares the result with keys, positions and counts worked out by hand. A selection
// is state the library holds: Select fills it, Keys reads the current entry,
// HC_Find_Related_Selection moves to the next, and Items and ReadSelection read entries by index.
// The order is therefore insert, close the segments, select, then read before another selection
// replaces the entries. LastCode turns the last recorded error into a plain code, GRAPHICSDB_OK
// when there is none. The fixture resets the database around each test, so no geometry carries
// over.
int LastCode()
{
    GraphicsDb_Error error{};
    return GraphicsDb_Last_Error(&error) ? error.code : GRAPHICSDB_OK;
}

// An n x n grid of cells over world x and y from -1 to 1, inserted as one shell in the open segment:
// each cell one quad or two triangles, the depth rising by 0.001 a column or a row.
enum class GridCells { Quads, TrianglePairs };
enum class GridSlope { AlongColumns, AlongRows };
void InsertGrid(int n, GridCells cells, GridSlope slope)
{
    std::vector<float> points;
    // Both loops run to n inclusive, giving (n + 1) x (n + 1) shared corner points stored row by
    // row. n must be at least 1, because the coordinates divide by it.
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            const int step = slope == GridSlope::AlongColumns ? x : y;
            points.insert(points.end(), {-1.0f + 2.0f * x / n, -1.0f + 2.0f * y / n, 0.001f * static_cast<float>(step)});
        }
    }
    std::vector<int> faces;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Index of the cell's lower left corner; a row holds n + 1 points, not n. With n = 2,
            // the cell at x = 1, y = 1 has a = 4 and the quad 4, 5, 8, 7.
            const int a = y * (n + 1) + x;
            if (cells == GridCells::Quads) {
                faces.insert(faces.end(), {4, a, a + 1, a + n + 2, a + n + 1});
            } else {
                // Both triangles share the diagonal from a to a + n + 2 and keep the quad's
                // winding. Each face starts with its corner count, so a cell takes 8 integers here
                // and 5 as a quad.
                faces.insert(faces.end(), {3, a, a + 1, a + n + 2, 3, a, a + n + 2, a + n + 1});
            }
        }
    }
    // The third argument is the length of the face list in integers, counts included, not the
    // number of faces.
    HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(), static_cast<int>(faces.size()), faces.data());
}

// The picture shows world x and y from -1 to 1 as window x and y (orthographic camera on the z axis).
class SelectionTest : public ::testing::Test {
protected:
    static constexpr const char *kPicture = "?Picture";

    void SetUp() override
    {
        GraphicsDb_Reset();
        ShowWorldSquare(kPicture, 101);
        // A fatal assertion inside a helper only returns from that helper, so the failure has to
        // be checked here before the lookup.
        if (HasFatalFailure()) {
            return;
        }
        picture_ = GraphicsDb_Lookup(kPicture);
    }
    void TearDown() override { GraphicsDb_Reset(); }

    // A triangle around (x, y) at depth z, about 0.2 wide.
    static HC_KEY Triangle(double x, double y, double z)
    {
        // The slanted sides leave 0.05 of face to the left and right of (x, y), so an area with
        // the default half size of 0.02 centred there lies wholly inside the face.
        const float points[] = {static_cast<float>(x - 0.1), static_cast<float>(y - 0.1), static_cast<float>(z),
                                static_cast<float>(x + 0.1), static_cast<float>(y - 0.1), static_cast<float>(z),
                                static_cast<float>(x),       static_cast<float>(y + 0.1), static_cast<float>(z)};
        const int faces[] = {3, 0, 1, 2};
        return HC_Insert_Shell(3, points, 4, faces);
    }

    // The area is a square of side 2 * half in window units, which match world units under the
    // default camera. Returns the number of entries, and leaves the first one current.
    static int Select(double x, double y, double half = 0.02)
    {
        return HC_Compute_Selection_By_Area(kPicture, nullptr, "v", x - half, x + half, y - half, y + half);
    }

    // Asks for the length first and sizes the buffer to it, so a list longer than
    // HC_SELECTION_KEYS_MAX still comes back whole. It describes the current entry only.
    static std::vector<HC_KEY> Keys()
    {
        int count = 0;
        HC_Show_Selection_Keys_Count(&count);
        std::vector<HC_KEY> keys(static_cast<std::size_t>(count));
        int written = 0;
        HC_Show_Selection_Keys_Sized(count, &written, keys.data());
        keys.resize(static_cast<std::size_t>(written));
        return keys;
    }

    // Keys of every entry's item, in entry order.
    static std::vector<HC_KEY> Items()
    {
        std::vector<HC_KEY> items;
        // Reading by index leaves the current entry where it is, so a test can call this and still
        // walk the entries with HC_Find_Related_Selection.
        for (int i = 0; i < GraphicsDb_Selection_Count(); ++i) {
            GraphicsDb_Selection entry{};
            GraphicsDb_Inspect_Selection(i, &entry);
            items.push_back(entry.keys[0]);
        }
        return items;
    }

    // Set by SetUp after each reset; it keeps -1 if showing the picture failed the first time.
    HC_KEY picture_ = -1;
};

TEST_F(SelectionTest, HitReportsKeysOutwardToTheRootAndTheHitPoint)
{
    HC_Open_Segment_By_Key(picture_);
    const HC_KEY node = HC_Open_Segment("1");
    // Fixed local numbers for the segment and the shell let the expected key list be written out
    // literally.
    HC_Renumber_Key(node, 1, "local");
    const HC_KEY shell = Triangle(0.5, 0.5, 2);
    HC_Renumber_Key(shell, 77, "local");
    HC_Close_Segment();
    HC_Close_Segment();

    ASSERT_EQ(Select(0.5, 0.5), 1);
    // The item comes first, then each enclosing segment up to the root. The four keys from
    // picture_ to "/" end every path through the picture, which the long key list test counts on.
    const std::vector<HC_KEY> expected = {
        77, 1, picture_, GraphicsDb_Lookup("/display/view0"), GraphicsDb_Lookup("/display"), GraphicsDb_Lookup("/")};
    EXPECT_EQ(Keys(), expected);
    float wx = 0, wy = 0, wz = 0, x = 0, y = 0, z = 0;
    HC_Show_Selection_Position(&wx, &wy, &wz, &x, &y, &z);
    EXPECT_NEAR(wx, 0.5, 1e-6);
    EXPECT_NEAR(wy, 0.5, 1e-6);
    EXPECT_NEAR(x, 0.5, 1e-6);
    EXPECT_NEAR(z, 2.0, 1e-5);
    char pathname[HC_TEXT_MAX] = {};
    HC_Show_Selection_Pathname(pathname);
    EXPECT_STREQ(pathname, "/display/view0/picture/1");
    EXPECT_EQ(HC_Find_Related_Selection(), 0);
}

TEST_F(SelectionTest, MissSelectsNothingAndReadingReportsNoSelection)
{
    HC_Open_Segment_By_Key(picture_);
    Triangle(0.5, 0.5, 0);
    HC_Close_Segment();
    EXPECT_EQ(Select(-0.5, -0.5), 0);
    // Starts at a value other than zero, so the zero checked below must have been written by the
    // call.
    int count = 9;
    HC_KEY keys[HC_SELECTION_KEYS_MAX] = {};
    HC_Show_Selection_Keys(&count, keys);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(LastCode(), GRAPHICSDB_E_NO_SELECTION);
    EXPECT_EQ(HC_Find_Related_Selection(), 0);
}

TEST_F(SelectionTest, EntriesRunFromTheCentreOutwardThenNearestFirst)
{
    HC_Open_Segment_By_Key(picture_);
    // Inserted in the reverse of the expected order, so insertion order cannot pass by accident.
    // The two markers at x = 0.01 tie in distance from the centre, and the higher z, nearer the
    // camera, decides; the one at 0.3 lies outside the half size of 0.05.
    const HC_KEY far = HC_Insert_Marker(0.04, 0, 0);
    const HC_KEY behind = HC_Insert_Marker(0.01, 0, -1);
    const HC_KEY front = HC_Insert_Marker(0.01, 0, 1);
    const HC_KEY outside = HC_Insert_Marker(0.3, 0, 0);
    HC_Close_Segment();
    ASSERT_EQ(Select(0, 0, 0.05), 3);
    EXPECT_EQ(Items(), (std::vector<HC_KEY>{front, behind, far}));
    (void)outside;
    int moves = 0;
    while (HC_Find_Related_Selection()) {
        ++moves;
    }
    // Three entries need two moves, because the selection starts on the first.
    EXPECT_EQ(moves, 2);
}

// Shells of many faces are searched nearest first through their hierarchies; the hit point must still be
// the nearest point of all their faces, and a shell behind must still be listed.
TEST_F(SelectionTest, ManyFacedShellsGiveTheirNearestPointWhereverItLies)
{
    // A grid of 20 x 10 squares, two triangles each, over x -0.5 .. 0.5 and y -0.25 .. 0.25 at depth z.
    auto grid = [](float z) {
        std::vector<float> points;
        std::vector<int> faces;
        for (int j = 0; j <= 10; ++j) {
            for (int i = 0; i <= 20; ++i) {
                points.insert(points.end(), {-0.5f + 0.05f * static_cast<float>(i), -0.25f + 0.05f * static_cast<float>(j), z});
            }
        }
        for (int j = 0; j < 10; ++j) {
            for (int i = 0; i < 20; ++i) {
                // Rows hold 21 points, so a + 21 is the point above a and a + 22 the one above and
                // to the right.
                const int a = j * 21 + i;
                faces.insert(faces.end(), {3, a, a + 1, a + 22, 3, a, a + 22, a + 21});
            }
        }
        return HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(), static_cast<int>(faces.size()),
                               faces.data());
    };
    HC_Open_Segment_By_Key(picture_);
    // The rear shell goes in first, so listing the front one first has to come from depth. Both
    // cover the same window area under the orthographic camera, so their distances are equal.
    const HC_KEY behind = grid(-1.0f);
    const HC_KEY front = grid(1.0f);
    HC_Close_Segment();
    const struct {
        double x, y;
        double hitX, hitY, distance;
    } cases[] = {
        {0.13, -0.07, 0.13, -0.07, 0.0},   // inside: the centre itself
        {0.6, 0.1, 0.5, 0.1, 0.1},         // beyond the right edge: its nearest point
        {-0.55, 0.3, -0.5, 0.25, 0.0707107},   // beyond a corner: the corner
    };
    for (const auto &c : cases) {
        // The half size of 0.15 reaches the shell in all three cases. In the corner case the
        // offset is 0.05 in x and in y, so the distance is sqrt(0.005) = 0.0707107.
        ASSERT_EQ(Select(c.x, c.y, 0.15), 2) << c.x << ", " << c.y;
        EXPECT_EQ(Items(), (std::vector<HC_KEY>{front, behind}));
        for (int i = 0; i < 2; ++i) {
            GraphicsDb_Selection entry{};
            ASSERT_EQ(GraphicsDb_Inspect_Selection(i, &entry), 1);
            EXPECT_NEAR(entry.window[0], c.hitX, 1e-6);
            EXPECT_NEAR(entry.window[1], c.hitY, 1e-6);
            EXPECT_NEAR(entry.distance, c.distance, 1e-6);
        }
    }
}

TEST_F(SelectionTest, OnlyEffectivelyVisiblePartsAreSelected)
{
    const struct {
        const char *name;
        const char *visibility;
        bool hit;
    } cases[] = {
        {"everything on", "", true},
        {"geometry off", "geometry=off", false},
        {"faces off, edges on: centre inside only", "faces=off", false},
        {"faces on", "edges=off, vertices=off", true},
    };
    for (const auto &c : cases) {
        GraphicsDb_Reset();
        // Run again for each case, so the triangle and settings of the case before are gone and
        // picture_ is valid for the new database.
        SetUp();
        HC_Open_Segment_By_Key(picture_);
        HC_Open_Segment("node");
        if (*c.visibility != '\0') {
            HC_Set_Visibility(c.visibility);
        }
        Triangle(0, 0, 0);
        HC_Close_Segment();
        HC_Close_Segment();
        // The area spans y -0.03 to -0.01 and x -0.01 to 0.01, where the triangle is at least
        // 0.055 wide on either side of x = 0. It touches no edge or corner, so only the face can
        // give a hit.
        EXPECT_EQ(Select(0, -0.02, 0.01) == 1, c.hit) << c.name;
    }
}

TEST_F(SelectionTest, LockedHiddenStyleHidesEverythingBelowWhateverItSets)
{
    HC_Open_Segment("/style library/hidden");
    HC_Set_Visibility("geometry=off");
    // The lock is what the test turns on: without it, the child's own geometry=on would make the
    // marker visible again.
    HC_Set_Rendering_Options("attribute lock = visibility");
    HC_Close_Segment();
    HC_Open_Segment_By_Key(picture_);
    HC_Open_Segment("node");
    HC_Style_Segment("/style library/hidden");
    HC_Open_Segment("child");
    HC_Set_Visibility("geometry=on");
    HC_Insert_Marker(0, 0, 0);
    HC_Close_Segment();
    HC_Close_Segment();
    HC_Close_Segment();
    EXPECT_EQ(Select(0, 0), 0);
}

TEST_F(SelectionTest, ItemDrawnThroughTwoIncludesGivesOneEntryPerPath)
{
    HC_Open_Segment("/library/shared");
    const HC_KEY marker = HC_Insert_Marker(0, 0, 0);
    HC_Close_Segment();
    const HC_KEY shared = GraphicsDb_Lookup("/library/shared");
    HC_Open_Segment_By_Key(picture_);
    HC_KEY includes[2];
    for (int i = 0; i < 2; ++i) {
        HC_Open_Segment(i == 0 ? "a" : "b");
        // Both includes get the number 9, each local to its own segment, so the paths are told
        // apart by the including segment at index 3 of the key list.
        includes[i] = HC_Renumber_Key(HC_Include_Segment_By_Key(shared), 9, "local");
        HC_Close_Segment();
    }
    HC_Close_Segment();
    ASSERT_EQ(Select(0, 0), 2);
    const std::vector<HC_KEY> first = Keys();
    // Guards the reads up to index 4 below; a fatal check stops the test before an out of range
    // access.
    ASSERT_GE(first.size(), 5u);
    EXPECT_EQ(first[0], marker);
    EXPECT_EQ(first[1], shared);
    EXPECT_EQ(first[2], includes[0]);
    EXPECT_EQ(first[3], GraphicsDb_Lookup("?Picture/a"));
    EXPECT_EQ(first[4], picture_);
    // Makes the second entry current, so the next Keys call describes the path through b.
    ASSERT_EQ(HC_Find_Related_Selection(), 1);
    EXPECT_EQ(Keys()[3], GraphicsDb_Lookup("?Picture/b"));
}

TEST_F(SelectionTest, EdgesPolylinesPolygonsAndTextAreTestedAsDrawn)
{
    HC_Open_Segment_By_Key(picture_);
    // The ends are at x = -1 and 1, far from the tested centre at x = 0, so the hit must come from
    // the line between them.
    const float line[] = {-1, 0.3f, 0, 1, 0.3f, 0};
    const HC_KEY polyline = HC_Insert_Polyline(2, line);
    // The centre tested, (0, -0.4), is 0.2 from each side, ten times the half size, so only the
    // filled inside can be hit.
    const float square[] = {-0.2f, -0.6f, 0, 0.2f, -0.6f, 0, 0.2f, -0.2f, 0, -0.2f, -0.2f, 0};
    const HC_KEY polygon = HC_Insert_Polygon(4, square);
    const unsigned short units[] = {'h', 'i', 0};
    const HC_KEY text = HC_Insert_Text_With_Encoding(0.6, 0.6, 0, "wcs", units);
    HC_Close_Segment();
    const struct {
        const char *name;
        double x, y;
        HC_KEY expected;
    } cases[] = {
        {"polyline crossing the area", 0, 0.3, polyline},
        {"polygon holding the centre", 0, -0.4, polygon},
        {"text anchor inside", 0.6, 0.6, text},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(Select(c.x, c.y), 1) << c.name;
        EXPECT_EQ(Keys()[0], c.expected) << c.name;
    }
    // This point is 0.3 to the left of the text anchor and 0.3 above the polyline, so nothing lies
    // within the area.
    EXPECT_EQ(Select(0.3, 0.6), 0);
}

TEST_F(SelectionTest, PerspectiveSkipsWhatLiesBehindTheCamera)
{
    const double eye[3] = {0, 0, 10};
    const double target[3] = {0, 0, 0};
    const double up[3] = {0, 1, 0};
    ASSERT_EQ(GraphicsDb_Set_Camera(kPicture, eye, target, up, 2, 2, "perspective"), 1);
    HC_Open_Segment_By_Key(picture_);
    // At x = 0 and y = 0 the marker would project onto the window centre whatever its depth, so
    // only the test against the camera plane can leave it out.
    HC_Insert_Marker(0, 0, 20);
    // The 2 x 2 field applies at the target, 10 from the eye. This marker is 5 from the eye, so it
    // is magnified by 10 / 5 and 0.5 becomes 1.
    const HC_KEY seen = HC_Insert_Marker(0.5, 0, 5); // half way: shows at window x = 1
    HC_Close_Segment();
    EXPECT_EQ(Select(0, 0), 0);
    ASSERT_EQ(Select(1, 0), 1);
    EXPECT_EQ(Keys()[0], seen);
}

TEST_F(SelectionTest, LongKeyListIsCutAtTheFixedBufferButReadableWhole)
{
    HC_Open_Segment_By_Key(picture_);
    const int depth = 40;
    for (int i = 0; i < depth; ++i) {
        HC_Open_Segment("n");
    }
    HC_Insert_Marker(0, 0, 0);
    for (int i = 0; i < depth; ++i) {
        HC_Close_Segment();
    }
    HC_Close_Segment();
    ASSERT_EQ(Select(0, 0), 1);
    int count = 0;
    HC_KEY keys[HC_SELECTION_KEYS_MAX] = {};
    HC_Show_Selection_Keys(&count, keys);
    EXPECT_EQ(count, HC_SELECTION_KEYS_MAX);
    EXPECT_EQ(LastCode(), GRAPHICSDB_W_TRUNCATED);
    const std::vector<HC_KEY> whole = Keys();
    // One marker, 40 nested segments and the four keys from the picture to the root make 45. Index
    // 0 is the marker and 1 to 40 are the nested segments, so picture_ is at 41.
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(1 + depth + 4));
    EXPECT_EQ(whole[static_cast<std::size_t>(depth) + 1], picture_);
}

TEST_F(SelectionTest, ShellSearchFindsTheFaceUnderTheCentreAmongMany)
{
    // A 100 x 100 grid of quads over the picture; each face is its own cell.
    const int n = 100;
    HC_Open_Segment_By_Key(picture_);
    InsertGrid(n, GridCells::Quads, GridSlope::AlongColumns);
    HC_Close_Segment();
    // Cells are 0.02 wide, so x = 0.301 is 65.05 columns from the left edge and falls in column
    // 65, and y = -0.499 falls in row 25.
    ASSERT_EQ(Select(0.301, -0.499, 0.001), 1);
    GraphicsDb_Selection entry{};
    ASSERT_EQ(GraphicsDb_Inspect_Selection(0, &entry), 1);
    EXPECT_EQ(entry.distance, 0.0);
    // Depth rises by 0.001 a column, so 65.05 columns give about 0.06505. The tolerance is a tenth
    // of one column's rise.
    EXPECT_NEAR(entry.world[2], 0.001 * (0.301 + 1) * n / 2, 1e-4);
    // Changing the shell's segment afterwards drops nothing that is still right.
    HC_Open_Segment_By_Key(picture_);
    HC_Insert_Marker(0.9, 0.9, 0);
    HC_Close_Segment();
    // The shell still covers this point and the new marker adds a second entry.
    EXPECT_EQ(Select(0.9, 0.9, 0.001), 2);
}

TEST_F(SelectionTest, BadArgumentsSelectNothing)
{
    HC_Open_Segment_By_Key(picture_);
    HC_Insert_Marker(0, 0, 0);
    HC_Close_Segment();
    // A good selection comes first, so the count of 0 after the failed call shows that the failure
    // cleared the old entries.
    ASSERT_EQ(Select(0, 0), 1);
    EXPECT_EQ(HC_Compute_Selection_By_Area("/missing", nullptr, "v", -1, 1, -1, 1), 0);
    EXPECT_EQ(LastCode(), GRAPHICSDB_E_NO_SUCH_SEGMENT);
    EXPECT_EQ(GraphicsDb_Selection_Count(), 0);
    EXPECT_EQ(HC_Compute_Selection_By_Area(kPicture, nullptr, nullptr, -1, 1, -1, 1), 0);
    EXPECT_EQ(LastCode(), GRAPHICSDB_E_NULL_POINTER);
    // Reversed bounds are swapped.
    EXPECT_EQ(HC_Compute_Selection_By_Area(kPicture, nullptr, "v", 0.1, -0.1, 0.1, -0.1), 1);
}

// One entry as read back: keys, hit point and ranks, bit for bit.
struct ReadEntry {
    std::vector<HC_KEY> keys;
    std::vector<float> point;
    double distance;
    double z;
    // Exact comparison is intended: the same selection on the same scene must repeat the same
    // arithmetic. Comparing keys also relies on a reset database giving out the same keys for the
    // same build.
    bool operator==(const ReadEntry &o) const
    {
        return keys == o.keys && point == o.point && distance == o.distance && z == o.z;
    }
};

std::vector<ReadEntry> ReadSelection()
{
    std::vector<ReadEntry> entries;
    for (int i = 0; i < GraphicsDb_Selection_Count(); ++i) {
        GraphicsDb_Selection e{};
        GraphicsDb_Inspect_Selection(i, &e);
        // Keys and coordinates are copied into vectors, so an answer outlives later selections and
        // the resets between runs.
        entries.push_back({std::vector<HC_KEY>(e.keys, e.keys + e.key_count),
                           {e.window[0], e.window[1], e.window[2], e.world[0], e.world[1], e.world[2]},
                           e.distance,
                           e.z});
    }
    return entries;
}

TEST_F(SelectionTest, SelectionsOneAfterAnotherAnswerWhateverRanBefore)
{
    // A shell of more points than a selection keeps projections of, a small shell, a marker, and a camera
    // that changes between selections: nothing one selection leaves behind may show in the next.
    struct Step {
        const char *projection;
        double eyeZ;
        double x;
        double y;
        double half;
    };
    // The first and fifth steps aim at the same window point with the same half size but different
    // cameras, so projections kept from one camera would show up as a wrong answer under another.
    const Step steps[] = {
        {"orthographic", 10, 0.301, -0.499, 0.01}, {"perspective", 3, 0.3, 0.3, 0.02},
        {"orthographic", 10, 0.5, 0.5, 0.05},      {"perspective", 3, -0.95, 0.95, 0.02},
        {"perspective", 3, 0.301, -0.499, 0.01},   {"orthographic", 10, 0.8, -0.8, 0.2},
        {"perspective", 3, 0.98, 0.98, 0.01},
    };
    const auto build = [this] {
        HC_Open_Segment_By_Key(picture_);
        // A side of 260 cells gives 261 x 261 = 68121 points.
        InsertGrid(260, GridCells::TrianglePairs, GridSlope::AlongRows);
        HC_Open_Segment("near");
        Triangle(0.5, 0.5, 0.5);
        HC_Insert_Marker(0.9, 0.9, 0.25);
        HC_Close_Segment();
        HC_Close_Segment();
    };
    // Sets the camera every time, so a step does not depend on the one before. The checks are
    // EXPECT because a fatal assertion cannot be used in a function that returns a value.
    const auto select = [this](const Step &step) {
        const double eye[3] = {0, 0, step.eyeZ};
        const double target[3] = {0, 0, 0};
        const double up[3] = {0, 1, 0};
        EXPECT_EQ(GraphicsDb_Set_Camera(kPicture, eye, target, up, 2, 2, step.projection), 1);
        const int count = Select(step.x, step.y, step.half);
        const std::vector<ReadEntry> entries = ReadSelection();
        EXPECT_EQ(count, static_cast<int>(entries.size()));
        return entries;
    };
    // The same selections forwards and backwards, each run on a fresh database: every answer must be the
    // same whatever ran before it.
    const auto run = [&](bool backwards) {
        // SetUp must come before build, which opens the picture through the key SetUp has just
        // looked up.
        TearDown();
        SetUp();
        build();
        std::vector<std::vector<ReadEntry>> answers(std::size(steps));
        for (std::size_t k = 0; k < std::size(steps); ++k) {
            const std::size_t i = backwards ? std::size(steps) - 1 - k : k;
            // Stored under the step's own index, not the order of running: backwards, k = 0 runs
            // step 6 and fills answers[6]. Both runs can then be compared index by index.
            answers[i] = select(steps[i]);
        }
        return answers;
    };
    const auto forwards = run(false);
    const auto backwards = run(true);
    int hits = 0;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_TRUE(forwards[i] == backwards[i]) << "step " << i;
        hits += forwards[i].empty() ? 0 : 1;
    }
    // Two empty answers also compare equal, so at least five of the seven steps must hit something
    // for the comparison to mean anything.
    EXPECT_GE(hits, 5);
}

} // namespace
