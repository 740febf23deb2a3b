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
        ASSERT_EQ(GraphicsDb_Set_Window(kPicture, kWidth, kHeight), 1);
        const double eye[3] = {0.3, -0.4, 10};
        const double target[3] = {0, 0, 0};
        const double up[3] = {0, 1, 0};
        ASSERT_EQ(GraphicsDb_Set_Camera(kPicture, eye, target, up, 2.4, 1.8, "perspective"), 1);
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

    static std::vector<unsigned char> Frame()
    {
        std::vector<unsigned char> rgba(static_cast<std::size_t>(4 * kWidth * kHeight), 0);
        const double background[3] = {1.0, 1.0, 1.0};
        EXPECT_EQ(GraphicsDb_Render(kPicture, background, rgba.data(), kWidth, kHeight), 1);
        return rgba;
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
    int drawn = 0;
    for (std::size_t i = 0; i < all.size(); i += 4) {
        drawn += all[i] != 255 || all[i + 1] != 255 || all[i + 2] != 255 ? 1 : 0;
    }
    EXPECT_GT(drawn, kWidth * kHeight / 4);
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
        HC_Open_Segment(kPicture);
        HC_Set_Visibility("edges = on, vertices = on, lights = off");
        HC_Set_Color_By_Value("faces", "RGB", 0.9, 0.8, 0.2);
        HC_Set_Color_By_Value("edges", "RGB", 0.1, 0.1, 0.6);
        HC_Set_Color_By_Value("markers", "RGB", 0.8, 0.1, 0.1);
        GetParam().insert();
        HC_Close_Segment();
    }
};

TEST_P(RenderBandEdgesTest, TheImageDoesNotDependOnHowManyProcessorsDrawIt)
{
#ifdef __linux__
    std::vector<unsigned char> one;
    {
        PinnedTo pinned(1);
        one = Frame();
    }
    int drawn = 0;
    for (std::size_t i = 0; i < one.size(); i += 4) {
        drawn += one[i] != 255 || one[i + 1] != 255 || one[i + 2] != 255 ? 1 : 0;
    }
    EXPECT_GT(drawn, 100);
    for (int processors : {2, 3, 4, 1000}) {
        PinnedTo pinned(processors);
        EXPECT_TRUE(Frame() == one) << processors << " processors";
    }
#else
    GTEST_SKIP() << "the processors a thread may run on are read on Linux only";
#endif
}

const BandEdgeCase kBandEdgeCases[] = {
    {"Border", InsertBorder},
    {"Fan", InsertFan},
    {"Markers", InsertMarkers},
};

INSTANTIATE_TEST_SUITE_P(Shells, RenderBandEdgesTest, ::testing::ValuesIn(kBandEdgeCases),
                         [](const ::testing::TestParamInfo<BandEdgeCase> &info) { return std::string(info.param.name); });

} // namespace
