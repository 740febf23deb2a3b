// The triangles of a shell of triangles, which the renderer draws as one mesh (small ones by a way of
// their own), against the same triangles in a shell that also holds a larger face, whose triangles are
// drawn one by one: the same pixels, with the same coverage, colours and depth test.
#include "GraphicsDbFixture.h"
#include "graphicsdb/embedding.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr const char *kPicture = "?Picture";
constexpr int kWidth = 61;
constexpr int kHeight = 41;

// World (x, y) shows at pixel (30 + 10 x, 20 - 10 y): pixel centres fall on whole tenths.
struct Corner {
    double x, y, z;
    float r, g, b;
};

struct Triangle {
    Corner a, b, c;
};

class RenderTrianglesTest : public ::testing::Test {
protected:
    void SetUp() override { GraphicsDb_Reset(); }
    void TearDown() override { GraphicsDb_Reset(); }

    // The picture of the triangles over a fixed backdrop of three slabs at several depths (some
    // fragments pass the depth test, some fail, some tie), their triangles in one shell of triangles or,
    // with alone set, in a shell that also holds a quad out of sight.
    static std::vector<unsigned char> Picture(const std::vector<Triangle> &triangles, bool alone, bool oneColor)
    {
        GraphicsDb_Reset();
        LookDownZ(kPicture, kWidth, kHeight, 6, 4);
        HC_Open_Segment(kPicture);
        HC_Set_Visibility("lights = off, edges = off, vertices = off");
        HC_Open_Segment("backdrop");
        HC_Set_Color_By_Value("faces", "RGB", 0.3, 0.6, 0.9);
        for (int k = 0; k < 3; ++k) {
            const float x0 = -3.0f + 2.0f * static_cast<float>(k);
            const float z = -0.5f + 0.5f * static_cast<float>(k);
            const float points[] = {x0, -2.0f, z, x0 + 1.5f, -2.0f, z, x0 + 1.5f, 2.0f, z, x0, 2.0f, z};
            const int faces[] = {3, 0, 1, 2, 3, 0, 2, 3};
            HC_Insert_Shell(4, points, 8, faces);
        }
        HC_Close_Segment();
        HC_Open_Segment("triangles");
        HC_Set_Color_By_Value("faces", "RGB", 0.8, 0.2, 0.1);
        std::vector<float> points;
        std::vector<float> colors;
        std::vector<int> faces;
        for (const Triangle &t : triangles) {
            for (const Corner *c : {&t.a, &t.b, &t.c}) {
                points.insert(points.end(), {static_cast<float>(c->x), static_cast<float>(c->y), static_cast<float>(c->z)});
                colors.insert(colors.end(), {c->r, c->g, c->b});
            }
            const int first = static_cast<int>(points.size() / 3) - 3;
            faces.insert(faces.end(), {3, first, first + 1, first + 2});
        }
        if (alone) {
            // Far outside the picture: it draws nothing, but makes the shell draw its faces one by one.
            const int first = static_cast<int>(points.size() / 3);
            points.insert(points.end(), {50.0f, 50.0f, 0.0f, 51.0f, 50.0f, 0.0f, 51.0f, 51.0f, 0.0f, 50.0f, 51.0f, 0.0f});
            colors.insert(colors.end(), 12, 0.5f);
            faces.insert(faces.end(), {4, first, first + 1, first + 2, first + 3});
        }
        const int count = static_cast<int>(points.size() / 3);
        const HC_KEY shell = HC_Insert_Shell(count, points.data(), static_cast<int>(faces.size()), faces.data());
        if (!oneColor) {
            HC_MSet_Vertex_Colors_By_Value(shell, "face", 0, "rgb", count, colors.data());
        }
        HC_Close_Segment();
        HC_Close_Segment();
        std::vector<unsigned char> image(4 * static_cast<std::size_t>(kWidth) * kHeight);
        EXPECT_EQ(GraphicsDb_Render(kPicture, nullptr, image.data(), kWidth, kHeight), 1);
        return image;
    }

    static void ExpectMeshAsAlone(const std::vector<Triangle> &triangles, const std::string &what)
    {
        for (bool oneColor : {false, true}) {
            const std::vector<unsigned char> mesh = Picture(triangles, false, oneColor);
            const std::vector<unsigned char> alone = Picture(triangles, true, oneColor);
            int differing = 0;
            for (std::size_t i = 0; i < mesh.size(); i += 4) {
                const bool same = mesh[i] == alone[i] && mesh[i + 1] == alone[i + 1] && mesh[i + 2] == alone[i + 2];
                if (!same && differing++ < 5) {
                    const std::size_t pixel = i / 4;
                    ADD_FAILURE() << what << (oneColor ? " in one colour" : "") << ": pixel (" << pixel % kWidth
                                  << ", " << pixel / kWidth << ") is (" << int{mesh[i]} << ", " << int{mesh[i + 1]}
                                  << ", " << int{mesh[i + 2]} << ") as a mesh and (" << int{alone[i]} << ", "
                                  << int{alone[i + 1]} << ", " << int{alone[i + 2]} << ") alone";
                }
            }
        }
    }
};

// A corner at pixel (px, py) (whole numbers are pixel centres), at depth z.
Corner At(double px, double py, double z, float r, float g, float b)
{
    return Corner{(px - 30.0) / 10.0, (20.0 - py) / 10.0, z, r, g, b};
}

struct TriangleCase {
    const char *name;
    Triangle triangle;
};

// Spans of one to thirteen columns, odd and even, both windings, corners on pixel centres (edge functions
// of zero count as inside) and between them, at the picture's edges and partly beyond them, and in
// front of, behind and level with the backdrop.
const TriangleCase kCases[] = {
    {"one pixel", {At(5, 5, 0.3, 1, 0, 0), At(5.4, 5, 0.4, 0, 1, 0), At(5, 5.4, 0.5, 0, 0, 1)}},
    {"one column", {At(7, 2, 0.3, 1, 0, 0), At(7.2, 9, 0.4, 0, 1, 0), At(6.9, 9, 0.5, 0, 0, 1)}},
    {"two columns", {At(4, 3, 0.2, 1, 0, 0), At(5, 3, -0.6, 0, 1, 0), At(4, 6, 0.9, 0, 0, 1)}},
    {"three columns", {At(4, 3, 0.2, 1, 0, 0), At(6, 4, 0.6, 0, 1, 0), At(4.5, 8, -0.9, 0, 0, 1)}},
    {"four columns clockwise", {At(4, 3, 0.2, 1, 0, 0), At(4.5, 8, 0.9, 0, 0, 1), At(7, 4, -0.6, 0, 1, 0)}},
    {"five columns", {At(2.3, 1.7, 0.05, 1, 0, 0), At(6.8, 2.2, 0.6, 0, 1, 0), At(3.1, 7.9, -0.95, 0, 0, 1)}},
    {"six columns", {At(10, 10, 0.4, 1, 0, 0), At(15, 12, -0.45, 0, 1, 0), At(11, 15, 0.5, 0, 0, 1)}},
    {"seven columns", {At(9.5, 0.5, 0.4, 1, 0, 0), At(15.5, 3.5, -0.2, 0, 1, 0), At(12, 6, 0.7, 0, 0, 1)}},
    {"eight columns", {At(1, 8, 0.4, 1, 0, 0), At(8, 9, -0.2, 0, 1, 0), At(3, 14, 0.7, 0, 0, 1)}},
    {"nine columns", {At(1, 8, 0.4, 1, 0, 0), At(9, 9, -0.2, 0, 1, 0), At(3, 14, 0.7, 0, 0, 1)}},
    {"ten columns", {At(1, 8, 0.4, 1, 0, 0), At(10, 9, -0.2, 0, 1, 0), At(3, 14, 0.7, 0, 0, 1)}},
    {"eleven columns clockwise", {At(1.4, 8, 0.4, 1, 0, 0), At(3, 14.5, 0.7, 0, 0, 1), At(11.3, 9, -0.2, 0, 1, 0)}},
    {"twelve columns", {At(1, 8, 0.4, 1, 0, 0), At(12, 9, -0.2, 0, 1, 0), At(3, 14, 0.7, 0, 0, 1)}},
    {"thirteen columns", {At(1, 8, 0.4, 1, 0, 0), At(13, 9, -0.2, 0, 1, 0), At(3, 14, 0.7, 0, 0, 1)}},
    {"twelve columns to the last column", {At(49, 4, 0.3, 1, 0, 0), At(60, 5, 0.3, 0, 1, 0), At(52, 8, 0.3, 0, 0, 1)}},
    {"eleven columns to the last column", {At(50, 4, 0.3, 1, 0, 0), At(60, 5, 0.3, 0, 1, 0), At(52, 8, 0.3, 0, 0, 1)}},
    {"sliver", {At(2, 4, 0.4, 1, 0, 0), At(9, 4.6, -0.2, 0, 1, 0), At(2, 4.3, 0.7, 0, 0, 1)}},
    {"on pixel centres", {At(3, 3, 0.0, 1, 0, 0), At(7, 3, 0.0, 0, 1, 0), At(3, 7, 0.0, 0, 0, 1)}},
    {"last column, odd span", {At(58, 4, 0.3, 1, 0, 0), At(60, 5, 0.3, 0, 1, 0), At(59, 8, 0.3, 0, 0, 1)}},
    {"last column, even span", {At(57, 4, 0.3, 1, 0, 0), At(60, 5, 0.3, 0, 1, 0), At(59, 8, 0.3, 0, 0, 1)}},
    {"beyond the right edge", {At(58.2, 4, 0.3, 1, 0, 0), At(63, 5, 0.3, 0, 1, 0), At(59, 8, 0.3, 0, 0, 1)}},
    {"beyond the left edge", {At(-3, 4, 0.3, 1, 0, 0), At(2.5, 5, 0.3, 0, 1, 0), At(1, 8, 0.3, 0, 0, 1)}},
    {"beyond top and bottom", {At(5, -4, 0.3, 1, 0, 0), At(8, 8, 0.3, 0, 1, 0), At(6, 50, 0.3, 0, 0, 1)}},
    {"no area", {At(3, 3, 0.3, 1, 0, 0), At(5, 5, 0.3, 0, 1, 0), At(7, 7, 0.3, 0, 0, 1)}},
    {"between pixel centres", {At(3.2, 3.2, 0.3, 1, 0, 0), At(3.8, 3.3, 0.3, 0, 1, 0), At(3.4, 3.8, 0.3, 0, 0, 1)}},
};

TEST_F(RenderTrianglesTest, EachCaseAsAMeshAsDrawnAlone)
{
    for (const TriangleCase &c : kCases) {
        ExpectMeshAsAlone({c.triangle}, c.name);
    }
    std::vector<Triangle> all;
    for (const TriangleCase &c : kCases) {
        all.push_back(c.triangle);
    }
    ExpectMeshAsAlone(all, "all cases in one shell");
}

// Many small triangles over the whole picture, in random places, sizes, depths and colours, some of
// them in one colour and some with corners on whole and half pixels: each pixel sees the same
// triangles in the same order either way.
TEST_F(RenderTrianglesTest, RandomMeshesAsDrawnAlone)
{
    std::mt19937 random(20240601u);
    std::uniform_real_distribution<double> column(-3.0, kWidth + 2.0);
    std::uniform_real_distribution<double> row(-3.0, kHeight + 2.0);
    std::uniform_real_distribution<double> reach(-5.0, 5.0);
    std::uniform_real_distribution<double> depth(-1.0, 1.0);
    std::uniform_real_distribution<float> shade(0.0f, 1.0f);
    for (int round = 0; round < 10; ++round) {
        std::vector<Triangle> triangles;
        for (int k = 0; k < 200; ++k) {
            const double x = column(random);
            const double y = row(random);
            Corner corners[3];
            for (int i = 0; i < 3; ++i) {
                double px = x + (i == 0 ? 0.0 : reach(random));
                double py = y + (i == 0 ? 0.0 : reach(random));
                if (k % 3 == 1) {
                    px = static_cast<int>(px * 2.0) / 2.0;
                    py = static_cast<int>(py * 2.0) / 2.0;
                }
                corners[i] = At(px, py, depth(random), shade(random), shade(random), shade(random));
                if (k % 5 == 0 && i > 0) {
                    corners[i].r = corners[0].r;
                    corners[i].g = corners[0].g;
                    corners[i].b = corners[0].b;
                }
            }
            triangles.push_back(Triangle{corners[0], corners[1], corners[2]});
        }
        ExpectMeshAsAlone(triangles, "round " + std::to_string(round));
    }
}

} // namespace
