// Draws one geometry item with the effective settings of its drawn path: shells through ShellPainter,
// polylines with their line weight and pattern, polygons filled by the even-odd rule with their outline,
// markers with their symbol and size, and text with the built-in font. Every part follows its visibility
// leaf and colour channel exactly as the database reports them.
#pragma once

#include "graphicsdb/render/DrawContext.h"
#include "graphicsdb/render/Rasterizer.h"
#include "graphicsdb/render/ShellPainter.h"

#include <vector>

namespace graphicsdb {

class Geometry;
class PointGeometry;

class ItemPainter {
public:
    explicit ItemPainter(Rasterizer &raster) : raster_(raster), shells_(raster) {}

    void draw(Geometry &item, const DrawContext &context);
    // Whether any visible part of the item lets light through (and so waits for the second pass).
    static bool transmissive(const Geometry &item, const NetState &state);

private:
    bool projectAll(const PointGeometry &item, const DrawContext &context);
    void drawPolyline(const PointGeometry &item, const DrawContext &context);
    void drawPolygon(const PointGeometry &item, const DrawContext &context);
    void drawPointMarkers(const PointGeometry &item, const DrawContext &context);
    void drawMarker(const Geometry &item, const DrawContext &context);
    void drawText(const Geometry &item, const DrawContext &context);

    Rasterizer &raster_;
    ShellPainter shells_;
    std::vector<ScreenVertex> screen_;
};

} // namespace graphicsdb
