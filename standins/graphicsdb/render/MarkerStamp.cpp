/*
 * Turns a marker symbol and size into pixels around a point. The constructor settles shape and
 * size, then records the stroke pixels twice: in stroke order with repeats, and each once. draw()
 * sends dots, boxes and discs that need no strokes to the rasterizer, plots the ordered list for a
 * stroked marker wholly inside the target, and falls back to clipped lines at the edge. drawAll()
 * passes the list without repeats to the rasterizer for many points at once where that gives the
 * same pixels, and otherwise calls draw() for each point.
 */
#include "graphicsdb/render/MarkerStamp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace graphicsdb {
namespace {

// The shape is held as an int because MarkerStamp::Shape is private and cannot be named here.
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
    // The match is exact and case counts; a symbol that matches nothing keeps the asterisk set in
    // the initializer.
    for (const SymbolName &name : names) {
        if (symbol == name.text) {
            shape_ = static_cast<Shape>(name.shape);
        }
    }
    // A size of 1 is 7 pixels across; one that is not finite, or too small for a pixel, becomes 1
    // pixel. The upper limit also keeps the recorded pixels within kMaxOffsets.
    const double wanted = std::isfinite(markerSize) ? markerSize * kPixelsPerUnit : 1.0;
    pixels_ = static_cast<int>(std::lround(std::clamp(wanted, 1.0, Rasterizer::kMaxLinePixels + 1.0)));
    // Must come last, as it reads both shape_ and pixels_.
    recordStrokePixels();
}

int MarkerStamp::strokes(Stroke out[4]) const
{
    // Strokes reach equally far to both sides, so an even size draws as the odd one below it: 7
    // and 8 both give r = 3, seven pixels across.
    const int r = (pixels_ - 1) / 2;
    int n = 0;
    switch (shape_) {
    case Shape::Box:
        out[n++] = {-r, -r, r, -r};
        out[n++] = {r, -r, r, r};
        out[n++] = {r, r, -r, r};
        out[n++] = {-r, r, -r, -r};
        break;
    case Shape::Diamond:
        out[n++] = {0, -r, r, 0};
        out[n++] = {r, 0, 0, r};
        out[n++] = {0, r, -r, 0};
        out[n++] = {-r, 0, 0, -r};
        break;
    case Shape::Asterisk:
    case Shape::Plus:
    case Shape::Cross:
        // Here r is 0 and the arms would shrink to a point; draw() paints a small square instead,
        // under the same limit.
        if (pixels_ <= 2) {
            break;
        }
        // The asterisk passes both this test and the next, so it gets the upright arms and the
        // diagonals.
        if (shape_ != Shape::Cross) {
            out[n++] = {-r, 0, r, 0};
            out[n++] = {0, -r, 0, r};
        }
        if (shape_ != Shape::Plus) {
            out[n++] = {-r, -r, r, r};
            out[n++] = {-r, r, r, -r};
        }
        break;
    default:
        break;
    }
    return n;
}

void MarkerStamp::recordStrokePixels()
{
    Stroke list[4];
    const int count = strokes(list);
    offsetCount_ = 0;
    for (int k = 0; k < count; ++k) {
        const Stroke &s = list[k];
        const int ddx = s.dx1 - s.dx0;
        const int ddy = s.dy1 - s.dy0;
        const int steps = std::max(std::abs(ddx), std::abs(ddy));
        for (int i = 0; i <= steps; ++i) {
            // A box or diamond of 1 or 2 pixels has strokes of no length, hence the guard against
            // dividing by zero. Otherwise each difference is 0 or plus or minus steps, so the
            // division leaves no remainder.
            const int dx = steps == 0 ? s.dx0 : s.dx0 + ddx * i / steps;
            const int dy = steps == 0 ? s.dy0 : s.dy0 + ddy * i / steps;
            offsets_[offsetCount_++] = Offset{dx, dy};
        }
    }
    // An asterisk of 7 pixels records 4 strokes of 7, or 28 pixels; the centre appears four times,
    // which leaves 25 here. The full list stays for plotRecorded(), where a blended pixel must be
    // written as often as the strokes cross it.
    uniqueCount_ = 0;
    for (std::size_t k = 0; k < offsetCount_; ++k) {
        bool repeated = false;
        for (std::size_t j = 0; j < uniqueCount_ && !repeated; ++j) {
            repeated = uniqueDx_[j] == offsets_[k].dx && uniqueDy_[j] == offsets_[k].dy;
        }
        if (!repeated) {
            uniqueDx_[uniqueCount_] = offsets_[k].dx;
            uniqueDy_[uniqueCount_] = offsets_[k].dy;
            ++uniqueCount_;
        }
    }
}

bool MarkerStamp::plotRecorded(Rasterizer &raster, double x, double y, const ScreenVertex &at, const Paint &paint) const
{
    // Only where every pixel lies inside: a stroke cut by the window edge is drawn as a line.
    RenderTarget &target = raster.target();
    const double r = static_cast<double>((pixels_ - 1) / 2);
    // Written as a negated test so that a position that is not a number fails it and goes to the
    // line path, which draws nothing for it.
    if (!(x - r >= 0.0 && y - r >= 0.0 && x + r <= target.width() - 1 && y + r <= target.height() - 1) ||
        !std::isfinite(at.z)) {
        return false;
    }
    // draw() has already rounded x and y to whole numbers and the test above bounds them, so the
    // conversion is exact.
    const int cx = static_cast<int>(x);
    const int cy = static_cast<int>(y);
    const float depth = static_cast<float>(at.z);
    for (std::size_t i = 0; i < offsetCount_; ++i) {
        target.plot(cx + offsets_[i].dx, cy + offsets_[i].dy, depth, at.color, paint);
    }
    return true;
}

void MarkerStamp::stroke(Rasterizer &raster, const ScreenVertex &at, const Stroke &s, const Paint &paint) const
{
    ScreenVertex a = at;
    ScreenVertex b = at;
    a.x += s.dx0;
    a.y += s.dy0;
    b.x += s.dx1;
    b.y += s.dy1;
    // A solid line does not depend on the distance, so every stroke can start at zero and drop the
    // result.
    double distance = 0.0;
    raster.line(a, b, 1, LineDash(LinePattern::Solid), distance, paint);
}

void MarkerStamp::draw(Rasterizer &raster, const ScreenVertex &at, const Paint &paint) const
{
    // Strokes end on whole pixels around the marker's own pixel.
    const double x = std::floor(at.x + 0.5);
    // Halves go up: 4.5 becomes 5 and 4.4 becomes 4. drawAll() and allInside() rely on this same
    // rounding.
    const double y = std::floor(at.y + 0.5);
    ScreenVertex centre = at;
    centre.x = x;
    centre.y = y;
    switch (shape_) {
    case Shape::Dot:
        // Half the marker size but at least 2 pixels: a size of 7 gives a dot of 3.
        raster.square(x, y, at.z, std::max(2, pixels_ / 2), at.color, paint);
        return;
    case Shape::FilledBox:
        raster.square(x, y, at.z, pixels_, at.color, paint);
        return;
    case Shape::Disc:
        raster.disc(x, y, at.z, pixels_, true, at.color, paint);
        return;
    case Shape::Circle:
        raster.disc(x, y, at.z, pixels_, false, at.color, paint);
        return;
    case Shape::Asterisk:
    case Shape::Plus:
    case Shape::Cross:
        if (pixels_ <= 2) {
            raster.square(x, y, at.z, pixels_, at.color, paint);
            return;
        }
        break;
    case Shape::Box:
    case Shape::Diamond:
        break;
    }
    if (plotRecorded(raster, x, y, centre, paint)) {
        return;
    }
    // Reached where the target's edge cuts the marker; each line is clipped on its own, in the
    // order the pixels were recorded.
    Stroke list[4];
    const int count = strokes(list);
    for (int k = 0; k < count; ++k) {
        stroke(raster, centre, list[k], paint);
    }
}

} // namespace graphicsdb

namespace graphicsdb {

// Must agree with draw(): true for just those shapes and sizes that get past its switch to the
// recorded pixels.
bool MarkerStamp::stroked() const
{
    switch (shape_) {
    case Shape::Asterisk:
    case Shape::Plus:
    case Shape::Cross:
        return pixels_ > 2;
    case Shape::Box:
    case Shape::Diamond:
        return true;
    default:
        return false;
    }
}

void MarkerStamp::drawAll(Rasterizer &raster, const ScreenVertex *points, const unsigned char *valid,
                          std::size_t count, const PointBounds &bounds, const Rgb *colors, const Rgb &color,
                          const Paint &paint) const
{
    // Blending a pixel twice differs from blending it once, and stamps reaching past the target need
    // clipping: these keep to draw().
    if (!stroked() || paint.blend || !allInside(raster.width(), raster.height(), bounds)) {
        for (std::size_t i = 0; i < count; ++i) {
            if (valid[i]) {
                ScreenVertex at = points[i];
                at.color = colors != nullptr ? colors[i] : color;
                draw(raster, at, paint);
            }
        }
        return;
    }
    // Opaque strokes: a pixel the strokes share takes the same depth and colour each time, so each is
    // written once.
    raster.stamps(points, valid, count, colors, color, uniqueDx_.data(), uniqueDy_.data(), uniqueCount_,
                  (pixels_ - 1) / 2, paint);
}

bool MarkerStamp::allInside(int width, int height, const PointBounds &bounds) const
{
    // The marker's pixel is floor(v + 0.5) on each axis; it lies inside with all its strokes when
    // r <= v + 0.5 < size - r, as plotRecorded() asks. Adding a half keeps the order of finite values,
    // so the box's sides answer for every point; a point that is not finite anywhere is not inside.
    if (bounds.empty()) {
        // With no point to draw the answer is true unless a value that is not finite was met.
        return bounds.finite;
    }
    // With a width of 100 and r = 3, a right side of 96.4 gives 96.9, below 97: the centre is
    // pixel 96 and the arm ends on 99, the last column. At 96.5 the centre would be 97 and the
    // test fails.
    const double r = static_cast<double>((pixels_ - 1) / 2);
    return bounds.finite && bounds.left + 0.5 >= r && bounds.top + 0.5 >= r && bounds.right + 0.5 < width - r &&
           bounds.bottom + 0.5 < height - r;
}

} // namespace graphicsdb
