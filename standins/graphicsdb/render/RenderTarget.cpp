/*
 * Holds the frame as float texels and turns them into 8-bit RGBA at the end. Rows lie stride_
 * texels apart in memory, which can be more than the image width, while the output rows are packed
 * without gaps. Clearing and writing work on inclusive row ranges, so threads can each take a band
 * without touching another's texels or bytes. The two-argument constructor leaves the texels
 * uninitialised, so clear() must cover all rows before anything is drawn or read.
 */
#include "graphicsdb/render/RenderTarget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphicsdb {
namespace {

unsigned char toByte(float value)
{
    // With 0.0f as its first argument std::max returns it when value is NaN, so NaN becomes byte
    // 0.
    const float clamped = std::min(1.0f, std::max(0.0f, value));
    // Adding a half before truncating rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0
    // gives 255.5, cut to 255.
    return static_cast<unsigned char>(clamped * 255.0f + 0.5f);
}

// Texels a row is padded by: one cache line.
constexpr std::size_t kRowPadding = 64 / sizeof(Texel);

// With 16-byte texels the padding is 4: width 1024 gives stride 1028, 1000 stays 1000, and 2 stays
// 2 because it is below the padding.
std::size_t rowStride(int width)
{
    const std::size_t w = static_cast<std::size_t>(width);
    // Rows of a power-of-two width (a common image size) would all start at the same cache set.
    return w >= kRowPadding && (w & (w - 1)) == 0 ? w + kRowPadding : w;
}

} // namespace

RenderTarget::RenderTarget(int width, int height)
    : width_(width), height_(height), stride_(rowStride(width)),
      texels_(new Texel[stride_ * static_cast<std::size_t>(height)])
{
}

RenderTarget::RenderTarget(int width, int height, const Rgb &background) : RenderTarget(width, height)
{
    clear(0, height - 1, background);
}

void RenderTarget::clear(int first, int last, const Rgb &background)
{
    const Texel paper{background.r, background.g, background.b, std::numeric_limits<float>::infinity()};
    // The padding too, so that every texel holds a value.
    const std::size_t end = static_cast<std::size_t>(last + 1) * stride_;
    for (std::size_t i = static_cast<std::size_t>(first) * stride_; i < end; ++i) {
        texels_[i] = paper;
    }
}

Rgb RenderTarget::color(int x, int y) const
{
    const Texel &t = texels_[index(x, y)];
    return Rgb{t.r, t.g, t.b};
}

float RenderTarget::depth(int x, int y) const
{
    return texels_[index(x, y)].depth;
}

void RenderTarget::writeRgba(unsigned char *out) const
{
    writeRgba(out, 0, height_ - 1);
}

void RenderTarget::writeRgba(unsigned char *out, int first, int last) const
{
    const std::size_t width = static_cast<std::size_t>(width_);
    for (int y = first; y <= last; ++y) {
        // out is the start of the whole image even when only a band is written; its rows advance
        // by width, the texels by stride_.
        writeRow(out + 4 * width * static_cast<std::size_t>(y), index(0, y), width);
    }
}

void RenderTarget::writeRow(unsigned char *out, std::size_t start, std::size_t count) const
{
    const Texel *texels = texels_.get() + start;
    std::size_t i = 0;
    const std::size_t end = count;
#ifdef GRAPHICSDB_RENDER_SSE2
    // Four pixels at a time, by the same clamps, products, sums and truncation as toByte().
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    // Clears the depth lane before alpha is put there. An infinite depth converts to 0x80000000,
    // which would stay negative after the OR with 255 and pack to alpha 0.
    const __m128i colour = _mm_set_epi32(0, -1, -1, -1);
    const __m128i opaque = _mm_set_epi32(255, 0, 0, 0);
    const auto bytes = [&](std::size_t at) {
        const __m128 v = _mm_load_ps(&texels[at].r);
        // _mm_max_ps returns its second operand when either is NaN, so zero must come second to
        // match toByte().
        const __m128 clamped = _mm_min_ps(_mm_max_ps(v, zero), one);
        const __m128i whole = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, scale), half));
        return _mm_or_si128(_mm_and_si128(whole, colour), opaque);
    };
    for (; i + 4 <= end; i += 4) {
        const __m128i low = _mm_packs_epi32(bytes(i), bytes(i + 1));
        const __m128i high = _mm_packs_epi32(bytes(i + 2), bytes(i + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4 * i), _mm_packus_epi16(low, high));
    }
#endif
    for (; i < end; ++i) {
        const Texel &t = texels[i];
        out[4 * i] = toByte(t.r);
        out[4 * i + 1] = toByte(t.g);
        out[4 * i + 2] = toByte(t.b);
        out[4 * i + 3] = 255;
    }
}

} // namespace graphicsdb
