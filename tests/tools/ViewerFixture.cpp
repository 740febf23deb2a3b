/*
 * Gives a test its own temporary folder, runs the viewer there and reads the written picture back
 * for colour checks. SetUp must have made the folder before Render or Files is called, and
 * TearDown removes it with whatever the runs left. Each Render replaces the stored image, which
 * MiddleOf then searches.
 */
#include "ViewerFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace KavloHoops {
namespace Testing {

void ViewerFixture::SetUp()
{
    if (!ViewerAvailable()) {
        GTEST_SKIP() << "kavlo-view is not built here (it needs the Open Asset Import Library and libpng)";
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "kavlo-view-test.XXXXXX").string();
    // mkdtemp fills in the unique name in place. folder_ is set only after it succeeds, so
    // TearDown has nothing to remove after a skip or a failure.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
}

void ViewerFixture::TearDown()
{
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

ViewerRun ViewerFixture::Render(std::vector<std::string> arguments)
{
    arguments.insert(arguments.end(), {"--out", "out.png"});
    const ViewerRun run = RunViewer(arguments, folder_);
    // Start from an empty image, so that a failed run does not leave the previous picture to be
    // tested.
    image_ = PngImage();
    if (run.exitCode == 0) {
        EXPECT_TRUE(image_.Load(InFolder("out.png"))) << run.err;
    }
    return run;
}

std::vector<std::string> ViewerFixture::Files() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::array<int, 2> ViewerFixture::MiddleOf(const Rgb8& color) const
{
    const std::vector<std::array<int, 2>> found = image_.Find(color);
    if (found.empty()) {
        return {-1, -1};
    }
    long long sx = 0;
    long long sy = 0;
    for (const auto& p : found) {
        sx += p[0];
        sy += p[1];
    }
    // The centroid itself may miss the colour: (0, 0) and (4, 0) average to (2, 0). Both are
    // equally near, and min_element then returns the first, (0, 0).
    const long long cx = sx / static_cast<long long>(found.size());
    const long long cy = sy / static_cast<long long>(found.size());
    // The found pixel nearest the centroid, so that it surely has the colour.
    return *std::min_element(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        return (a[0] - cx) * (a[0] - cx) + (a[1] - cy) * (a[1] - cy) < (b[0] - cx) * (b[0] - cx) + (b[1] - cy) * (b[1] - cy);
    });
}

} // namespace Testing
} // namespace KavloHoops
