// The image a render draws into: one RGB colour and one depth per pixel, pixel (0, 0) at the top left.
// Depth is window z (nearer is smaller); a pixel nothing has drawn keeps an infinite depth.
#pragma once

#include "core/AttributeTypes.h"
#include "graphicsdb/viewing/ViewingExport.h"

#include <cstddef>
#include <memory>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define GRAPHICSDB_RENDER_SSE2 1
#endif

namespace graphicsdb {

// How one drawing call writes a pixel: tested against the depth with a bias towards the viewer (lines
// over the faces they lie on), and either replacing the colour and depth or, for geometry that lets
// light through, blending over what is there without writing depth.
struct Paint {
    float depthBias = 0.0f;
    bool blend = false;
    Rgb transmission;
};

// One pixel: its colour and its depth side by side, so that a depth test and the write it allows touch
// one 16-byte slot.
struct alignas(16) Texel {
    float r;
    float g;
    float b;
    float depth;
};

class GRAPHICSDB_VIEWING_API RenderTarget {
public:
    RenderTarget(int width, int height, const Rgb &background);
    // Pixels not set until clear() has set them all.
    RenderTarget(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Texels from one row to the next: a row of a power-of-two width is padded by one cache line, so that
    // the rows a small primitive covers fall into different sets of the processor's caches rather than
    // all into the same few.
    std::size_t stride() const { return stride_; }
    // The index of pixel (x, y) among the texels.
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x);
    }

    // Draws one pixel if it lies inside and is not behind what is there; x and y must be in range.
    void plot(int x, int y, float z, const Rgb &color, const Paint &paint)
    {
        const std::size_t i = index(x, y);
        if (paint.blend) {
            blendAt(i, z, paint.depthBias, color, paint.transmission);
        } else {
            replaceAt(i, z, paint.depthBias, color);
        }
    }
    // Same, with a bounds check.
    void plotClipped(int x, int y, float z, const Rgb &color, const Paint &paint)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            plot(x, y, z, color, paint);
        }
    }

    // The pixel at index(x, y) takes the colour and depth z unless z - bias lies behind its depth.
    // Written without a branch on the test where the processor allows: which way it goes is no more
    // predictable than the scene.
    void replaceAt(std::size_t i, float z, float bias, const Rgb &color)
    {
        Texel &t = texels_[i];
#ifdef GRAPHICSDB_RENDER_SSE2
        const __m128 old = _mm_load_ps(&t.r);
        const __m128 depth = depthLanes(old);
        // Not a number compares false, and keeps the pixel as the scalar test does.
        const __m128 keep = _mm_cmple_ps(_mm_set1_ps(z - bias), depth);
        const __m128 wanted = _mm_set_ps(z, color.b, color.g, color.r);
        _mm_store_ps(&t.r, _mm_or_ps(_mm_and_ps(keep, wanted), _mm_andnot_ps(keep, old)));
#else
        if (z - bias <= t.depth) {
            t = Texel{color.r, color.g, color.b, z};
        }
#endif
    }
#ifdef GRAPHICSDB_RENDER_SSE2
    // replaceAt with the texel it may write made up already: red, green, blue and depth z in its lanes;
    // bias holds the bias in every lane.
    void replaceTexel(std::size_t i, __m128 wanted, __m128 bias) { replaceTexel(texels_[i], wanted, bias); }
    // The same for a texel of texels().
    static void replaceTexel(Texel &t, __m128 wanted, __m128 bias)
    {
        replaceTested(t, wanted, _mm_sub_ps(_mm_shuffle_ps(wanted, wanted, _MM_SHUFFLE(3, 3, 3, 3)), bias));
    }
    // The depth of a texel in every lane: by the integer shuffle, which leaves the texel in its register
    // for the blend after (the float one would take a copy first).
    static __m128 depthLanes(__m128 texel)
    {
        return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(texel), _MM_SHUFFLE(3, 3, 3, 3)));
    }
    // replaceTexel with z - bias in every lane of test already: writers that broadcast z to make up
    // their texel have it at hand, and save taking it out of the texel again.
    static void replaceTested(Texel &t, __m128 wanted, __m128 test)
    {
        const __m128 old = _mm_load_ps(&t.r);
        const __m128 keep = _mm_cmple_ps(test, depthLanes(old));
        _mm_store_ps(&t.r, _mm_or_ps(_mm_and_ps(keep, wanted), _mm_andnot_ps(keep, old)));
    }
    // replaceTested for the texel at `at` and the next one at once, where `inside` is set: first and second
    // are what they may take, lanes 0 and 1 of test their z - bias, lanes 0-1 and 2-3 of inside are all set
    // or all clear for each. A texel not inside takes its own value again.
    static void replacePair(Texel *at, __m128 first, __m128 second, __m128 test, __m128 inside)
    {
        const __m128 old0 = _mm_load_ps(&at[0].r);
        const __m128 old1 = _mm_load_ps(&at[1].r);
        const __m128 depths = _mm_shuffle_ps(old0, old1, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128 keep = _mm_and_ps(inside, _mm_cmple_ps(_mm_unpacklo_ps(test, test), depths));
        const __m128 keep0 = _mm_movelh_ps(keep, keep);
        const __m128 keep1 = _mm_movehl_ps(keep, keep);
        _mm_store_ps(&at[0].r, _mm_or_ps(_mm_and_ps(keep0, first), _mm_andnot_ps(keep0, old0)));
        _mm_store_ps(&at[1].r, _mm_or_ps(_mm_and_ps(keep1, second), _mm_andnot_ps(keep1, old1)));
    }
    // The texels row by row, for drawing loops that keep their address at hand: a vector store may alias
    // anything, so a loop through the members above reads it again after every pixel.
    Texel *texels() { return texels_.get(); }
#endif
    // The offset of pixel index i from another in bytes, as replaceStamp takes its offsets.
    static std::ptrdiff_t byteOffset(std::ptrdiff_t i) { return i * static_cast<std::ptrdiff_t>(sizeof(Texel)); }
    // replaceAt for the pixels offsets[k] bytes (byteOffset of their index) from pixel base, all with the
    // same depth and colour: a byte offset addresses its texel without scaling and adding base each time.
    void replaceStamp(std::size_t base, const std::ptrdiff_t *offsets, std::size_t count, float z, float bias,
                      const Rgb &color)
    {
        unsigned char *origin = reinterpret_cast<unsigned char *>(texels_.get() + base);
#ifdef GRAPHICSDB_RENDER_SSE2
        const __m128 test = _mm_set1_ps(z - bias);
        const __m128 wanted = _mm_set_ps(z, color.b, color.g, color.r);
        // Four at a time: a marker has some 25 pixels, and the loop's own steps were a fifth of its work.
        std::size_t k = 0;
        for (; k + 4 <= count; k += 4) {
            replaceTested(*reinterpret_cast<Texel *>(origin + offsets[k]), wanted, test);
            replaceTested(*reinterpret_cast<Texel *>(origin + offsets[k + 1]), wanted, test);
            replaceTested(*reinterpret_cast<Texel *>(origin + offsets[k + 2]), wanted, test);
            replaceTested(*reinterpret_cast<Texel *>(origin + offsets[k + 3]), wanted, test);
        }
        for (; k < count; ++k) {
            replaceTested(*reinterpret_cast<Texel *>(origin + offsets[k]), wanted, test);
        }
#else
        const float test = z - bias;
        for (std::size_t k = 0; k < count; ++k) {
            Texel &t = *reinterpret_cast<Texel *>(origin + offsets[k]);
            if (test <= t.depth) {
                t = Texel{color.r, color.g, color.b, z};
            }
        }
#endif
    }
    // The pixel at index i is blended with the colour by the transmission unless z - bias lies behind its
    // depth, which it keeps.
    void blendAt(std::size_t i, float z, float bias, const Rgb &color, const Rgb &transmission)
    {
        Texel &c = texels_[i];
        if (!(z - bias <= c.depth)) {
            return;
        }
        const Rgb &t = transmission;
        c.r = color.r * (1.0f - t.r) + c.r * t.r;
        c.g = color.g * (1.0f - t.g) + c.g * t.g;
        c.b = color.b * (1.0f - t.b) + c.b * t.b;
    }

    // The rows first .. last take the background and an infinite depth.
    void clear(int first, int last, const Rgb &background);

    Rgb color(int x, int y) const;
    float depth(int x, int y) const;
    // Four bytes per pixel, row by row from the top: red, green, blue, alpha (always 255).
    void writeRgba(unsigned char *out) const;
    // Same, for the rows first .. last only.
    void writeRgba(unsigned char *out, int first, int last) const;

private:
    // The bytes of `count` pixels from texel `start` on.
    void writeRow(unsigned char *out, std::size_t start, std::size_t count) const;

    int width_;
    int height_;
    std::size_t stride_;
    std::unique_ptr<Texel[]> texels_;
};

} // namespace graphicsdb
