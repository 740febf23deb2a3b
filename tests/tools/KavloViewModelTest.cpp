// kavlo-view end to end on real models from a Debian package (assimp-testmodels); skipped with a
// message where the package is not installed.
#include "ViewerFixture.h"

#include <cstdlib>
#include <unistd.h>

namespace KavloHoops {
namespace Testing {
namespace {

constexpr const char* kBox = "/usr/share/assimp/models/glTF2/BoxTextured-glTF-Binary/BoxTextured.glb";
constexpr const char* kDuck = "/usr/share/assimp/models/Collada/duck.dae";
constexpr const char* kEngine = "/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";

// Pixels whose colour is the highlight colour (255, 204, 0) at some brightness.
int HighlightHued(const PngImage& image)
{
    int n = 0;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb8 p = image.Pixel(x, y);
            n += p[0] > 60 && p[2] * 10 < p[0] && std::abs(p[0] * 204 - p[1] * 255) <= 2 * 255 ? 1 : 0;
        }
    }
    return n;
}

class KavloViewModelTest : public ViewerFixture {
protected:
    void RequireModel(const char* path)
    {
        if (access(path, R_OK) != 0) {
            GTEST_SKIP() << path << " is missing: install the package assimp-testmodels";
        }
    }
};

TEST_F(KavloViewModelTest, TheBoxFillsTheMiddleAndAPickThereHighlightsItsFaces)
{
    RequireModel(kBox);
    const ViewerRun run = Render({kBox, "--view", "front", "--size", "200x150"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("12 triangles"), std::string::npos) << run.out;
    // Its material is white; its front side faces the camera.
    EXPECT_EQ(Image().Pixel(100, 75), kWhite);
    EXPECT_EQ(Image().Pixel(2, 2), kBackground);

    const ViewerRun picked = Render({kBox, "--view", "front", "--size", "200x150", "--pick", "100,75"});
    ASSERT_EQ(picked.exitCode, 0) << picked.err;
    EXPECT_NE(picked.out.find("type 10002 (faces)"), std::string::npos) << picked.out;
    // The box spans -0.5 .. 0.5: the point picked in the middle of its front lies on z = 0.5.
    EXPECT_NE(picked.out.find(" 0.5\n"), std::string::npos) << picked.out;
    EXPECT_EQ(Image().Pixel(100, 75), kHighlight);
    EXPECT_EQ(Image().Count(kWhite), 0);
    EXPECT_EQ(Image().Pixel(2, 2), kBackground);

    const ViewerRun hidden = Render({kBox, "--view", "front", "--size", "200x150", "--hide", "100,75"});
    ASSERT_EQ(hidden.exitCode, 0) << hidden.err;
    EXPECT_EQ(Image().Pixel(100, 75), kBackground);
}

TEST_F(KavloViewModelTest, TheDuckIsDrawnAndPickedWhereItShows)
{
    RequireModel(kDuck);
    const ViewerRun run = Render({kDuck, "--size", "240x180", "--report", "duck.xml"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("4212 triangles"), std::string::npos) << run.out;
    const PngImage before = Image();
    const int background = Image().Count(kBackground);
    EXPECT_GT(background, 240 * 180 / 4);
    EXPECT_LT(background, 240 * 180);
    const ViewerRun picked = Render({kDuck, "--size", "240x180", "--pick", "120,110"});
    ASSERT_EQ(picked.exitCode, 0) << picked.err;
    EXPECT_NE(picked.out.find("render id (1, 2, "), std::string::npos) << picked.out;
    EXPECT_NE(picked.out.find("type 10002 (faces)"), std::string::npos) << picked.out;
    // Lit faces show the highlight colour's hue, darker where they turn away from the light.
    EXPECT_EQ(HighlightHued(before), 0);
    EXPECT_GT(HighlightHued(Image()), 1000);
}

TEST_F(KavloViewModelTest, ANodeHierarchyPlacesEveryInstanceOfItsMeshes)
{
    RequireModel(kEngine);
    const ViewerRun run = Render({kEngine, "--size", "160x120"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // 83 nodes place shared meshes: 121,496 triangles once every instance is counted.
    EXPECT_NE(run.out.find("121496 triangles"), std::string::npos) << run.out;
    EXPECT_EQ(Image().Pixel(0, 0), kBackground);
    EXPECT_LT(Image().Count(kBackground), 160 * 120 * 9 / 10);
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
