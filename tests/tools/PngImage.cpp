/*
 * Decodes a PNG with libpng into one packed RGB byte buffer and answers questions about exact
 * pixel colours. Find scans the image through Pixel, and Count is the number of pixels Find
 * returns. On an image that was never loaded both find nothing, whereas Pixel needs a successful
 * Load first.
 */
#include "PngImage.h"

#include <png.h>

#include <cstring>

namespace KavloHoops {
namespace Testing {

bool PngImage::Load(const std::string& path)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    rgb_.assign(PNG_IMAGE_SIZE(image), 0);
    // The row stride of 0 asks for rows without padding, which Pixel's offset relies on.
    if (!png_image_finish_read(&image, nullptr, rgb_.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    return true;
}

Rgb8 PngImage::Pixel(int x, int y) const
{
    // x and y must lie inside the image. At width 320, pixel (5, 2) starts at byte 3 * (2 * 320 +
    // 5) = 1935.
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x));
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
}

int PngImage::Count(const Rgb8& color) const
{
    return static_cast<int>(Find(color).size());
}

std::vector<std::array<int, 2>> PngImage::Find(const Rgb8& color) const
{
    std::vector<std::array<int, 2>> found;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (Pixel(x, y) == color) {
                found.push_back({x, y});
            }
        }
    }
    return found;
}

} // namespace Testing
} // namespace KavloHoops
