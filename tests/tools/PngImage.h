#pragma once

#include <array>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {

using Rgb8 = std::array<int, 3>;

// An 8-bit RGB PNG read back for pixel facts.
class PngImage {
public:
    // False when the file is missing or is not such a PNG.
    bool Load(const std::string& path);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb8 Pixel(int x, int y) const;
    int Count(const Rgb8& color) const;
    // Every pixel of exactly this colour, row by row.
    std::vector<std::array<int, 2>> Find(const Rgb8& color) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> rgb_;
};

} // namespace Testing
} // namespace KavloHoops
