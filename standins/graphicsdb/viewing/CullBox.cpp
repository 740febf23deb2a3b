#include "graphicsdb/viewing/CullBox.h"

#include <cmath>
#include <limits>

namespace graphicsdb {
namespace {

// The nearest float at or below v; below the float range an infinity, above it the largest float.
float floatAtOrBelow(double v)
{
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (!(v <= kLargest)) {
        return v > kLargest ? std::numeric_limits<float>::max() : static_cast<float>(v);   // or NaN
    }
    if (v < -kLargest) {
        return -std::numeric_limits<float>::infinity();
    }
    const float f = static_cast<float>(v);
    return static_cast<double>(f) > v ? std::nextafter(f, -std::numeric_limits<float>::infinity()) : f;
}

float floatAtOrAbove(double v)
{
    return -floatAtOrBelow(-v);
}

} // namespace

CullBox CullBox::enclosing(const Box3 &box)
{
    if (box.isEmpty()) {
        return CullBox{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, true};
    }
    const Vec3 &lo = box.min();
    const Vec3 &hi = box.max();
    return CullBox{{floatAtOrBelow(lo.x), floatAtOrBelow(lo.y), floatAtOrBelow(lo.z)},
                   {floatAtOrAbove(hi.x), floatAtOrAbove(hi.y), floatAtOrAbove(hi.z)},
                   false};
}

} // namespace graphicsdb
