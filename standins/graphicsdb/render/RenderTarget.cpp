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
      texels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              Texel{background.r, background.g, background.b, std::numeric_limits<float>::infinity()})
{
}

Rgb RenderTarget::color(int x, int y) const
{
    const Texel &t = texels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    return Rgb{t.r, t.g, t.b};
}

float RenderTarget::depth(int x, int y) const
{
    return texels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)].depth;
}

void RenderTarget::writeRgba(unsigned char *out) const
{
    const std::size_t pixels = texels_.size();
    for (std::size_t i = 0; i < pixels; ++i) {
        const Texel &t = texels_[i];
        out[4 * i] = toByte(t.r);
        out[4 * i + 1] = toByte(t.g);
        out[4 * i + 2] = toByte(t.b);
        out[4 * i + 3] = 255;
    }
}

} // namespace graphicsdb
