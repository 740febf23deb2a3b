#pragma once

#include "PngImage.h"
#include "ViewerProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {

// Each test gets a fresh folder to run the viewer in; the test is skipped when the viewer was not built.
class ViewerFixture : public ::testing::Test {
public:
    // The viewer's background and colours, as 8-bit values.
    static constexpr Rgb8 kBackground{230, 235, 242};
    static constexpr Rgb8 kHighlight{255, 204, 0};
    static constexpr Rgb8 kEdge{30, 30, 40};
    static constexpr Rgb8 kPlate{70, 110, 160};
    static constexpr Rgb8 kWhite{255, 255, 255};

protected:
    void SetUp() override;
    void TearDown() override;

    const std::string& Folder() const { return folder_; }
    std::string InFolder(const std::string& name) const { return folder_ + "/" + name; }
    // Runs the viewer writing out.png (and the given arguments); the image is read back into Image().
    ViewerRun Render(std::vector<std::string> arguments);
    const PngImage& Image() const { return image_; }
    // The files in the folder, sorted.
    std::vector<std::string> Files() const;
    // A pixel of exactly this colour near the middle of where it shows, or (-1, -1).
    std::array<int, 2> MiddleOf(const Rgb8& color) const;

private:
    std::string folder_;
    PngImage image_;
};

} // namespace Testing
} // namespace KavloHoops
