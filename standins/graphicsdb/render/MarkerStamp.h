// Markers: a symbol of the marker size drawn around the marker's pixel. The symbol text is the
// segment's marker symbol; one that is not known is drawn as the default asterisk.
#pragma once

#include "graphicsdb/render/Rasterizer.h"

#include <array>
#include <cstddef>
#include <string>

namespace graphicsdb {

class MarkerStamp {
public:
    // Pixels across for one unit of marker size.
    static constexpr double kPixelsPerUnit = 7.0;

    MarkerStamp(const std::string &symbol, double markerSize);

    int pixels() const { return pixels_; }
    void draw(Rasterizer &raster, const ScreenVertex &at, const Paint &paint) const;
    // The marker at every point with an image (valid[i] != 0), in point order, each in colors[i] or, where
    // colors is null, in `color`: the pixels draw() gives, for the points of a shell, whose bounds
    // (PointBounds::of) are given.
    void drawAll(Rasterizer &raster, const ScreenVertex *points, const unsigned char *valid, std::size_t count,
                 const PointBounds &bounds, const Rgb *colors, const Rgb &color, const Paint &paint) const;

private:
    enum class Shape { Dot, Asterisk, Plus, Cross, Circle, Disc, Box, FilledBox, Diamond };
    // One end of a stroke to the other, in whole pixels from the marker's pixel.
    struct Stroke {
        int dx0, dy0, dx1, dy1;
    };
    struct Offset {
        int dx, dy;
    };
    // Four strokes of at most kMaxLinePixels + 1 pixels each.
    static constexpr std::size_t kMaxOffsets = 4 * (Rasterizer::kMaxLinePixels + 1);

    // The strokes of a stroked symbol (none for the others).
    int strokes(Stroke out[4]) const;
    void stroke(Rasterizer &raster, const ScreenVertex &at, const Stroke &s, const Paint &paint) const;
    // Every pixel the strokes plot, in their order, as a line of one pixel plots them: its steps fall on
    // whole pixels since every stroke runs straight or diagonal between whole pixels.
    void recordStrokePixels();
    bool plotRecorded(Rasterizer &raster, double x, double y, const ScreenVertex &at, const Paint &paint) const;
    // Whether draw() plots the recorded stroke pixels wherever the marker lies wholly inside.
    bool stroked() const;
    // Whether the marker at every point with an image, all of them within bounds, lies wholly inside
    // the target.
    bool allInside(int width, int height, const PointBounds &bounds) const;

    Shape shape_;
    int pixels_;
    std::array<Offset, kMaxOffsets> offsets_{};
    std::size_t offsetCount_ = 0;
    // The recorded pixels, each once, as x and y offsets.
    std::array<int, kMaxOffsets> uniqueDx_{};
    std::array<int, kMaxOffsets> uniqueDy_{};
    std::size_t uniqueCount_ = 0;
};

} // namespace graphicsdb
