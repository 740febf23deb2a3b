#include "graphicsdb/render/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphicsdb {
namespace {

unsigned char toByte(float value)
{
    const float clamped = std::min(1.0f, std::max(0.0f, value));
    return static_cast<unsigned char>(clamped * 255.0f + 0.5f);
}

} // namespace

RenderTarget::RenderTarget(int width, int height, const Rgb &background)
    : width_(width), height_(height),
      color_(3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height)),
      depth_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), std::numeric_limits<float>::infinity())
{
    for (std::size_t i = 0; i < color_.size(); i += 3) {
        color_[i] = background.r;
        color_[i + 1] = background.g;
        color_[i + 2] = background.b;
    }
}

Rgb RenderTarget::color(int x, int y) const
{
    const float *c = &color_[3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x))];
    return Rgb{c[0], c[1], c[2]};
}

float RenderTarget::depth(int x, int y) const
{
    return depth_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void RenderTarget::writeRgba(unsigned char *out) const
{
    const std::size_t pixels = depth_.size();
    for (std::size_t i = 0; i < pixels; ++i) {
        out[4 * i] = toByte(color_[3 * i]);
        out[4 * i + 1] = toByte(color_[3 * i + 1]);
        out[4 * i + 2] = toByte(color_[3 * i + 2]);
        out[4 * i + 3] = 255;
    }
}

} // namespace graphicsdb
