// Scan conversion into a render target, sampling every pixel at its integer position in "local pixels"
// (the position picking converts that pixel to): filled triangles with interpolated depth and colour,
// filled polygons by the even-odd rule, thick patterned lines, and square and round stamps.
#pragma once

#include "graphicsdb/render/LineDash.h"
#include "graphicsdb/render/RenderTarget.h"
#include "graphicsdb/render/ScreenVertex.h"
#include "graphicsdb/viewing/ViewingExport.h"

#include <cstddef>
#include <cstdint>

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API Rasterizer {
public:
    // Lines and stamps never grow beyond this, so that all they cover lies within the reach of a pick
    // at any of their pixels.
    static constexpr int kMaxLinePixels = 8;

    explicit Rasterizer(RenderTarget &target) : target_(target) {}

    RenderTarget &target() { return target_; }

    // Pixels whose position lies inside or on the triangle; a triangle without area draws nothing.
    void triangle(const ScreenVertex &a, const ScreenVertex &b, const ScreenVertex &c, const Paint &paint);
    // Pixels inside the closed outline by the even-odd rule, in one colour, depth from the outline's plane.
    void polygon(const ScreenVertex *points, int count, const Rgb &color, const Paint &paint);
    // A line `weight` pixels wide (1 .. kMaxLinePixels); `distance` is how far along its polyline the
    // line starts, and comes back advanced by the line's length.
    void line(const ScreenVertex &a, const ScreenVertex &b, int weight, const LineDash &dash, double &distance,
              const Paint &paint);
    // One-pixel solid lines in one colour between pairs of points (first index, second index, ...),
    // pixel for pixel as line() draws each of them; pairs naming a point that has no image (valid[i] == 0)
    // are skipped.
    void thinLines(const ScreenVertex *points, const unsigned char *valid, const std::uint32_t *pairs,
                   std::size_t pairCount, const Rgb &color, const Paint &paint);
    // A filled square of `size` pixels centred on the pixel nearest (x, y).
    void square(double x, double y, double z, int size, const Rgb &color, const Paint &paint);
    // A filled disc, or its outline only, of `size` pixels across centred on (x, y).
    void disc(double x, double y, double z, int size, bool filled, const Rgb &color, const Paint &paint);

private:
    bool clipLine(double &x0, double &y0, double &x1, double &y1, double &t0, double &t1, double margin) const;

    RenderTarget &target_;
};

} // namespace graphicsdb
