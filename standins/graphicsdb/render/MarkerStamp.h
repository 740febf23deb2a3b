// Markers: a symbol of the marker size drawn around the marker's pixel. The symbol text is the
// segment's marker symbol; one that is not known is drawn as the default asterisk.
#pragma once

#include "graphicsdb/render/Rasterizer.h"

#include <string>

namespace graphicsdb {

class MarkerStamp {
public:
    // Pixels across for one unit of marker size.
    static constexpr double kPixelsPerUnit = 7.0;

    MarkerStamp(const std::string &symbol, double markerSize);

    int pixels() const { return pixels_; }
    void draw(Rasterizer &raster, const ScreenVertex &at, const Paint &paint) const;

private:
    enum class Shape { Dot, Asterisk, Plus, Cross, Circle, Disc, Box, FilledBox, Diamond };

    void stroke(Rasterizer &raster, const ScreenVertex &at, double dx0, double dy0, double dx1, double dy1,
                const Paint &paint) const;

    Shape shape_;
    int pixels_;
};

} // namespace graphicsdb
