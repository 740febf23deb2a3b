// Edge rules that the pick's hit test and the renderer share, so that a pick and the picture agree on
// where an edge runs: the clipping of a segment to a rectangle and the even-odd crossing of a row.
#pragma once

#include "graphicsdb/viewing/WindowRect.h"

#include <algorithm>

namespace graphicsdb {

// Liang-Barsky clipping of the segment from (ax, ay) to (bx, by) against the closed rectangle: t0 and t1
// bound the part of a + t (b - a) that lies inside. False when the segment misses the rectangle.
inline bool ClipSegmentToRect(const WindowRect &rect, double ax, double ay, double bx, double by, double &t0,
                              double &t1)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - rect.left, rect.right - ax, ay - rect.bottom, rect.top - ay};
    t0 = 0.0;
    t1 = 1.0;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return false;
            }
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0) {
            t0 = std::max(t0, r);
        } else {
            t1 = std::min(t1, r);
        }
        if (t0 > t1) {
            return false;
        }
    }
    return true;
}

// Whether the edge from a to b crosses the row at y, half-open (an end on the row counts with the ends
// of smaller y), and if so at which x. Point is any type with x and y.
template <typename Point>
inline bool EdgeCrossesRow(const Point &a, const Point &b, double y, double &x)
{
    if ((a.y > y) == (b.y > y)) {
        return false;
    }
    x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
    return true;
}

} // namespace graphicsdb
