// Pictures whose width is a power of two, whose rows the renderer pads in memory, show what pictures
// of other widths show: faces, edges and markers land on the same pixels.
#include "GraphicsDbFixture.h"
#include "graphicsdb/embedding.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr const char *kPicture = "?Picture";
constexpr int kHeight = 41;

// The scene at `width` pixels across, ten pixels to the unit, world x = 0 at pixel (width - 1) / 2:
// pictures two pixels apart in width show it one pixel apart.
std::vector<unsigned char> Picture(int width)
{
    GraphicsDb_Reset();
    LookDownZ(kPicture, width, kHeight, (width - 1) / 10.0, (kHeight - 1) / 10.0);
    HC_Open_Segment(kPicture);
    HC_Set_Visibility("lights = off");
    HC_Set_Color_By_Value("faces", "RGB", 0.9, 0.3, 0.1);
    HC_Set_Color_By_Value("edges", "RGB", 0.1, 0.2, 0.9);
    HC_Set_Color_By_Value("markers", "RGB", 0.1, 0.7, 0.2);
    // A fan of triangles around a centre, corners between pixel centres, some of them near the
    // picture's left and right edges.
    std::vector<float> points{0.0f, 0.0f, 0.0f};
    std::vector<int> faces;
    const float xs[] = {-3.125f, -2.375f, -1.125f, 0.375f, 1.625f, 2.875f, 3.125f};
    const float ys[] = {1.625f, -1.375f, 1.875f, -1.625f, 1.375f, -1.875f, 0.625f};
    for (int k = 0; k < 7; ++k) {
        points.insert(points.end(), {xs[k], ys[k], 0.1f * static_cast<float>(k)});
        if (k > 0) {
            faces.insert(faces.end(), {3, 0, k, k + 1});
        }
    }
    HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(), static_cast<int>(faces.size()), faces.data());
    HC_Close_Segment();
    std::vector<unsigned char> image(4 * static_cast<std::size_t>(width) * kHeight);
    EXPECT_EQ(GraphicsDb_Render(kPicture, nullptr, image.data(), width, kHeight), 1);
    return image;
}

TEST(RenderRowsTest, PowerOfTwoWidthsShowWhatOtherWidthsShow)
{
    for (int width : {64, 128}) {
        const std::vector<unsigned char> padded = Picture(width);
        const std::vector<unsigned char> wider = Picture(width + 2);
        int differing = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t at = 4 * (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x));
                const std::size_t there = 4 * (static_cast<std::size_t>(y) * (width + 2) + static_cast<std::size_t>(x + 1));
                for (int channel = 0; channel < 4; ++channel) {
                    if (padded[at + channel] != wider[there + channel] && differing++ < 5) {
                        ADD_FAILURE() << "width " << width << ": pixel (" << x << ", " << y << ") channel " << channel
                                      << " is " << int{padded[at + channel]} << ", and "
                                      << int{wider[there + channel]} << " at width " << width + 2;
                    }
                }
            }
        }
        // The scene shows.
        int drawn = 0;
        for (std::size_t i = 0; i < padded.size(); i += 4) {
            drawn += padded[i] != 255 || padded[i + 1] != 255 || padded[i + 2] != 255 ? 1 : 0;
        }
        EXPECT_GT(drawn, 200) << "width " << width;
    }
}

} // namespace
