// What the viewing and selection modules keep on one geometry item: its object-space box and, for
// shells, the hierarchy over its faces. Both are built on demand. The item's cache slot is dropped when
// the item changes; the recorded sizes also catch a shell that grew in place.
#pragma once

#include "core/Extension.h"
#include "graphicsdb/selection/ShellBvh.h"
#include "graphicsdb/viewing/Box3.h"

#include <memory>
#include <optional>

namespace graphicsdb {

class Geometry;

class GeometryCache : public Extension {
public:
    // The item's cache, made or renewed when missing or out of date.
    static GeometryCache &of(Geometry &item);

    const Box3 &box() const { return box_; }
    // The shell's hierarchy, built at the first call; null for other kinds.
    const ShellBvh *bvh(Geometry &item);
    // A shell's enclosing ball, the same as its hierarchy's, made at the first call without building
    // the hierarchy: most shells a selection reaches are refused by their ball alone.
    const ShellBvh::Ball &ball(Geometry &item);
    long long bytes() const;

private:
    explicit GeometryCache(Geometry &item);
    bool matches(const Geometry &item) const;

    // In the order a selection reads them: what it reads of a shell it rejects by its ball lies together.
    std::size_t pointFloats_ = 0;
    std::size_t faceListLength_ = 0;
    ShellBvh::Ball ball_{{0.0, 0.0, 0.0}, -1.0};   // a negative radius until made
    std::optional<ShellBvh> bvh_;   // in place: one allocation (and cache miss) less per shell a pick reaches
    Box3 box_;
};

} // namespace graphicsdb
