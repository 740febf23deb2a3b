// The software renderer behind GraphicsDb_Render: pixel facts read from the image it writes, for every
// effective attribute that decides what shows, and agreement with area selection at the same pixels.
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Rgb8 = std::array<int, 3>;

constexpr int kImageSize = 101;

constexpr Rgb8 kWhite{255, 255, 255};
constexpr Rgb8 kRed{255, 0, 0};
constexpr Rgb8 kGreen{0, 255, 0};
constexpr Rgb8 kBlue{0, 0, 255};

int LastCode()
{
    GraphicsDb_Error error{};
    return GraphicsDb_Last_Error(&error) ? error.code : GRAPHICSDB_OK;
}

// The picture shows world x and y from -1 to 1 on 101 x 101 pixels: world (x, y) is pixel
// (50 + 50 x, 50 - 50 y), and pixel positions fall on whole hundredths.
class RenderTest : public ::testing::Test {
protected:
    static constexpr const char *kPicture = "?Picture";
    static constexpr int kSize = kImageSize;

    void SetUp() override
    {
        GraphicsDb_Reset();
        ASSERT_EQ(GraphicsDb_Set_Window(kPicture, kSize, kSize), 1);
        SetCamera("orthographic");
        HC_Open_Segment(kPicture);
        // Unlit unless a test lights it, so that colours read back exactly.
        HC_Set_Visibility("lights = off");
        HC_Close_Segment();
    }
    void TearDown() override { GraphicsDb_Reset(); }

    static void SetCamera(const char *projection)
    {
        const double eye[3] = {0, 0, 10};
        const double target[3] = {0, 0, 0};
        const double up[3] = {0, 1, 0};
        ASSERT_EQ(GraphicsDb_Set_Camera(kPicture, eye, target, up, 2, 2, projection), 1);
    }

    // A square from (x0, y0) to (x1, y1) at depth z, as one shell of two triangles.
    static HC_KEY Square(double x0, double y0, double x1, double y1, double z = 0.0)
    {
        const float points[] = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(z),
                                static_cast<float>(x1), static_cast<float>(y0), static_cast<float>(z),
                                static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(z),
                                static_cast<float>(x0), static_cast<float>(y1), static_cast<float>(z)};
        const int faces[] = {3, 0, 1, 2, 3, 0, 2, 3};
        return HC_Insert_Shell(4, points, 8, faces);
    }

    // Opens a child of the picture that shows only faces (no edges, no shell points).
    static void OpenFacesOnly(const char *name)
    {
        HC_Open_Segment((std::string(kPicture) + "/" + name).c_str());
        HC_Set_Visibility("edges = off, vertices = off");
    }

    void Render(const double *background = nullptr)
    {
        image_.assign(4 * kSize * kSize, 0);
        ASSERT_EQ(GraphicsDb_Render(kPicture, background, image_.data(), kSize, kSize), 1) << LastCode();
    }

    Rgb8 Pixel(int x, int y) const
    {
        const std::size_t i = 4 * (static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x));
        return {image_[i], image_[i + 1], image_[i + 2]};
    }
    // The pixel where world (x, y) shows.
    Rgb8 At(double x, double y) const
    {
        return Pixel(static_cast<int>(std::lround(50 + 50 * x)), static_cast<int>(std::lround(50 - 50 * y)));
    }
    int Count(const Rgb8 &color) const
    {
        int n = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                n += Pixel(x, y) == color ? 1 : 0;
            }
        }
        return n;
    }

    std::vector<unsigned char> image_;
};

TEST_F(RenderTest, AnEmptyPictureIsAllBackground)
{
    Render();
    EXPECT_EQ(Count(kWhite), kSize * kSize);
    const double grey[3] = {0.2, 0.4, 0.6};
    Render(grey);
    EXPECT_EQ(Pixel(0, 0), (Rgb8{51, 102, 153}));
    EXPECT_EQ(Pixel(100, 100), (Rgb8{51, 102, 153}));
}

TEST_F(RenderTest, FacesFillExactlyTheirPixelsInTheInheritedColour)
{
    HC_Open_Segment(kPicture);
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    HC_Close_Segment();
    OpenFacesOnly("part");
    Square(-0.2, -0.2, 0.2, 0.2);
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(0.2, 0.2), kRed);    // corners are inside
    EXPECT_EQ(At(0.22, 0), kWhite);
    EXPECT_EQ(Count(kRed), 21 * 21);
}

TEST_F(RenderTest, ModellingMatricesPlaceGeometryAsSelectionDoes)
{
    OpenFacesOnly("moved");
    HC_Set_Color_By_Value("faces", "RGB", 0, 0, 1);
    // Translation by (0.5, 0.5) and a scale of 2, row vectors.
    const float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0.5f, 0.5f, 0, 1};
    HC_Set_Modelling_Matrix(m);
    Square(-0.1, -0.1, 0.1, 0.1);
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(0.5, 0.5), kBlue);
    EXPECT_EQ(At(0.68, 0.5), kBlue);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(Count(kBlue), 21 * 21);
}

TEST_F(RenderTest, NearerFacesHideFartherOnesWhateverTheirOrder)
{
    OpenFacesOnly("near");
    HC_Set_Color_By_Value("faces", "RGB", 0, 1, 0);
    Square(-0.3, -0.3, 0.3, 0.3, 1.0);
    HC_Close_Segment();
    OpenFacesOnly("far");
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    Square(-0.5, -0.5, 0.5, 0.5, -1.0);
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(0, 0), kGreen);
    EXPECT_EQ(At(0.4, 0.4), kRed);
}

struct VisibilityCase {
    const char *name;
    const char *parentVisibility;
    const char *parentOptions;
    const char *childVisibility;
    bool shown;
};

class RenderVisibilityTest : public RenderTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(RenderVisibilityTest, OnlyVisibleFacesAreDrawn)
{
    const VisibilityCase &c = GetParam();
    OpenFacesOnly("parent");
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    if (*c.parentVisibility != '\0') {
        HC_Set_Visibility(c.parentVisibility);
    }
    if (*c.parentOptions != '\0') {
        HC_Set_Rendering_Options(c.parentOptions);
    }
    HC_Open_Segment("child");
    if (*c.childVisibility != '\0') {
        HC_Set_Visibility(c.childVisibility);
    }
    Square(-0.2, -0.2, 0.2, 0.2);
    HC_Close_Segment();
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(0, 0), c.shown ? kRed : kWhite);
}

const VisibilityCase kVisibilityCases[] = {
    {"shown", "", "", "", true},
    {"faces_off_below", "", "", "faces = off", false},
    {"faces_off_above", "faces = off", "", "", false},
    {"child_turns_faces_back_on", "faces = off", "", "faces = on", true},
    {"locked_off_above_wins", "geometry = off", "attribute lock = visibility", "faces = on", false},
    {"markers_off_leave_faces", "markers = off", "", "", true},
};
INSTANTIATE_TEST_SUITE_P(Leaves, RenderVisibilityTest, ::testing::ValuesIn(kVisibilityCases),
                         [](const ::testing::TestParamInfo<VisibilityCase> &info) { return info.param.name; });

TEST_F(RenderTest, AHiddenStyleHidesEverythingBelowTheStyledSegment)
{
    HC_Open_Segment("/style library/hidden");
    HC_Set_Visibility("geometry = off");
    HC_Set_Rendering_Options("attribute lock = visibility");
    HC_Close_Segment();
    OpenFacesOnly("part");
    HC_Style_Segment("/style library/hidden");
    HC_Open_Segment("child");
    HC_Set_Visibility("faces = on");
    Square(-0.2, -0.2, 0.2, 0.2);
    HC_Close_Segment();
    HC_Close_Segment();
    Render();
    EXPECT_EQ(Count(kWhite), kSize * kSize);
}

TEST_F(RenderTest, LockedColoursWinOverColoursBelowAndOverVertexColours)
{
    // As a highlight segment does: colour set and locked, exempt from the locks above.
    OpenFacesOnly("home");
    HC_Set_Color_By_Value("faces", "RGB", 0, 0, 1);
    HC_Set_Rendering_Options("attribute lock = color");
    HC_Open_Segment("mark");
    HC_Set_Color_By_Value("geometry", "RGB", 1, 0, 0);
    HC_Set_Rendering_Options("attribute lock = color, ignore subsegment locks = color");
    HC_Open_Segment("below");
    HC_Set_Color_By_Value("faces", "RGB", 0, 1, 0);
    const HC_KEY shell = Square(-0.2, -0.2, 0.2, 0.2);
    const float green[12] = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    HC_MSet_Vertex_Colors_By_Value(shell, "face", 0, "rgb", 4, green);
    HC_Close_Segment();
    HC_Close_Segment();
    Square(0.4, 0.4, 0.6, 0.6);
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(0, 0), kRed);
    EXPECT_EQ(At(0.5, 0.5), kBlue);
}

TEST_F(RenderTest, VertexColoursAreInterpolatedOverFaces)
{
    OpenFacesOnly("part");
    const HC_KEY shell = Square(-0.4, -0.4, 0.4, 0.4);
    const float corners[12] = {1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1};
    HC_MSet_Vertex_Colors_By_Value(shell, "face", 0, "rgb", 4, corners);
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(0, -0.4), kRed);
    EXPECT_EQ(At(0, 0.4), kBlue);
    const Rgb8 middle = At(0, 0);
    EXPECT_NEAR(middle[0], 128, 2);
    EXPECT_NEAR(middle[2], 128, 2);
}

TEST_F(RenderTest, HeadlightShadesFacesByTheirNormalsWhereLightsAreOn)
{
    HC_Open_Segment(kPicture);
    HC_Set_Visibility("lights = on");
    HC_Close_Segment();
    OpenFacesOnly("facing");
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    Square(-0.8, -0.2, -0.4, 0.2);
    HC_Close_Segment();
    OpenFacesOnly("tilted");
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    // Turned 60 degrees about the y axis: the light falls on it at cos 60 = 0.5.
    const float c = 0.5f;
    const float s = 0.8660254f;
    const float m[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0.6f, 0, 0, 1};
    HC_Set_Modelling_Matrix(m);
    Square(-0.2, -0.2, 0.2, 0.2);
    HC_Close_Segment();
    OpenFacesOnly("set normals");
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    // Vertex normals override the face's own: these lean away from the light.
    const HC_KEY shell = Square(-0.2, 0.5, 0.2, 0.9);
    HC_Open_Geometry(shell);
    for (int v = 0; v < 4; ++v) {
        HC_Open_Vertex(v);
        HC_Set_Normal(1, 0, 0);
        HC_Close_Vertex();
    }
    HC_Close_Geometry();
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(-0.6, 0), kRed);
    const Rgb8 tilted = At(0.6, 0);
    EXPECT_NEAR(tilted[0], std::lround(255 * (0.3 + 0.7 * 0.5)), 2);
    EXPECT_EQ(tilted[1], 0);
    EXPECT_NEAR(At(0, 0.7)[0], std::lround(255 * 0.3), 2);
}

TEST_F(RenderTest, ShellEdgesShowInTheEdgeColourWhileEdgesAreOn)
{
    HC_Open_Segment((std::string(kPicture) + "/part").c_str());
    HC_Set_Visibility("vertices = off");
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    HC_Set_Color_By_Value("edges", "RGB", 0, 0, 1);
    Square(-0.4, -0.4, 0.4, 0.4);
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(-0.4, 0.1), kBlue);
    EXPECT_EQ(At(0.1, 0.1), kBlue);    // the diagonal is an edge of both triangles
    EXPECT_EQ(At(0.2, -0.1), kRed);
    HC_Open_Segment((std::string(kPicture) + "/part").c_str());
    HC_Set_Visibility("edges = off");
    HC_Close_Segment();
    Render();
    EXPECT_EQ(Count(kBlue), 0);
    EXPECT_EQ(At(-0.4, 0.1), kRed);
}

TEST_F(RenderTest, PolylinesFollowLineWeightAndPattern)
{
    HC_Open_Segment((std::string(kPicture) + "/lines").c_str());
    HC_Set_Visibility("vertices = off");
    HC_Set_Color_By_Value("lines", "RGB", 0, 1, 0);
    const float thin[] = {-0.8f, 0.5f, 0, 0.8f, 0.5f, 0};
    HC_Insert_Polyline(2, thin);
    HC_Open_Segment("thick");
    HC_Set_Line_Weight(3.0);
    const float thick[] = {-0.8f, 0.0f, 0, 0.8f, 0.0f, 0};
    HC_Insert_Polyline(2, thick);
    HC_Close_Segment();
    HC_Open_Segment("dashed");
    HC_Set_Line_Pattern("- -");
    const float dashed[] = {-0.8f, -0.5f, 0, 0.8f, -0.5f, 0};
    HC_Insert_Polyline(2, dashed);
    HC_Close_Segment();
    HC_Close_Segment();
    Render();
    // Column 50 across each line: the thin one is one pixel high, the thick one three.
    auto runAt = [&](int row) {
        int n = 0;
        for (int y = row - 5; y <= row + 5; ++y) {
            n += Pixel(50, y) == kGreen ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(runAt(25), 1);
    EXPECT_EQ(runAt(50), 3);
    int on = 0;
    for (int x = 10; x <= 90; ++x) {
        on += Pixel(x, 75) == kGreen ? 1 : 0;
    }
    EXPECT_GT(on, 30);
    EXPECT_LT(on, 70);
}

TEST_F(RenderTest, PolygonsFillByTheEvenOddRuleWithTheirOutline)
{
    HC_Open_Segment((std::string(kPicture) + "/polygon").c_str());
    HC_Set_Visibility("vertices = off");
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    HC_Set_Color_By_Value("edges", "RGB", 0, 0, 1);
    // A concave L shape.
    const float points[] = {-0.6f, -0.6f, 0, 0.6f, -0.6f, 0, 0.6f, -0.2f, 0, -0.2f, -0.2f, 0, -0.2f, 0.6f, 0, -0.6f, 0.6f, 0};
    HC_Insert_Polygon(6, points);
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(-0.4, 0.3), kRed);
    EXPECT_EQ(At(0.3, -0.4), kRed);
    EXPECT_EQ(At(0.3, 0.3), kWhite);   // the notch
    EXPECT_EQ(At(-0.6, 0.0), kBlue);
}

TEST_F(RenderTest, MarkersShowTheirSymbolAtTheirSize)
{
    HC_Open_Segment((std::string(kPicture) + "/markers").c_str());
    HC_Set_Color_By_Value("markers", "RGB", 0, 0, 1);
    HC_Set_Marker_Symbol("[*]");
    HC_Set_Marker_Size(1.0);
    HC_Insert_Marker(0, 0, 0);
    HC_Close_Segment();
    Render();
    // Size 1 is seven pixels across, centred on the marker's pixel.
    EXPECT_EQ(Count(kBlue), 49);
    EXPECT_EQ(Pixel(53, 53), kBlue);
    EXPECT_EQ(Pixel(54, 50), kWhite);
    HC_Open_Segment((std::string(kPicture) + "/markers").c_str());
    HC_Set_Marker_Symbol("+");
    HC_Close_Segment();
    Render();
    EXPECT_EQ(Count(kBlue), 13);
    EXPECT_EQ(Pixel(53, 50), kBlue);
    EXPECT_EQ(Pixel(53, 53), kWhite);
}

TEST_F(RenderTest, TextIsDrawnAtItsAnchorWithTheBuiltInFont)
{
    HC_Open_Segment((std::string(kPicture) + "/label").c_str());
    HC_Set_Color_By_Value("text", "RGB", 1, 0, 0);
    HC_Set_Text_Alignment("<v");
    HC_Set_Text_Font("size = 8 pixels");
    HC_Insert_Text_With_Encoding(-0.5, 0, 0, "utf8", "HI");
    HC_Close_Segment();
    Render();
    // "H" starts at the anchor's pixel (25, 50) and stands 7 pixels high on it; its left stroke is full.
    for (int row = 43; row <= 49; ++row) {
        EXPECT_EQ(Pixel(25, row), kRed) << row;
    }
    EXPECT_EQ(Pixel(25, 50), kWhite);
    EXPECT_EQ(Pixel(24, 46), kWhite);
    EXPECT_EQ(Pixel(27, 46), kRed);   // the bar of the H
    EXPECT_EQ(Pixel(27, 45), kWhite);
    // "I" in the next cell: a full middle stroke.
    EXPECT_EQ(Pixel(33, 44), kRed);
    HC_Open_Segment((std::string(kPicture) + "/label").c_str());
    HC_Set_Visibility("text = off");
    HC_Close_Segment();
    Render();
    EXPECT_EQ(Count(kRed), 0);
}

TEST_F(RenderTest, TransmissionBlendsOverWhatLiesBehindWhateverTheOrder)
{
    OpenFacesOnly("glass");
    HC_Set_Color_By_Value("faces", "RGB", 0, 0, 1);
    HC_Set_Color("faces = (transmission = (r=0.5 g=0.5 b=0.5))");
    Square(-0.3, -0.3, 0.3, 0.3, 1.0);
    HC_Close_Segment();
    OpenFacesOnly("solid");
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    Square(-0.5, -0.5, 0.0, 0.5, -1.0);
    HC_Close_Segment();
    Render();
    const Rgb8 overRed = At(-0.2, 0);
    EXPECT_NEAR(overRed[0], 128, 1);
    EXPECT_NEAR(overRed[2], 128, 1);
    const Rgb8 overWhite = At(0.2, 0);
    EXPECT_EQ(overWhite[0], 128);
    EXPECT_EQ(overWhite[2], 255);
    EXPECT_EQ(At(-0.4, 0), kRed);
}

TEST_F(RenderTest, IncludesDrawTheirTargetInTheIncludersPlace)
{
    HC_Open_Segment("/library/part");
    HC_Set_Visibility("edges = off, vertices = off");
    HC_Set_Color_By_Value("faces", "RGB", 0, 1, 0);
    Square(-0.1, -0.1, 0.1, 0.1);
    HC_Close_Segment();
    const HC_KEY part = GraphicsDb_Lookup("/library/part");
    HC_Open_Segment((std::string(kPicture) + "/left").c_str());
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5f, 0, 0, 1};
    HC_Set_Modelling_Matrix(m);
    HC_Include_Segment_By_Key(part);
    HC_Close_Segment();
    Render();
    EXPECT_EQ(At(-0.5, 0), kGreen);
    // The library itself lies outside the picture and is not drawn in its own place.
    EXPECT_EQ(At(0, 0), kWhite);
}

TEST_F(RenderTest, GeometryReachingFarOutsideTheWindowIsClippedNotLost)
{
    HC_Open_Segment((std::string(kPicture) + "/huge").c_str());
    HC_Set_Visibility("edges = off, vertices = off");
    HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
    HC_Set_Color_By_Value("lines", "RGB", 0, 0, 1);
    // A triangle whose corners lie a million window widths away still covers the whole window.
    const float points[] = {-1e6f, -1e6f, -1, 1e6f, -1e6f, -1, 0, 1e6f, -1};
    const int faces[] = {3, 0, 1, 2};
    HC_Insert_Shell(3, points, 4, faces);
    const float line[] = {-1e7f, 0.5f, 0, 1e7f, 0.5f, 0};
    HC_Insert_Polyline(2, line);
    HC_Close_Segment();
    Render();
    EXPECT_EQ(Count(kRed) + Count(kBlue), kSize * kSize);
    EXPECT_EQ(Pixel(0, 25), kBlue);
    EXPECT_EQ(Pixel(100, 25), kBlue);
}

// What is drawn at a pixel is what a pick there finds: a point selection at the pixel's window
// position hits the shell exactly where the image shows it, in both projections.
TEST_F(RenderTest, DrawnPixelsAreWhereSelectionHits)
{
    for (const char *projection : {"orthographic", "perspective"}) {
        SCOPED_TRACE(projection);
        GraphicsDb_Reset();
        ASSERT_EQ(GraphicsDb_Set_Window(kPicture, kSize, kSize), 1);
        SetCamera(projection);
        OpenFacesOnly("part");
        HC_Set_Color_By_Value("faces", "RGB", 1, 0, 0);
        HC_Set_Visibility("lights = off");
        const float points[] = {-0.513f, -0.377f, 0.3f, 0.611f, -0.205f, -0.2f, 0.127f, 0.694f, 0.1f, -0.455f, 0.32f, 0.0f};
        const int faces[] = {3, 0, 1, 2, 3, 0, 2, 3};
        HC_Insert_Shell(4, points, 8, faces);
        HC_Close_Segment();
        Render();
        int mismatches = 0;
        for (int y = 0; y < kSize; y += 2) {
            for (int x = 0; x < kSize; x += 2) {
                const double wx = 2.0 * x / (kSize - 1) - 1.0;
                const double wy = 1.0 - 2.0 * y / (kSize - 1);
                const bool hit = HC_Compute_Selection_By_Area(kPicture, nullptr, "v", wx, wx, wy, wy) > 0;
                mismatches += hit != (Pixel(x, y) == kRed) ? 1 : 0;
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(Count(kRed), 500);
    }
}

struct BadRender {
    const char *name;
    const char *segment;
    bool nullImage;
    int width;
    int height;
    double background;
    int code;
};

class RenderErrorTest : public RenderTest, public ::testing::WithParamInterface<BadRender> {};

TEST_P(RenderErrorTest, BadRequestsFailAndWriteNothing)
{
    const BadRender &c = GetParam();
    std::vector<unsigned char> image(4 * kSize * kSize, 7);
    const double background[3] = {c.background, 0, 0};
    GraphicsDb_Clear_Errors();
    EXPECT_EQ(GraphicsDb_Render(c.segment, background, c.nullImage ? nullptr : image.data(), c.width, c.height), 0);
    EXPECT_EQ(LastCode(), c.code);
    EXPECT_EQ(image, std::vector<unsigned char>(4 * kSize * kSize, 7));
}

const BadRender kBadRenders[] = {
    {"null_segment", nullptr, false, kImageSize, kImageSize, 0, GRAPHICSDB_E_NULL_POINTER},
    {"null_image", "?Picture", true, kImageSize, kImageSize, 0, GRAPHICSDB_E_NULL_POINTER},
    {"missing_segment", "/no/such/segment", false, kImageSize, kImageSize, 0, GRAPHICSDB_E_NO_SUCH_SEGMENT},
    {"unknown_alias", "?nowhere", false, kImageSize, kImageSize, 0, GRAPHICSDB_E_UNKNOWN_ALIAS},
    {"wrong_width", "?Picture", false, kImageSize - 1, kImageSize, 0, GRAPHICSDB_E_BAD_COUNT},
    {"negative_height", "?Picture", false, kImageSize, -5, 0, GRAPHICSDB_E_BAD_COUNT},
    {"background_above_one", "?Picture", false, kImageSize, kImageSize, 1.5, GRAPHICSDB_E_BAD_VALUE},
    {"background_not_a_number", "?Picture", false, kImageSize, kImageSize, std::nan(""), GRAPHICSDB_E_BAD_VALUE},
};
INSTANTIATE_TEST_SUITE_P(Requests, RenderErrorTest, ::testing::ValuesIn(kBadRenders),
                         [](const ::testing::TestParamInfo<BadRender> &info) { return info.param.name; });

// A shell draws each of its edges once, and the points of a shell as one batch of markers: the image
// must be the one that drawing every face outline, and a marker at every point, one by one gives.
class RenderSameImageTest : public RenderTest {
protected:
    // Renders with only the named child of the picture shown.
    std::vector<unsigned char> RenderOnly(const char *shown, const char *hidden)
    {
        HC_Open_Segment((std::string(kPicture) + "/" + shown).c_str());
        HC_Set_Visibility("geometry = on");
        HC_Close_Segment();
        HC_Open_Segment((std::string(kPicture) + "/" + hidden).c_str());
        HC_Set_Visibility("geometry = off");
        HC_Close_Segment();
        Render();
        return image_;
    }

    // The same points twice: as the points of a shell whose faces and edges are off, below "shell",
    // and as marker items, below "markers".
    void InsertShellPointsAndMarkers(const std::vector<float> &points, const int *faces, int faceListLength)
    {
        HC_Open_Segment((std::string(kPicture) + "/shell").c_str());
        HC_Open_Segment("points");
        HC_Set_Visibility("faces = off, edges = off");
        HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(), faceListLength, faces);
        HC_Close_Segment();
        HC_Close_Segment();
        HC_Open_Segment((std::string(kPicture) + "/markers").c_str());
        HC_Open_Segment("items");
        for (std::size_t i = 0; i < points.size(); i += 3) {
            HC_Insert_Marker(points[i], points[i + 1], points[i + 2]);
        }
        HC_Close_Segment();
        HC_Close_Segment();
    }
};

struct MeshCase {
    const char *name;
    std::vector<float> points;
    std::vector<int> faces;
};

void PrintTo(const MeshCase &mesh, std::ostream *out)
{
    *out << mesh.name;
}

// A grid of n x n points over most of the window, slightly bent so that no edge runs exactly along a row
// or a column, triangulated with the diagonals alternating.
MeshCase Grid(const char *name, int n, double reach)
{
    MeshCase mesh{name, {}, {}};
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const double u = -reach + 2 * reach * i / (n - 1);
            const double v = -reach + 2 * reach * j / (n - 1);
            mesh.points.insert(mesh.points.end(), {static_cast<float>(u + 0.013 * v * v), static_cast<float>(v + 0.011 * u),
                                                   static_cast<float>(0.1 * u * v)});
        }
    }
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            const int a = j * n + i;
            if ((i + j) % 2 == 0) {
                mesh.faces.insert(mesh.faces.end(), {3, a, a + 1, a + n + 1, 3, a, a + n + 1, a + n});
            } else {
                mesh.faces.insert(mesh.faces.end(), {3, a, a + 1, a + n, 3, a + 1, a + n + 1, a + n});
            }
        }
    }
    return mesh;
}

const MeshCase kMeshes[] = {
    {"fan",
     {0.03f, 0.02f, 0, 0.71f, 0.05f, 0, 0.37f, 0.63f, 0.1f, -0.33f, 0.61f, 0, -0.69f, -0.03f, -0.1f, -0.31f, -0.66f, 0,
      0.35f, -0.59f, 0},
     {3, 0, 1, 2, 3, 0, 2, 3, 3, 0, 3, 4, 3, 0, 4, 5, 3, 0, 5, 6, 3, 0, 6, 1}},
    {"quads_and_a_pentagon",
     {-0.61f, -0.57f, 0, 0.03f, -0.62f, 0, 0.64f, -0.55f, 0, -0.58f, 0.04f, 0, 0.02f, 0.01f, 0.2f, 0.59f, 0.06f, 0,
      -0.63f, 0.6f, 0, 0.05f, 0.66f, 0, 0.9f, 0.5f, 0},
     {4, 0, 1, 4, 3, 4, 1, 2, 5, 4, 3, 4, 7, 6, 5, 4, 5, 8, 7, 4}},
    {"repeated_faces_and_a_degenerate_one",
     {-0.5f, -0.4f, 0, 0.45f, -0.35f, 0, 0.05f, 0.52f, 0, 0.6f, 0.6f, 0},
     {3, 0, 1, 2, 3, 0, 1, 2, 3, 2, 1, 0, 3, 1, 3, 3, 3, 1, 3, 2}},
    Grid("grid_of_more_than_256_points", 19, 0.9),
    Grid("grid_reaching_out_of_the_window", 9, 1.6),
    // Ends on the pixel centres of the window's edges and corners, on the window's middle row, and edges of
    // more steps than short lines take.
    {"ends_on_the_window_edges_and_long_edges",
     {-1.0f, -1.0f, 0, 1.0f, -1.0f, 0.1f, 1.0f, 1.0f, 0, -1.0f, 1.0f, -0.1f, 0.0f, 0.0f, 0.2f, -1.0f, 0.0f, 0,
      1.0f, 0.0f, 0, 0.0f, 1.0f, 0.3f},
     {3, 0, 1, 4, 3, 1, 2, 4, 3, 2, 3, 4, 3, 3, 0, 4, 3, 5, 4, 6, 3, 7, 5, 6}},
};

class RenderShellEdgesTest : public RenderSameImageTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(RenderShellEdgesTest, SharedEdgesDrawnOnceGiveTheImageOfEveryFaceOutline)
{
    const MeshCase &mesh = GetParam();
    HC_Open_Segment((std::string(kPicture) + "/shell").c_str());
    HC_Open_Segment("edges");
    HC_Set_Visibility("faces = off, vertices = off");
    HC_Set_Color_By_Value("edges", "RGB", 0, 0, 1);
    HC_Insert_Shell(static_cast<int>(mesh.points.size() / 3), mesh.points.data(), static_cast<int>(mesh.faces.size()),
                    mesh.faces.data());
    HC_Close_Segment();
    HC_Close_Segment();
    HC_Open_Segment((std::string(kPicture) + "/outlines").c_str());
    HC_Open_Segment("lines");
    HC_Set_Visibility("vertices = off");
    HC_Set_Color_By_Value("lines", "RGB", 0, 0, 1);
    for (std::size_t at = 0; at < mesh.faces.size(); at += 1 + static_cast<std::size_t>(mesh.faces[at])) {
        const int count = mesh.faces[at];
        for (int k = 0; k < count; ++k) {
            const int from = mesh.faces[at + 1 + static_cast<std::size_t>(k)];
            const int to = mesh.faces[at + 1 + static_cast<std::size_t>((k + 1) % count)];
            const float line[6] = {mesh.points[3 * from], mesh.points[3 * from + 1], mesh.points[3 * from + 2],
                                   mesh.points[3 * to], mesh.points[3 * to + 1], mesh.points[3 * to + 2]};
            HC_Insert_Polyline(2, line);
        }
    }
    HC_Close_Segment();
    HC_Close_Segment();
    const std::vector<unsigned char> edges = RenderOnly("shell", "outlines");
    EXPECT_GT(Count(kBlue), 0);
    EXPECT_EQ(edges, RenderOnly("outlines", "shell"));
}

INSTANTIATE_TEST_SUITE_P(Meshes, RenderShellEdgesTest, ::testing::ValuesIn(kMeshes),
                         [](const ::testing::TestParamInfo<MeshCase> &info) { return info.param.name; });

// Triangles of a shell whose points all have one colour are drawn in one run that sets up once what they
// share; the image must be the one drawing them one by one gives, as a shell with a point in another
// colour has them drawn. That point is used by no face, so that it changes nothing but the way.
class RenderOneColourTest : public RenderSameImageTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(RenderOneColourTest, TrianglesOfPointsInOneColourGiveTheImageOfTrianglesDrawnOneByOne)
{
    const MeshCase &mesh = GetParam();
    std::vector<float> points = mesh.points;
    // Overlapping copies of the mesh at other depths and places, so that the depth test decides too.
    std::vector<int> faces;
    const int count = static_cast<int>(mesh.points.size() / 3);
    for (int copy = 0; copy < 3; ++copy) {
        if (copy > 0) {
            for (int i = 0; i < count; ++i) {
                points.push_back(mesh.points[3 * static_cast<std::size_t>(i)] + 0.037f * static_cast<float>(copy));
                points.push_back(mesh.points[3 * static_cast<std::size_t>(i) + 1] - 0.021f * static_cast<float>(copy));
                points.push_back(mesh.points[3 * static_cast<std::size_t>(i) + 2] + (copy == 1 ? 0.05f : -0.05f));
            }
        }
        for (std::size_t at = 0; at < mesh.faces.size(); at += 1 + static_cast<std::size_t>(mesh.faces[at])) {
            faces.push_back(mesh.faces[at]);
            for (int k = 0; k < mesh.faces[at]; ++k) {
                faces.push_back(mesh.faces[at + 1 + static_cast<std::size_t>(k)] + copy * count);
            }
        }
    }
    const char *const scenes[] = {"one", "other"};
    for (const char *scene : scenes) {
        HC_Open_Segment((std::string(kPicture) + "/" + scene).c_str());
        HC_Set_Visibility("edges = off, vertices = off");
        HC_Set_Color_By_Value("faces", "RGB", 0.2, 0.6, 0.9);
        std::vector<float> own = points;
        own.insert(own.end(), {0.0f, 0.0f, 0.0f});
        const HC_KEY shell = HC_Insert_Shell(static_cast<int>(own.size() / 3), own.data(), static_cast<int>(faces.size()),
                                             faces.data());
        if (std::string(scene) == "other") {
            const float red[3] = {1, 0, 0};
            HC_MSet_Vertex_Colors_By_Value(shell, "face", static_cast<int>(own.size() / 3) - 1, "rgb", 1, red);
        }
        HC_Close_Segment();
    }
    const std::vector<unsigned char> one = RenderOnly("one", "other");
    EXPECT_LT(Count(kWhite), kSize * kSize);
    EXPECT_EQ(Count(kRed), 0);
    EXPECT_EQ(one, RenderOnly("other", "one"));
}

INSTANTIATE_TEST_SUITE_P(Meshes, RenderOneColourTest, ::testing::ValuesIn(kMeshes),
                         [](const ::testing::TestParamInfo<MeshCase> &info) { return info.param.name; });

// Shells light the normals of their points all in one pass, and the normal of a face one at a time: a
// face whose corners carry its own normal must show as the face lit by that normal does, under a
// placement that only moves, one that turns and stretches, and one without an inverse.
struct LightCase {
    const char *name;
    float matrix[16];
    const char *projection;
    int skipped;   // where above 0, every skipped'th corner (from the second on) carries no normal of its own
};

void PrintTo(const LightCase &c, std::ostream *out)
{
    *out << c.name;
}

const LightCase kLightCases[] = {
    {"moved", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.05f, -0.03f, 0, 1}, "orthographic", 0},
    {"turned_and_stretched", {0.8f, 0.36f, -0.48f, 0, -0.3f, 1.1f, 0.2f, 0, 0.36f, 0.1f, 0.64f, 0, 0, 0, 0.1f, 1},
     "orthographic", 0},
    {"flattened", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, "orthographic", 0},
    {"moved_in_perspective", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.05f, -0.03f, 0, 1}, "perspective", 0},
    {"moved_some_corners_without", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.05f, -0.03f, 0, 1}, "orthographic", 4},
    {"turned_some_corners_without",
     {0.8f, 0.36f, -0.48f, 0, -0.3f, 1.1f, 0.2f, 0, 0.36f, 0.1f, 0.64f, 0, 0, 0, 0.1f, 1}, "orthographic", 3},
};

class RenderPointLightTest : public RenderSameImageTest, public ::testing::WithParamInterface<LightCase> {};

TEST_P(RenderPointLightTest, CornersWithTheFacesNormalLightItAsTheFaceNormalDoes)
{
    const LightCase &c = GetParam();
    SetCamera(c.projection);
    HC_Open_Segment(kPicture);
    HC_Set_Visibility("lights = on");
    HC_Close_Segment();
    // Separate triangles, so that each corner can carry its face's normal: facing the light, leaning
    // away from it on either side, not of unit length, and zero (ambient light only).
    const float normals[][3] = {{0, 0, 1}, {0.6f, 0, 0.8f}, {-0.5f, 0.5f, 0.5f}, {0, 0, -3}, {0, 0, 0}, {1, 2, 0.25f}};
    const int faces = 6;
    std::vector<float> points;
    std::vector<int> list;
    for (int f = 0; f < faces; ++f) {
        const float x = -0.9f + 0.3f * static_cast<float>(f);
        const float y = f % 2 == 0 ? -0.4f : 0.1f;
        points.insert(points.end(), {x, y, 0.0f, x + 0.5f, y + 0.05f, 0.1f, x + 0.2f, y + 0.6f, -0.1f});
        list.insert(list.end(), {3, 3 * f, 3 * f + 1, 3 * f + 2});
    }
    const char *const scenes[] = {"corners", "faces"};
    for (const char *scene : scenes) {
        OpenFacesOnly(scene);
        HC_Set_Color_By_Value("faces", "RGB", 0.9, 0.6, 0.3);
        HC_Set_Modelling_Matrix(c.matrix);
        const HC_KEY shell = HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(),
                                             static_cast<int>(list.size()), list.data());
        // Every face carries its normal; in the other scene its corners carry it too, all of them or, with
        // some skipped, side by side with corners that take the face's.
        std::vector<float> all;
        for (const float *n : normals) {
            all.insert(all.end(), n, n + 3);
        }
        HC_MSet_Face_Normals(shell, 0, faces, all.data());
        if (std::string(scene) == "corners") {
            HC_Open_Geometry(shell);
            for (int v = 0; v < 3 * faces; ++v) {
                if (c.skipped > 0 && v % c.skipped == 1) {
                    continue;
                }
                const float *n = normals[v / 3];
                HC_Open_Vertex(v);
                HC_Set_Normal(n[0], n[1], n[2]);
                HC_Close_Vertex();
            }
            HC_Close_Geometry();
        }
        HC_Close_Segment();
    }
    const std::vector<unsigned char> corners = RenderOnly("corners", "faces");
    EXPECT_LT(Count(kWhite), kSize * kSize - 200);
    EXPECT_EQ(corners, RenderOnly("faces", "corners"));
}

INSTANTIATE_TEST_SUITE_P(Placements, RenderPointLightTest, ::testing::ValuesIn(kLightCases),
                         [](const ::testing::TestParamInfo<LightCase> &info) { return info.param.name; });

struct MarkerCase {
    const char *symbol;
    double size;
};

void PrintTo(const MarkerCase &c, std::ostream *out)
{
    *out << '"' << c.symbol << "\" size " << c.size;
}

const MarkerCase kMarkerCases[] = {
    {"*", 1.0}, {"+", 1.0}, {"x", 0.5}, {"[]", 1.0}, {"<>", 1.2}, {"[*]", 0.6}, {"o", 1.0}, {".", 1.0}, {"*", 0.2},
};

class RenderShellPointsTest : public RenderSameImageTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(RenderShellPointsTest, PointsOfAShellShowAsMarkerItemsThereDo)
{
    const MarkerCase &c = GetParam();
    HC_Open_Segment(kPicture);
    HC_Set_Marker_Symbol(c.symbol);
    HC_Set_Marker_Size(c.size);
    HC_Set_Color_By_Value("markers", "RGB", 0, 0, 1);
    HC_Close_Segment();
    // Points overlapping one another, and points whose marker the window edge cuts.
    const MeshCase mesh = Grid("", 7, 1.02);
    InsertShellPointsAndMarkers(mesh.points, mesh.faces.data(), static_cast<int>(mesh.faces.size()));
    const std::vector<unsigned char> points = RenderOnly("shell", "markers");
    EXPECT_GT(Count(kBlue), 0);
    EXPECT_EQ(points, RenderOnly("markers", "shell"));
}

INSTANTIATE_TEST_SUITE_P(Symbols, RenderShellPointsTest, ::testing::ValuesIn(kMarkerCases),
                         [](const ::testing::TestParamInfo<MarkerCase> &info) {
                             std::string name;
                             for (const char *p = info.param.symbol; *p != '\0'; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : 'x';
                             }
                             return "symbol_" + std::to_string(info.index) + "_" + name;
                         });

// In perspective too, each of a shell's points (an odd count of them, some at or behind the eye's plane
// and so without an image, some nearly there and thrown far out) shows as a marker item there shows.
TEST_F(RenderSameImageTest, PointsOfAShellInPerspectiveShowAsMarkerItemsThereDo)
{
    SetCamera("perspective");
    HC_Open_Segment(kPicture);
    HC_Set_Marker_Symbol("*");
    HC_Set_Marker_Size(0.6);
    HC_Set_Color_By_Value("markers", "RGB", 0, 0, 1);
    HC_Close_Segment();
    MeshCase mesh = Grid("", 7, 0.9);
    const float depths[] = {10.0f, 10.5f, 9.9999f, 3.0f, -4.0f};
    for (std::size_t k = 0; k < 5; ++k) {
        mesh.points[3 * (7 * k + 3) + 2] = depths[k];
    }
    InsertShellPointsAndMarkers(mesh.points, mesh.faces.data(), static_cast<int>(mesh.faces.size()));
    const std::vector<unsigned char> points = RenderOnly("shell", "markers");
    EXPECT_GT(Count(kBlue), 40);
    EXPECT_EQ(points, RenderOnly("markers", "shell"));
}

// A face with a corner that has no image (at or behind the eye's plane) is left out; the others show as
// they do in a shell without that face and that point, whose points all have an image.
TEST_F(RenderSameImageTest, FacesWithACornerWithoutAnImageShowAsTheShellWithoutThemDoes)
{
    SetCamera("perspective");
    MeshCase mesh = Grid("", 9, 0.8);
    const std::size_t behind = 9 * 4 + 4;   // the middle point
    const int pointCount = static_cast<int>(mesh.points.size() / 3);
    std::vector<float> without = mesh.points;
    without[3 * behind + 2] = 0.0f;   // has an image, but no face of this shell uses it
    mesh.points[3 * behind + 2] = 10.5f;
    std::vector<int> kept;
    for (std::size_t at = 0; at < mesh.faces.size(); at += 4) {
        const bool uses = mesh.faces[at + 1] == static_cast<int>(behind) || mesh.faces[at + 2] == static_cast<int>(behind) ||
                          mesh.faces[at + 3] == static_cast<int>(behind);
        if (!uses) {
            kept.insert(kept.end(), mesh.faces.begin() + static_cast<std::ptrdiff_t>(at),
                        mesh.faces.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        }
    }
    ASSERT_LT(kept.size(), mesh.faces.size());
    const char *const scenes[] = {"all", "kept"};
    for (const char *scene : scenes) {
        // Faces only, below the segment RenderOnly shows and hides.
        HC_Open_Segment((std::string(kPicture) + "/" + scene).c_str());
        HC_Open_Segment("faces");
        HC_Set_Visibility("edges = off, vertices = off");
        HC_Set_Color_By_Value("faces", "RGB", 0.3, 0.6, 0.1);
        if (std::string(scene) == "all") {
            HC_Insert_Shell(pointCount, mesh.points.data(), static_cast<int>(mesh.faces.size()), mesh.faces.data());
        } else {
            HC_Insert_Shell(pointCount, without.data(), static_cast<int>(kept.size()), kept.data());
        }
        HC_Close_Segment();
        HC_Close_Segment();
    }
    const std::vector<unsigned char> all = RenderOnly("all", "kept");
    EXPECT_GT(Count(kWhite), 0);
    EXPECT_LT(Count(kWhite), kSize * kSize - 500);
    EXPECT_EQ(all, RenderOnly("kept", "all"));
}

// A shell's markers are stamped together only where every one of them lies wholly inside the window, as
// the box of its points tells: points just inside and just outside that margin, on each side, must show
// as marker items there show.
struct MarginCase {
    const char *name;
    double x;   // pixel position of the point near the margin
    double y;
};

void PrintTo(const MarginCase &c, std::ostream *out)
{
    *out << c.name;
}

// A "*" of size 1 is 7 pixels across and reaches 3 pixels from its centre; the window is 101 pixels.
const MarginCase kMarginCases[] = {
    {"left_outside", 2.3, 50}, {"left_inside", 2.6, 50},    {"right_inside", 97.3, 40}, {"right_outside", 97.7, 40},
    {"top_outside", 60, 2.3},  {"top_inside", 60, 2.6},     {"bottom_inside", 30, 97.3}, {"bottom_outside", 30, 97.7},
    {"all_well_inside", 50, 50},
};

class RenderMarkerMarginTest : public RenderSameImageTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(RenderMarkerMarginTest, PointsNearTheWindowEdgeShowAsMarkerItemsThereDo)
{
    const MarginCase &c = GetParam();
    HC_Open_Segment(kPicture);
    HC_Set_Marker_Symbol("*");
    HC_Set_Marker_Size(1.0);
    HC_Set_Color_By_Value("markers", "RGB", 0, 0, 1);
    HC_Close_Segment();
    // The point near the margin among points well inside, at world (pixel - 50) / 50.
    const double pixels[][2] = {{c.x, c.y}, {40.2, 45.7}, {61.5, 58.5}, {50.0, 30.3}};
    std::vector<float> points;
    for (const auto &p : pixels) {
        points.insert(points.end(), {static_cast<float>((p[0] - 50) / 50), static_cast<float>((50 - p[1]) / 50), 0.0f});
    }
    const int faces[] = {3, 0, 1, 2, 3, 0, 2, 3};
    InsertShellPointsAndMarkers(points, faces, 8);
    const std::vector<unsigned char> shell = RenderOnly("shell", "markers");
    EXPECT_GT(Count(kBlue), 4 * 20);
    EXPECT_EQ(shell, RenderOnly("markers", "shell"));
}

INSTANTIATE_TEST_SUITE_P(Points, RenderMarkerMarginTest, ::testing::ValuesIn(kMarginCases),
                         [](const ::testing::TestParamInfo<MarginCase> &info) { return std::string(info.param.name); });

// Many points make the renderer hand its kept drawing to other threads while it goes on walking; the
// image must be the one a scene of few points gives.
TEST_F(RenderSameImageTest, ShellsWithManyPointsGiveTheImageOfShellsWithFew)
{
    // Points no face uses, far outside the window: drawn nowhere, but carried along with each shell.
    constexpr int kUnused = 40000;
    const char *const scenes[] = {"few", "many"};
    for (const char *scene : scenes) {
        HC_Open_Segment((std::string(kPicture) + "/" + scene).c_str());
        HC_Set_Visibility("vertices = off");
        for (int k = 0; k < 6; ++k) {
            HC_Open_Segment(std::to_string(k).c_str());
            HC_Set_Color_By_Value("faces", "RGB", 0.1 * k, 0.5, 1 - 0.1 * k);
            HC_Set_Color_By_Value("edges", "RGB", 1, 0.1 * k, 0);
            const float x = -0.8f + 0.23f * static_cast<float>(k);
            std::vector<float> points = {x, -0.5f, 0.01f * k, x + 0.4f, -0.4f, 0, x + 0.35f, 0.5f, 0, x - 0.05f, 0.45f, 0.2f};
            if (std::string(scene) == "many") {
                for (int i = 0; i < kUnused; ++i) {
                    points.insert(points.end(), {50.0f, 50.0f + 0.001f * static_cast<float>(i), 0.0f});
                }
            }
            const int faces[] = {3, 0, 1, 2, 3, 0, 2, 3};
            HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(), 8, faces);
            HC_Close_Segment();
        }
        HC_Close_Segment();
    }
    const std::vector<unsigned char> few = RenderOnly("few", "many");
    EXPECT_GT(Count(kWhite), 0);
    EXPECT_LT(Count(kWhite), kSize * kSize * 2 / 3);
    EXPECT_EQ(few, RenderOnly("many", "few"));
}

} // namespace
