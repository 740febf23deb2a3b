/*
 * Draws one geometry item by its kind, handing a part to the rasterizer only where its look is
 * visible and the context wants its transmission. Polylines and polygons first fill screen_ with
 * their projected points; the line, fill, outline and point marker steps then read that one
 * buffer, so none of them may run unless projection succeeded for every point. Markers and text
 * project their single position themselves, and shells go to ShellPainter without touching the
 * buffer. Settings come from the context's state, while colours are looked up part by part and,
 * for points along a line, point by point.
 */
#include "graphicsdb/render/ItemPainter.h"

#include "core/ItemAppearance.h"
#include "core/Marker.h"
#include "core/PointGeometry.h"
#include "core/Shell.h"
#include "core/Text.h"
#include "graphicsdb/render/MarkerStamp.h"
#include "graphicsdb/render/TextStamp.h"

#include <algorithm>
#include <cmath>

namespace graphicsdb {
namespace {

constexpr Part kAllParts[] = {Part::Faces, Part::Edges, Part::Lines, Part::Polygons,
                              Part::Markers, Part::Vertices, Part::Text};

int linePixels(double weight)
{
    // Weight 0 is the thinnest line there is, one pixel.
    const double wanted = std::isfinite(weight) ? std::round(weight) : 1.0;
    // The clamp comes before the cast so that a huge weight cannot overflow int. A weight of 0.4
    // rounds to 0 and is lifted to 1; 2.5 rounds to 3.
    return static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(Rasterizer::kMaxLinePixels)));
}

} // namespace

bool ItemPainter::transmissive(const Geometry &item, const NetState &state)
{
    for (const Part part : kAllParts) {
        // A part the item does not have is passed over, so its settings cannot make the item count
        // as transmissive.
        if (!ItemAppearance::hasPart(item, part)) {
            continue;
        }
        // Index -1 asks for the look of the part as a whole. The draw methods take visibility and
        // transmission from the same call, so this answer agrees with what they later draw.
        const PartLook look = ItemAppearance::look(state, item, part, -1);
        if (look.visible && (look.transmission.r > 0.0f || look.transmission.g > 0.0f || look.transmission.b > 0.0f)) {
            return true;
        }
    }
    return false;
}

void ItemPainter::draw(Geometry &item, const DrawContext &context)
{
    switch (item.kind()) {
    case Kind::Shell:
        shells_.draw(static_cast<Shell &>(item), context);
        break;
    case Kind::Polyline:
        if (projectAll(static_cast<const PointGeometry &>(item), context)) {
            drawPolyline(static_cast<const PointGeometry &>(item), context);
            drawPointMarkers(static_cast<const PointGeometry &>(item), context);
        }
        break;
    case Kind::Polygon:
        if (projectAll(static_cast<const PointGeometry &>(item), context)) {
            drawPolygon(static_cast<const PointGeometry &>(item), context);
            drawPointMarkers(static_cast<const PointGeometry &>(item), context);
        }
        break;
    case Kind::Marker:
        drawMarker(item, context);
        break;
    case Kind::Text:
        drawText(item, context);
        break;
    // Kinds not listed draw nothing.
    default:
        break;
    }
}

// Fills screen_ with one entry for each point, reusing its storage from item to item. On false the
// buffer may be half filled and must not be drawn. An item without points gives false too, which
// spares the callers an empty buffer: drawPolygon counts from n - 1 and divides by the size.
bool ItemPainter::projectAll(const PointGeometry &item, const DrawContext &context)
{
    const std::vector<float> &points = item.points();
    const std::size_t n = points.size() / 3;
    screen_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Selection skips a line or polygon with any point it cannot project; so does drawing.
        if (!context.project(points[3 * i], points[3 * i + 1], points[3 * i + 2], screen_[i])) {
            return false;
        }
    }
    return n > 0;
}

void ItemPainter::drawPolyline(const PointGeometry &item, const DrawContext &context)
{
    const PartLook look = ItemAppearance::look(context.state, item, Part::Lines, -1);
    if (!look.visible || !context.wants(look.transmission)) {
        return;
    }
    const Paint paint = context.paint(look.transmission, DrawContext::kLineDepthBias);
    // Each point takes its own colour, and the rasterizer blends between the two ends of a segment
    // where they differ.
    for (std::size_t i = 0; i < screen_.size(); ++i) {
        screen_[i].color = ItemAppearance::look(context.state, item, Part::Lines, static_cast<int>(i)).color;
    }
    const int weight = linePixels(context.state.lineWeight);
    const LineDash dash(context.state.linePattern);
    // Shared by all segments: the rasterizer adds each length to it, even for a segment clipped
    // away. With a dashed line of 8 on and 5 off, a first segment of 10 pixels makes the next one
    // start with the 3 pixels left of the gap.
    double distance = 0.0;
    // A single point has no segment for the loop below, so it is drawn as a line of no length,
    // which gives one stamp of the line's weight.
    if (screen_.size() == 1) {
        raster_.line(screen_[0], screen_[0], weight, dash, distance, paint);
        return;
    }
    for (std::size_t i = 0; i + 1 < screen_.size(); ++i) {
        raster_.line(screen_[i], screen_[i + 1], weight, dash, distance, paint);
    }
}

void ItemPainter::drawPolygon(const PointGeometry &item, const DrawContext &context)
{
    const NetState &state = context.state;
    const PartLook fill = ItemAppearance::look(state, item, Part::Polygons, -1);
    if (fill.visible && context.wants(fill.transmission)) {
        Rgb color = fill.color;
        if (state.leafVisible(kLeafLights)) {
            const std::vector<float> &p = item.points();
            const std::size_t n = p.size() / 3;
            double nx = 0.0;
            double ny = 0.0;
            double nz = 0.0;
            // Newell's sum over the object-space outline, with j trailing i from the last point so
            // that the closing edge counts. A unit square run counterclockwise in the xy plane
            // gives (0, 0, 2), twice its area. The length does not matter, since intensity()
            // divides by it; points all on one line give a zero normal and ambient light only.
            for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
                nx += (static_cast<double>(p[3 * j + 1]) - p[3 * i + 1]) * (static_cast<double>(p[3 * j + 2]) + p[3 * i + 2]);
                ny += (static_cast<double>(p[3 * j + 2]) - p[3 * i + 2]) * (static_cast<double>(p[3 * j]) + p[3 * i]);
                nz += (static_cast<double>(p[3 * j]) - p[3 * i]) * (static_cast<double>(p[3 * j + 1]) + p[3 * i + 1]);
            }
            color = Headlight::shade(color, context.light.intensity(nx, ny, nz));
        }
        // The fill takes no depth bias while the outline below takes the line bias, which sets
        // their depths apart although both lie in one plane.
        raster_.polygon(screen_.data(), static_cast<int>(screen_.size()), color, context.paint(fill.transmission, 0.0f));
    }
    const PartLook outline = ItemAppearance::look(state, item, Part::Edges, -1);
    if (!outline.visible || !context.wants(outline.transmission)) {
        return;
    }
    const Paint paint = context.paint(outline.transmission, DrawContext::kLineDepthBias);
    // Outlines are solid and one pixel wide whatever the line pattern and weight of the state.
    const LineDash solid(LinePattern::Solid);
    double distance = 0.0;
    for (std::size_t i = 0; i < screen_.size(); ++i) {
        // The edge colours go into copies, so the shared points stay as they were projected. The
        // modulo closes the ring: with four points the last edge runs from point 3 to point 0.
        ScreenVertex a = screen_[i];
        ScreenVertex b = screen_[(i + 1) % screen_.size()];
        a.color = ItemAppearance::look(state, item, Part::Edges, static_cast<int>(i)).color;
        b.color = ItemAppearance::look(state, item, Part::Edges, static_cast<int>((i + 1) % screen_.size())).color;
        raster_.line(a, b, 1, solid, distance, paint);
    }
}

void ItemPainter::drawPointMarkers(const PointGeometry &item, const DrawContext &context)
{
    const PartLook look = ItemAppearance::look(context.state, item, Part::Vertices, -1);
    if (!look.visible || !context.wants(look.transmission)) {
        return;
    }
    const Paint paint = context.paint(look.transmission, DrawContext::kLineDepthBias);
    // Built once for all points, since the constructor looks up the symbol and records its pixels.
    const MarkerStamp stamp(context.state.markerSymbol, context.state.markerSize);
    for (std::size_t i = 0; i < screen_.size(); ++i) {
        ScreenVertex at = screen_[i];
        // Set anew for each marker, because drawPolyline leaves the line's colours in screen_.
        at.color = ItemAppearance::look(context.state, item, Part::Vertices, static_cast<int>(i)).color;
        stamp.draw(raster_, at, paint);
    }
}

void ItemPainter::drawMarker(const Geometry &item, const DrawContext &context)
{
    const PartLook look = ItemAppearance::look(context.state, item, Part::Markers, -1);
    if (!look.visible || !context.wants(look.transmission)) {
        return;
    }
    const std::array<double, 3> &p = static_cast<const Marker &>(item).position();
    ScreenVertex at;
    if (!context.project(p[0], p[1], p[2], at)) {
        return;
    }
    at.color = look.color;
    MarkerStamp(context.state.markerSymbol, context.state.markerSize)
        .draw(raster_, at, context.paint(look.transmission, DrawContext::kLineDepthBias));
}

void ItemPainter::drawText(const Geometry &item, const DrawContext &context)
{
    const PartLook look = ItemAppearance::look(context.state, item, Part::Text, -1);
    if (!look.visible || !context.wants(look.transmission)) {
        return;
    }
    const auto &text = static_cast<const Text &>(item);
    const std::array<double, 3> &p = text.anchor();
    ScreenVertex at;
    if (!context.project(p[0], p[1], p[2], at)) {
        return;
    }
    at.color = look.color;
    // The anchor's w gives the pixels per unit there, and that one scale serves the whole string.
    const double w = context.objectToPixels.apply({p[0], p[1], p[2]}).w;
    const TextStamp stamp(context.state, context.pixelsPerUnit(w), context.windowHeight);
    stamp.draw(raster_, TextStamp::characters(text), at, context.paint(look.transmission, DrawContext::kLineDepthBias));
}

} // namespace graphicsdb
