// The image a render draws into: one RGB colour and one depth per pixel, pixel (0, 0) at the top left.
// Depth is window z (nearer is smaller); a pixel nothing has drawn keeps an infinite depth.
#pragma once

#include "core/AttributeTypes.h"
#include "graphicsdb/viewing/ViewingExport.h"

#include <vector>

namespace graphicsdb {

// How one drawing call writes a pixel: tested against the depth with a bias towards the viewer (lines
// over the faces they lie on), and either replacing the colour and depth or, for geometry that lets
// light through, blending over what is there without writing depth.
struct Paint {
    float depthBias = 0.0f;
    bool blend = false;
    Rgb transmission;
};

class GRAPHICSDB_VIEWING_API RenderTarget {
public:
    RenderTarget(int width, int height, const Rgb &background);

    int width() const { return width_; }
    int height() const { return height_; }

    // Draws one pixel if it lies inside and is not behind what is there; x and y must be in range.
    void plot(int x, int y, float z, const Rgb &color, const Paint &paint)
    {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
        if (!(z - paint.depthBias <= depth_[i])) {
            return;
        }
        float *c = &color_[3 * i];
        if (paint.blend) {
            const Rgb &t = paint.transmission;
            c[0] = color.r * (1.0f - t.r) + c[0] * t.r;
            c[1] = color.g * (1.0f - t.g) + c[1] * t.g;
            c[2] = color.b * (1.0f - t.b) + c[2] * t.b;
            return;
        }
        c[0] = color.r;
        c[1] = color.g;
        c[2] = color.b;
        depth_[i] = z;
    }
    // Same, with a bounds check.
    void plotClipped(int x, int y, float z, const Rgb &color, const Paint &paint)
    {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            plot(x, y, z, color, paint);
        }
    }

    Rgb color(int x, int y) const;
    float depth(int x, int y) const;
    // Four bytes per pixel, row by row from the top: red, green, blue, alpha (always 255).
    void writeRgba(unsigned char *out) const;

private:
    int width_;
    int height_;
    std::vector<float> color_;
    std::vector<float> depth_;
};

} // namespace graphicsdb
