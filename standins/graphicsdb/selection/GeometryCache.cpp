/*
 * Builds what is kept in an item's cache slot: its box at construction, and its ball and hierarchy
 * when first asked for. of() is the way in: it compares the recorded sizes with the item and
 * replaces an outdated cache as a whole, so box, ball and hierarchy are renewed together. The ball
 * is worked out from the box, which is why the box has to exist first.
 */
#include "graphicsdb/selection/GeometryCache.h"

#include "core/Marker.h"
#include "core/PointGeometry.h"
#include "core/Shell.h"
#include "core/Text.h"

namespace graphicsdb {
namespace {

Box3 pointsBox(const std::vector<float> &points)
{
    Box3 box;
    // An incomplete last triple is ignored: with 7 floats the loop runs for i = 0 and 3 only. An
    // empty list leaves the box as constructed.
    for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        box.extend({points[i], points[i + 1], points[i + 2]});
    }
    return box;
}

Box3 pointBox(const std::array<double, 3> &p)
{
    return Box3({p[0], p[1], p[2]}, {p[0], p[1], p[2]});
}

} // namespace

GeometryCache::GeometryCache(Geometry &item)
{
    switch (item.kind()) {
    case Kind::Shell:
    case Kind::Polyline:
    case Kind::Polygon: {
        const auto &geometry = static_cast<const PointGeometry &>(item);
        // Every point counts, unused shell points included.
        box_ = pointsBox(geometry.points());
        pointFloats_ = geometry.points().size();
        // A face added over existing points leaves the point count unchanged, so the face list's
        // length is recorded too.
        if (item.kind() == Kind::Shell) {
            faceListLength_ = static_cast<std::size_t>(static_cast<const Shell &>(item).faceListLength());
        }
        break;
    }
    case Kind::Marker:
        box_ = pointBox(static_cast<const Marker &>(item).position());
        break;
    case Kind::Text:
        box_ = pointBox(static_cast<const Text &>(item).anchor());
        break;
    default:
        break;
    }
}

bool GeometryCache::matches(const Geometry &item) const
{
    // Sizes are compared, not contents, so points moved in place go unnoticed here; that case
    // relies on the slot having been dropped.
    switch (item.kind()) {
    case Kind::Shell:
        return pointFloats_ == static_cast<const Shell &>(item).points().size() &&
               faceListLength_ == static_cast<std::size_t>(static_cast<const Shell &>(item).faceListLength());
    case Kind::Polyline:
    case Kind::Polygon:
        return pointFloats_ == static_cast<const PointGeometry &>(item).points().size();
    default:
        return true;
    }
}

GeometryCache &GeometryCache::of(Geometry &item)
{
    std::unique_ptr<Extension> &slot = item.cache();
    if (!slot || !static_cast<const GeometryCache &>(*slot).matches(item)) {
        // This destroys the old cache, and with it any box, ball or hierarchy a caller still
        // refers to.
        slot.reset(new GeometryCache(item));
    }
    return static_cast<GeometryCache &>(*slot);
}

const ShellBvh *GeometryCache::bvh(Geometry &item)
{
    if (item.kind() != Kind::Shell) {
        return nullptr;
    }
    if (!bvh_) {
        bvh_.emplace(static_cast<const Shell &>(item));
    }
    return &*bvh_;
}

const ShellBvh::Ball &GeometryCache::ball(Geometry &item)
{
    // A computed radius is zero or more, so a shell without points is not measured again. The item
    // must be a PointGeometry, as the cast is unchecked.
    if (ball_.radius < 0.0) {
        const auto &geometry = static_cast<const PointGeometry &>(item);
        ball_ = ShellBvh::enclosingBall(geometry.points().data(), geometry.pointCount(), box_);
    }
    return ball_;
}

long long GeometryCache::bytes() const
{
    // The optional holds the hierarchy in place, so sizeof(GeometryCache) already covers its fixed
    // part; bytes() counts that part again, hence the subtraction.
    return static_cast<long long>(sizeof(GeometryCache)) + (bvh_ ? bvh_->bytes() - static_cast<long long>(sizeof(ShellBvh)) : 0);
}

} // namespace graphicsdb
