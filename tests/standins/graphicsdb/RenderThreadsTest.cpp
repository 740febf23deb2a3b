// The renderer draws row bands of a frame on as many threads as the processors the calling thread may
// run on. The image must not depend on how many that is: the same frame drawn with the thread pinned
// to one processor, to two, and to all it had is the same byte for byte.
#include "GraphicsDbFixture.h"
#include "graphicsdb/embedding.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

constexpr const char *kPicture = "?Picture";
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A wavy grid of (n + 1)^2 points around (cx, cy), so that lighting, depth and edges vary.
void InsertGrid(float cx, float cy, float size, int n, float phase)
{
    std::vector<float> points;
    std::vector<int> faces;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n) - 0.5f;
            const float v = static_cast<float>(j) / static_cast<float>(n) - 0.5f;
            points.push_back(cx + size * u);
            points.push_back(cy + size * v);
            points.push_back(0.1f * std::sin(6.0f * u + phase) * std::cos(5.0f * v - phase));
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            faces.insert(faces.end(), {3, a, a + 1, a + n + 2, 3, a, a + n + 2, a + n + 1});
        }
    }
    HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(), static_cast<int>(faces.size()), faces.data());
}

#ifdef __linux__
// Pins the calling thread to the first count processors of its mask while alive.
class PinnedTo {
public:
    explicit PinnedTo(int count)
    {
        CPU_ZERO(&saved_);
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        int taken = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &pinned);
                ++taken;
            }
        }
        sched_setaffinity(0, sizeof pinned, &pinned);
    }
    ~PinnedTo() { sched_setaffinity(0, sizeof saved_, &saved_); }
    PinnedTo(const PinnedTo &) = delete;
    PinnedTo &operator=(const PinnedTo &) = delete;

private:
    cpu_set_t saved_;
};
#endif

class RenderThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GraphicsDb_Reset();
        LookSlightlyAskew();
        // Enough shells that the kept drawing is handed to the workers while the walk goes on, with
        // edges, shell points, a see-through layer, a line and text over them.
        HC_Open_Segment(kPicture);
        HC_Set_Visibility("edges = on, vertices = on");
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 10; ++column) {
                HC_Open_Segment(("cell " + std::to_string(row) + " " + std::to_string(column)).c_str());
                const int shade = (row * 10 + column) % 7;
                if (shade < 3) {
                    HC_Set_Color_By_Value("faces", "RGB", 1, 0.2, 0.1);
                    HC_Set_Color_By_Value("edges", "RGB", 0, 0, 0);
                } else {
                    HC_Set_Color_By_Value("faces", "RGB", 0.1, 0.8, 0.3);
                    HC_Set_Color_By_Value("edges", "RGB", 0, 0, 1);
                }
                if (shade == 5) {
                    HC_Set_Color("faces = (transmission = (r=0.5 g=0.5 b=0.5))");
                }
                InsertGrid(-1.1f + 0.24f * static_cast<float>(column), -0.8f + 0.22f * static_cast<float>(row),
                           0.3f, 24, static_cast<float>(row + column));
                HC_Close_Segment();
            }
        }
        const float line[] = {-1.2f, -0.9f, 0.3f, 1.2f, 0.9f, 0.3f, 1.2f, -0.9f, 0.3f};
        HC_Insert_Polyline(3, line);
        HC_Insert_Text_With_Encoding(0.0, 0.0, 0.4, "utf8", "BANDS");
        HC_Close_Segment();
    }
    void TearDown() override { GraphicsDb_Reset(); }

    // A perspective camera a little off the z axis, so that no edge runs along a row or a column.
    static void LookSlightlyAskew()
    {
        ASSERT_EQ(GraphicsDb_Set_Window(kPicture, kWidth, kHeight), 1);
        const double eye[3] = {0.3, -0.4, 10};
        const double target[3] = {0, 0, 0};
        const double up[3] = {0, 1, 0};
        ASSERT_EQ(GraphicsDb_Set_Camera(kPicture, eye, target, up, 2.4, 1.8, "perspective"), 1);
    }

    static std::vector<unsigned char> Frame()
    {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(4 * kWidth * kHeight), 0);
        const double background[3] = {1.0, 1.0, 1.0};
        EXPECT_EQ(GraphicsDb_Render(kPicture, background, rgba.data(), kWidth, kHeight), 1);
        return rgba;
    }

    // The picture holds, under its own visibility and colours, what insert puts in it.
    static void ShowInPicture(const char *visibility, const double (&faces)[3], const double (&edges)[3],
                              void (*insert)())
    {
        HC_Open_Segment(kPicture);
        HC_Set_Visibility(visibility);
        HC_Set_Color_By_Value("faces", "RGB", faces[0], faces[1], faces[2]);
        HC_Set_Color_By_Value("edges", "RGB", edges[0], edges[1], edges[2]);
        HC_Set_Color_By_Value("markers", "RGB", 0.8, 0.1, 0.1);
        insert();
        HC_Close_Segment();
    }

    // The pixels of a frame that are not the white background.
    static int DrawnPixels(const std::vector<unsigned char> &frame)
    {
        int drawn = 0;
        for (std::size_t i = 0; i < frame.size(); i += 4) {
            drawn += frame[i] != 255 || frame[i + 1] != 255 || frame[i + 2] != 255 ? 1 : 0;
        }
        return drawn;
    }

    // The frame one processor draws, with at least atLeastDrawn pixels not the background, is the frame
    // each of the other processor counts draws. Skips the test where processors cannot be chosen.
    static void ExpectOneProcessorsFrameOn(std::initializer_list<int> processorCounts, int atLeastDrawn)
    {
#ifdef __linux__
        std::vector<unsigned char> one;
        {
            PinnedTo pinned(1);
            one = Frame();
        }
        EXPECT_GT(DrawnPixels(one), atLeastDrawn);
        for (int processors : processorCounts) {
            PinnedTo pinned(processors);
            EXPECT_TRUE(Frame() == one) << processors << " processors";
        }
#else
        (void)processorCounts;
        (void)atLeastDrawn;
        GTEST_SKIP() << "the processors a thread may run on are read on Linux only";
#endif
    }
};

TEST_F(RenderThreadsTest, TheImageDoesNotDependOnHowManyProcessorsDrawIt)
{
#ifdef __linux__
    const std::vector<unsigned char> all = Frame();
    std::vector<unsigned char> one;
    std::vector<unsigned char> two;
    {
        PinnedTo pinned(1);
        one = Frame();
    }
    {
        PinnedTo pinned(2);
        two = Frame();
    }
    EXPECT_GT(DrawnPixels(all), kWidth * kHeight / 4);
    EXPECT_TRUE(one == all);
    EXPECT_TRUE(two == all);
    // Drawing again changes nothing either: nothing of a frame is left for the next.
    EXPECT_TRUE(Frame() == all);
#else
    GTEST_SKIP() << "the processors a thread may run on are read on Linux only";
#endif
}

// Shells whose edges and markers cross the edges of the row bands in every way the bands draw them:
// lines whose ends lie on the target's first and last rows and columns, long and short lines at many
// slopes, and markers of several sizes and symbols, one shell after the other, on and between rows.
struct BandEdgeCase {
    const char *name;
    void (*insert)();
};

// World x and y of the centre of pixel (x, y), the camera of RenderBandEdgesTest showing ten pixels to the
// unit with world (0, 0) at the target's middle.
float WorldX(double x)
{
    return static_cast<float>((x - (kWidth - 1) / 2.0) / 10.0);
}

float WorldY(double y)
{
    return static_cast<float>(((kHeight - 1) / 2.0 - y) / 10.0);
}

void InsertPixelShell(const std::vector<double> &pixels, const std::vector<int> &faces)
{
    std::vector<float> points;
    for (std::size_t i = 0; i + 1 < pixels.size(); i += 2) {
        points.insert(points.end(), {WorldX(pixels[i]), WorldY(pixels[i + 1]), 0.0f});
    }
    HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(), static_cast<int>(faces.size()), faces.data());
}

void InsertBorder()
{
    // The outline of the whole target, through its corner pixels' centres, and one a pixel inside it.
    InsertPixelShell({0, 0, kWidth - 1, 0, kWidth - 1, kHeight - 1, 0, kHeight - 1, 1, 1, kWidth - 2, 1, kWidth - 2,
                      kHeight - 2, 1, kHeight - 2},
                     {4, 0, 1, 2, 3, 4, 4, 5, 6, 7});
}

void InsertFan()
{
    // Lines from near the middle to points all round the border: long ones of more steps than the short
    // lines' table holds, and short ones, at slopes from flat to steep, starting between pixel centres.
    std::vector<double> pixels{kWidth / 2.0 + 0.3, kHeight / 2.0 - 0.2};
    std::vector<int> faces;
    const int around = 36;
    for (int k = 0; k < around; ++k) {
        const double angle = 2.0 * 3.14159265358979 * k / around;
        const double reach = k % 3 == 0 ? 30.0 : 400.0;
        const double x = std::clamp(kWidth / 2.0 + reach * std::cos(angle), 0.0, kWidth - 1.0);
        const double y = std::clamp(kHeight / 2.0 + reach * std::sin(angle), 0.0, kHeight - 1.0);
        pixels.insert(pixels.end(), {x, y});
    }
    for (int k = 1; k <= around; ++k) {
        faces.insert(faces.end(), {3, 0, k, k % around + 1});
    }
    InsertPixelShell(pixels, faces);
}

void InsertMarkers()
{
    // Shells of markers on every row of the target's middle part, one after the other with the same
    // settings and with others, each of a few points on and between pixel centres.
    const char *const symbols[] = {"*", "[*]", "*", "o", "[]", "*", "<>", "x", "+"};
    const double sizes[] = {1.0, 1.0, 0.5, 1.2, 1.0, 1.0, 1.2, 0.8, 0.3};
    for (int k = 0; k < 9; ++k) {
        HC_Open_Segment(("markers " + std::to_string(k)).c_str());
        HC_Set_Marker_Symbol(symbols[k]);
        HC_Set_Marker_Size(sizes[k]);
        std::vector<double> pixels;
        for (int y = 20 + k; y < kHeight - 20; y += 7) {
            pixels.insert(pixels.end(), {20.0 + 33.0 * k + 0.25 * (y % 4), y + 0.5 * (y % 2)});
        }
        std::vector<int> faces;
        for (int i = 0; i + 2 < static_cast<int>(pixels.size() / 2); i += 3) {
            faces.insert(faces.end(), {3, i, i + 1, i + 2});
        }
        InsertPixelShell(pixels, faces);
        HC_Close_Segment();
    }
}

class RenderBandEdgesTest : public RenderThreadsTest, public ::testing::WithParamInterface<BandEdgeCase> {
protected:
    void SetUp() override
    {
        GraphicsDb_Reset();
        LookDownZ(kPicture, kWidth, kHeight, (kWidth - 1) / 10.0, (kHeight - 1) / 10.0);
        ShowInPicture("edges = on, vertices = on, lights = off", {0.9, 0.8, 0.2}, {0.1, 0.1, 0.6}, GetParam().insert);
    }
};

TEST_P(RenderBandEdgesTest, TheImageDoesNotDependOnHowManyProcessorsDrawIt)
{
    ExpectOneProcessorsFrameOn({2, 3, 4, 1000}, 100);
}

const BandEdgeCase kBandEdgeCases[] = {
    {"Border", InsertBorder},
    {"Fan", InsertFan},
    {"Markers", InsertMarkers},
};

INSTANTIATE_TEST_SUITE_P(Shells, RenderBandEdgesTest, ::testing::ValuesIn(kBandEdgeCases),
                         [](const ::testing::TestParamInfo<BandEdgeCase> &info) { return std::string(info.param.name); });

// Lit shells whose points all carry normals are coloured by the threads that replay their list, not by
// the walk: the frame must be the one a single thread draws colouring them itself, for many shells a
// list, a shell of more points than a list holds, shells lit by their own normals side by side with
// shells with some or none, with vertex colours, see-through, crossing the eye's plane, and with other
// kinds of geometry drawn between them.
enum class Normals { All, Some, None };

struct LitGrid {
    float cx, cy, size;
    int n;
    Normals normals;
    bool vertexColors;
    float lift;   // z of the grid's middle; in front of the eye when past 10
};

// A wavy grid as InsertGrid gives it, with normals where asked (all, or all but every seventh point) and
// a colour a point if asked.
void InsertLitGrid(const LitGrid &grid, float phase)
{
    std::vector<float> points;
    std::vector<float> normals;
    std::vector<float> colors;
    std::vector<int> faces;
    const int n = grid.n;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(n) - 0.5f;
            const float v = static_cast<float>(j) / static_cast<float>(n) - 0.5f;
            const float z = 0.1f * std::sin(6.0f * u + phase) * std::cos(5.0f * v - phase);
            points.insert(points.end(), {grid.cx + grid.size * u, grid.cy + grid.size * v, grid.lift + z + 4.0f * u});
            normals.insert(normals.end(), {-0.6f * std::cos(6.0f * u + phase), 0.5f * std::sin(5.0f * v - phase), 1.0f});
            colors.insert(colors.end(), {0.5f + u, 0.5f - v, 0.3f});
        }
    }
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i;
            faces.insert(faces.end(), {3, a, a + 1, a + n + 2, 3, a, a + n + 2, a + n + 1});
        }
    }
    const int count = static_cast<int>(points.size() / 3);
    const HC_KEY shell = HC_Insert_Shell(count, points.data(), static_cast<int>(faces.size()), faces.data());
    if (grid.vertexColors) {
        HC_MSet_Vertex_Colors_By_Value(shell, "face", 0, "rgb", count, colors.data());
    }
    if (grid.normals == Normals::None) {
        return;
    }
    HC_Open_Geometry(shell);
    for (int v = 0; v < count; ++v) {
        if (grid.normals == Normals::Some && v % 7 == 3) {
            continue;
        }
        const float *m = &normals[3 * static_cast<std::size_t>(v)];
        HC_Open_Vertex(v);
        HC_Set_Normal(m[0], m[1], m[2]);
        HC_Close_Vertex();
    }
    HC_Close_Geometry();
}

// Grids one segment each, in colours and settings that change from one to the next.
void InsertLitGrids(const std::vector<LitGrid> &grids, bool kindsBetween)
{
    for (std::size_t k = 0; k < grids.size(); ++k) {
        HC_Open_Segment(("lit " + std::to_string(k)).c_str());
        if (k % 2 == 0) {
            HC_Set_Color_By_Value("faces", "RGB", 0.9, 0.3, 0.2);
        }
        if (k % 5 == 4) {
            HC_Set_Color("faces = (transmission = (r=0.5 g=0.5 b=0.5))");
        }
        if (k % 3 == 1) {
            HC_Set_Marker_Symbol(k % 2 == 0 ? "o" : "[]");
        }
        InsertLitGrid(grids[k], static_cast<float>(k));
        if (kindsBetween && k % 4 == 2) {
            const float line[] = {grids[k].cx - 0.3f, grids[k].cy, 0.2f, grids[k].cx + 0.3f, grids[k].cy + 0.1f, 0.2f};
            HC_Insert_Polyline(2, line);
            HC_Insert_Marker(grids[k].cx, grids[k].cy - 0.1, 0.2);
            HC_Insert_Text_With_Encoding(grids[k].cx, grids[k].cy, 0.3, "utf8", "LIT");
        }
        HC_Close_Segment();
    }
}

// Small grids over the whole picture, many to a kept list and more than one list of them.
std::vector<LitGrid> SmallGrids(Normals normals, bool vertexColors, float lift)
{
    std::vector<LitGrid> grids;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 20; ++column) {
            const int k = row * 20 + column;
            const Normals own = normals != Normals::All ? (k % 3 == 0 ? Normals::All : normals) : Normals::All;
            grids.push_back(LitGrid{-1.2f + 0.12f * static_cast<float>(column), -0.9f + 0.12f * static_cast<float>(row),
                                    0.14f, 12, own, vertexColors && k % 2 == 1, lift});
        }
    }
    return grids;
}

void InsertManyShellsAList()
{
    InsertLitGrids(SmallGrids(Normals::All, false, 0.0f), false);
}

void InsertMixedNormalsAndColors()
{
    std::vector<LitGrid> grids = SmallGrids(Normals::Some, true, 0.0f);
    for (std::size_t k = 0; k < grids.size(); k += 4) {
        grids[k].normals = Normals::None;
    }
    InsertLitGrids(grids, false);
}

void InsertShellLargerThanAList()
{
    // 201 x 201 points, more than a kept list holds, between small ones.
    InsertLitGrids({LitGrid{-0.8f, -0.5f, 0.3f, 8, Normals::All, false, 0.0f},
                    LitGrid{0.0f, 0.0f, 2.0f, 200, Normals::All, false, 0.0f},
                    LitGrid{0.8f, 0.5f, 0.3f, 8, Normals::All, true, 0.0f},
                    LitGrid{0.2f, -0.4f, 1.2f, 190, Normals::All, true, 0.5f}},
                   false);
}

void InsertBehindTheEye()
{
    // Grids tilted through the eye's plane (z 10): some of their points have no image.
    InsertLitGrids(SmallGrids(Normals::All, true, 9.5f), false);
}

void InsertKindsBetween()
{
    InsertLitGrids(SmallGrids(Normals::All, false, 0.0f), true);
}

class RenderLitMeshesTest : public RenderThreadsTest, public ::testing::WithParamInterface<BandEdgeCase> {
protected:
    void SetUp() override
    {
        GraphicsDb_Reset();
        LookSlightlyAskew();
        ShowInPicture("edges = on, vertices = on, lights = on", {0.2, 0.6, 0.9}, {0.1, 0.1, 0.3}, GetParam().insert);
    }
};

TEST_P(RenderLitMeshesTest, TheImageDoesNotDependOnHowManyProcessorsDrawIt)
{
    ExpectOneProcessorsFrameOn({2, 3, 8, 1000}, 1000);
}

const BandEdgeCase kLitMeshCases[] = {
    {"ManyShellsAList", InsertManyShellsAList},
    {"MixedNormalsAndColors", InsertMixedNormalsAndColors},
    {"ShellLargerThanAList", InsertShellLargerThanAList},
    {"BehindTheEye", InsertBehindTheEye},
    {"KindsBetween", InsertKindsBetween},
};

INSTANTIATE_TEST_SUITE_P(Shells, RenderLitMeshesTest, ::testing::ValuesIn(kLitMeshCases),
                         [](const ::testing::TestParamInfo<BandEdgeCase> &info) { return std::string(info.param.name); });

} // namespace
