/*
 * Grows an axis-aligned box point by point, with a flag rather than special coordinates marking it
 * empty.
 */
#include "graphicsdb/viewing/Box3.h"

#include <algorithm>

namespace graphicsdb {

void Box3::extend(const Vec3 &p)
{
    if (empty_) {
        min_ = p;
        max_ = p;
        empty_ = false;
        return;
    }
    min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z)};
    max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z)};
}

void Box3::extend(const Box3 &other)
{
    if (other.empty_) {
        return;
    }
    extend(other.min_);
    extend(other.max_);
}

// Bits 0, 1 and 2 of i pick the max in x, y and z: 5 gives max x, min y, max z.
Vec3 Box3::corner(int i) const
{
    return {(i & 1) ? max_.x : min_.x, (i & 2) ? max_.y : min_.y, (i & 4) ? max_.z : min_.z};
}

Box3 Box3::transformed(const Matrix4 &m) const
{
    Box3 out;
    if (empty_) {
        return out;
    }
    if (m.isIdentity()) {
        return *this;
    }
    // Any corner may become an extreme after a rotation, so all eight are mapped.
    for (int i = 0; i < 8; ++i) {
        out.extend(m.transformPoint(corner(i)));
    }
    return out;
}

} // namespace graphicsdb
