// A vertex in "local pixels": x to the right, y downwards, z the window depth (nearer is smaller), with
// the colour it is drawn in.
#pragma once

#include "core/AttributeTypes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace graphicsdb {

struct ScreenVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    Rgb color;
};

// The box of the points of a run that have an image, worked out once for the run rather than by each
// call that reads it; empty (top > bottom) where none has. A coordinate that is not a number leaves the
// box as it is, as std::min and std::max leave it, and clears `finite`, as does any other coordinate
// that is not finite.
struct PointBounds {
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    bool finite = true;

    static PointBounds of(const ScreenVertex *points, const unsigned char *valid, std::size_t count)
    {
        PointBounds bounds;
        for (std::size_t i = 0; i < count; ++i) {
            if (valid[i]) {
                bounds.add(points[i]);
            }
        }
        return bounds;
    }
    void add(const ScreenVertex &v)
    {
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
        finite = finite && std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    bool empty() const { return !(top <= bottom); }
};

} // namespace graphicsdb
