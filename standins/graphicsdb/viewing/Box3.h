// An axis-aligned box that may be empty.
#pragma once

#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/Vec3.h"
#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API Box3 {
public:
    // An empty box.
    Box3() = default;
    Box3(const Vec3 &min, const Vec3 &max) : min_(min), max_(max), empty_(false) {}

    bool isEmpty() const { return empty_; }
    const Vec3 &min() const { return min_; }
    const Vec3 &max() const { return max_; }

    void extend(const Vec3 &p);
    void extend(const Box3 &other);
    // The box of the eight corners mapped by m (divided by w where w is neither 0 nor 1).
    Box3 transformed(const Matrix4 &m) const;
    Vec3 corner(int i) const;

private:
    Vec3 min_;
    Vec3 max_;
    bool empty_ = true;
};

} // namespace graphicsdb
