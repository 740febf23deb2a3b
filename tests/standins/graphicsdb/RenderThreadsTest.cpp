// The renderer draws row bands of a frame on as many threads as the processors the calling thread may
// run on. The image must not depend on how many that is: the same frame drawn with the thread pinned
// to one processor, to two, and to all it had is the same byte for byte.
#include "graphicsdb/embedding.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <cmath>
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

} // namespace
