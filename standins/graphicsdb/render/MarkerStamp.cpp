#include "graphicsdb/render/MarkerStamp.h"

#include <algorithm>
#include <cmath>

namespace graphicsdb {
namespace {

struct SymbolName {
    const char *text;
    int shape;
};

} // namespace

MarkerStamp::MarkerStamp(const std::string &symbol, double markerSize) : shape_(Shape::Asterisk)
{
    const SymbolName names[] = {
        {".", static_cast<int>(Shape::Dot)},        {"*", static_cast<int>(Shape::Asterisk)},
        {"+", static_cast<int>(Shape::Plus)},       {"x", static_cast<int>(Shape::Cross)},
        {"X", static_cast<int>(Shape::Cross)},      {"o", static_cast<int>(Shape::Circle)},
        {"()", static_cast<int>(Shape::Circle)},    {"(*)", static_cast<int>(Shape::Disc)},
        {"@", static_cast<int>(Shape::Disc)},       {"(.)", static_cast<int>(Shape::Disc)},
        {"[]", static_cast<int>(Shape::Box)},       {"[*]", static_cast<int>(Shape::FilledBox)},
        {"#", static_cast<int>(Shape::FilledBox)},  {"<>", static_cast<int>(Shape::Diamond)},
    };
    for (const SymbolName &name : names) {
        if (symbol == name.text) {
            shape_ = static_cast<Shape>(name.shape);
        }
    }
    const double wanted = std::isfinite(markerSize) ? markerSize * kPixelsPerUnit : 1.0;
    pixels_ = static_cast<int>(std::lround(std::clamp(wanted, 1.0, Rasterizer::kMaxLinePixels + 1.0)));
}

void MarkerStamp::stroke(Rasterizer &raster, const ScreenVertex &at, double dx0, double dy0, double dx1, double dy1,
                         const Paint &paint) const
{
    ScreenVertex a = at;
    ScreenVertex b = at;
    a.x += dx0;
    a.y += dy0;
    b.x += dx1;
    b.y += dy1;
    double distance = 0.0;
    raster.line(a, b, 1, LineDash(LinePattern::Solid), distance, paint);
}

void MarkerStamp::draw(Rasterizer &raster, const ScreenVertex &at, const Paint &paint) const
{
    // Strokes end on whole pixels around the marker's own pixel.
    const double x = std::floor(at.x + 0.5);
    const double y = std::floor(at.y + 0.5);
    ScreenVertex centre = at;
    centre.x = x;
    centre.y = y;
    const double r = static_cast<double>((pixels_ - 1) / 2);
    switch (shape_) {
    case Shape::Dot:
        raster.square(x, y, at.z, std::max(2, pixels_ / 2), at.color, paint);
        break;
    case Shape::FilledBox:
        raster.square(x, y, at.z, pixels_, at.color, paint);
        break;
    case Shape::Disc:
        raster.disc(x, y, at.z, pixels_, true, at.color, paint);
        break;
    case Shape::Circle:
        raster.disc(x, y, at.z, pixels_, false, at.color, paint);
        break;
    case Shape::Box:
        stroke(raster, centre, -r, -r, r, -r, paint);
        stroke(raster, centre, r, -r, r, r, paint);
        stroke(raster, centre, r, r, -r, r, paint);
        stroke(raster, centre, -r, r, -r, -r, paint);
        break;
    case Shape::Diamond:
        stroke(raster, centre, 0, -r, r, 0, paint);
        stroke(raster, centre, r, 0, 0, r, paint);
        stroke(raster, centre, 0, r, -r, 0, paint);
        stroke(raster, centre, -r, 0, 0, -r, paint);
        break;
    case Shape::Asterisk:
    case Shape::Plus:
    case Shape::Cross:
        if (pixels_ <= 2) {
            raster.square(x, y, at.z, pixels_, at.color, paint);
            break;
        }
        if (shape_ != Shape::Cross) {
            stroke(raster, centre, -r, 0, r, 0, paint);
            stroke(raster, centre, 0, -r, 0, r, paint);
        }
        if (shape_ != Shape::Plus) {
            stroke(raster, centre, -r, -r, r, r, paint);
            stroke(raster, centre, -r, r, r, -r, paint);
        }
        break;
    }
}

} // namespace graphicsdb
