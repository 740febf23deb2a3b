// Scan conversion into a render target, sampling every pixel at its integer position in "local pixels"
// (the position picking converts that pixel to): filled triangles with interpolated depth and colour,
// filled polygons by the even-odd rule, thick patterned lines, and square and round stamps.
#pragma once

#include "graphicsdb/render/DrawList.h"
#include "graphicsdb/render/LineDash.h"
#include "graphicsdb/render/RenderTarget.h"
#include "graphicsdb/render/ScreenVertex.h"
#include "graphicsdb/viewing/ViewingExport.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace graphicsdb {

class RenderWorkers;

// Pairs of point indices (from, to), worked out when first asked for, by whichever thread asks first.
class LinePairs {
public:
    virtual ~LinePairs() = default;
    // Safe to call from several threads at once; the pairs stay as they are from then on.
    virtual const std::uint32_t *pairs(std::size_t &count) const = 0;
};

// Rows first .. last of the target (inclusive): the part of the image one drawing pass writes.
struct RowBand {
    int first = 0;
    int last = -1;
};

class GRAPHICSDB_VIEWING_API Rasterizer {
public:
    // Lines and stamps never grow beyond this, so that all they cover lies within the reach of a pick
    // at any of their pixels.
    static constexpr int kMaxLinePixels = 8;

    explicit Rasterizer(RenderTarget &target) : target_(target) {}
    ~Rasterizer();
    Rasterizer(const Rasterizer &) = delete;
    Rasterizer &operator=(const Rasterizer &) = delete;

    int width() const { return target_.width(); }
    int height() const { return target_.height(); }
    // Kept calls are drawn first: what reads or writes the target directly comes after them.
    RenderTarget &target()
    {
        flush();
        return target_;
    }

    // From now on the shell calls below (triangles, thinLines, stamps) are kept in a list and replayed in
    // row bands: by the workers while the caller goes on once the list fills up, and by all threads before
    // any other call and at flush(). Null draws them at once again. The caller keeps the workers alive
    // until it has flushed, and draws nothing on the target meanwhile.
    void keepIn(RenderWorkers *workers);
    void flush();
    // Whether shell calls are kept (keepIn).
    bool keeping() const { return list_ != nullptr; }
    // The points the next kept calls read differ from those of the last one, even at the same address;
    // those at `points` have these bounds (PointBounds::of), which a kept call reading them takes.
    void pointsChanged(const ScreenVertex *points, const PointBounds &bounds)
    {
        reused_ = nullptr;
        announced_ = points;
        announcedBounds_ = bounds;
    }

    // Pixels whose position lies inside or on the triangle; a triangle without area draws nothing.
    void triangle(const ScreenVertex &a, const ScreenVertex &b, const ScreenVertex &c, const Paint &paint);
    // triangle() for each of `triangleCount` corner triples (three point indices each) whose corners all
    // have an image (valid[i] != 0), in order.
    void triangles(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount,
                   const std::uint32_t *corners, std::size_t triangleCount, const Paint &paint);
    // triangles() of points whose colours the shading gives, worked out by the threads that replay the
    // list; only while keeping(). What the shading reads must live until the next flush().
    void shadedTriangles(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount,
                         const std::uint32_t *corners, std::size_t triangleCount, const PointShading &shading,
                         const Paint &paint);
    // Pixels inside the closed outline by the even-odd rule, in one colour, depth from the outline's plane.
    void polygon(const ScreenVertex *points, int count, const Rgb &color, const Paint &paint);
    // A line `weight` pixels wide (1 .. kMaxLinePixels); `distance` is how far along its polyline the
    // line starts, and comes back advanced by the line's length.
    void line(const ScreenVertex &a, const ScreenVertex &b, int weight, const LineDash &dash, double &distance,
              const Paint &paint);
    // One-pixel solid lines in one colour between pairs of points (first index, second index, ...),
    // pixel for pixel as line() draws each of them; pairs naming a point that has no image (valid[i] == 0)
    // are skipped. The pairs must live until the next flush().
    void thinLines(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount,
                   const LinePairs &pairs, const Rgb &color, const Paint &paint);
    // At every point with an image, the pixels (dx[k], dy[k]) around the pixel nearest it, each once, with
    // the point's depth and in colors[i] (or `color` where colors is null), drawn opaque; every pixel of
    // every such stamp must lie inside the target, and |dy[k]| <= reach.
    void stamps(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount, const Rgb *colors,
                const Rgb &color, const int *dx, const int *dy, std::size_t offsetCount, int reach,
                const Paint &paint);
    // A filled square of `size` pixels centred on the pixel nearest (x, y).
    void square(double x, double y, double z, int size, const Rgb &color, const Paint &paint);
    // A filled disc, or its outline only, of `size` pixels across centred on (x, y).
    void disc(double x, double y, double z, int size, bool filled, const Rgb &color, const Paint &paint);

private:
    bool clipLine(double &x0, double &y0, double &x1, double &y1, double &t0, double &t1, double margin) const;
    // The rows a call reading these points may write: those of the points, widened by what lines and
    // stamps reach around them.
    void keptRows(DrawCommand &command, const PointBounds &bounds) const;
    DrawCommand &keep(const ScreenVertex *points, const unsigned char *valid, std::size_t pointCount);
    // The stamp pixels (dx[k], dy[k]) of the command in the list, kept there if they are not yet.
    void keepOffsets(DrawCommand &command, const int *dx, const int *dy, std::size_t offsetCount);
    void replay(const DrawList &list, RowBand band);
    // The shaded calls of a list are coloured by tasks of kShadedCallsPerTask calls each.
    static int shadingTasks(const DrawList &list);
    void shade(DrawList &list, int task);
    // The tasks that replay a list: its shading tasks first, then one a band, which waits until the
    // shading is done.
    std::function<void(int)> replayJob(DrawList &list, int &count);
    // The band'th of the bands kept lists are replayed in.
    RowBand band(int index) const;
    int bandCount() const;
    // Hands the full list to the workers and goes on with the other one.
    void handOff();
    // Waits for the list the workers replay, if any.
    void finishHandedOff();
    RowBand allRows() const { return RowBand{0, target_.height() - 1}; }

    RenderTarget &target_;
    // The points of the last kept call, which a call with the same points shares instead of a copy.
    const ScreenVertex *reused_ = nullptr;
    std::size_t reusedCount_ = 0;
    std::size_t reusedAt_ = 0;
    int reusedRowFirst_ = 0;
    int reusedRowLast_ = 0;
    // The points pointsChanged() named last, and their bounds.
    const ScreenVertex *announced_ = nullptr;
    PointBounds announcedBounds_;
    DrawList lists_[2];
    DrawList *list_ = nullptr;      // the list calls are kept in, if any
    DrawList *handedOff_ = nullptr; // the list the workers replay, if any
    std::function<void(int)> handedOffTask_;
    std::atomic<int> shadedTasks_{0};   // shading tasks of the job last started that are done
    RenderWorkers *workers_ = nullptr;
    // The pixels of the stamp drawn at once last, as given and as drawn (sorted by row), kept for the next.
    std::vector<int> stampDx_;
    std::vector<int> stampDy_;
    std::vector<std::ptrdiff_t> stampOffsets_;
    std::vector<std::uint32_t> stampRowStarts_;
    int stampLowest_ = 0;
    int stampHighest_ = -1;
    std::vector<std::uint32_t> stampFill_;   // room for sorting stamp pixels
};

} // namespace graphicsdb
