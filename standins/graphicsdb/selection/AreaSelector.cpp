#include "graphicsdb/selection/AreaSelector.h"

#include "core/Marker.h"
#include "core/PointGeometry.h"
#include "core/Segment.h"
#include "core/Shell.h"
#include "core/Text.h"
#include "graphicsdb/selection/GeometryCache.h"

namespace graphicsdb {

AreaSelector::AreaSelector(Database &database, SubtreeBoxes &boxes, const Camera &camera, const WindowRect &area)
    : worldToWindow_(camera.worldToWindow()), area_(area), hits_(area),
      perspective_(camera.projection() == Projection::Perspective), minimumW_(camera.minimumW()), walk_(database, boxes)
{
    // The camera's matrix is always invertible: its basis is orthonormal and its scales positive.
    worldToWindow_.inverse(windowToWorld_);
}

std::vector<SelectionEntry> AreaSelector::select(Segment &start)
{
    entries_.clear();
    order_ = 0;
    ancestorKeys_.clear();
    for (const Segment *s = start.owner(); s != nullptr; s = s->owner()) {
        ancestorKeys_.push_back(s->publicKey());
    }
    walk_.walk(start, *this);
    return std::move(entries_);
}

void AreaSelector::enterSegment(const Segment &, const NetState &state)
{
    const Matrix4 objectToWindow = Matrix4::fromDoubles(state.net.data()) * worldToWindow_;
    levels_.push_back(Level{objectToWindow, AreaFrustum(area_, objectToWindow, minimumW_, perspective_)});
}

void AreaSelector::leaveSegment(const Segment &)
{
    levels_.pop_back();
}

bool AreaSelector::accepts(const Box3 &box)
{
    return levels_.back().frustum.mayOverlap(box);
}

bool AreaSelector::project(const float *point, Vec3 &window) const
{
    const Vec4 h = levels_.back().objectToWindow.apply({point[0], point[1], point[2]});
    if (perspective_ && !(h.w > minimumW_)) {
        return false;
    }
    window = h.projected();
    return true;
}

void AreaSelector::geometry(Geometry &item, const NetState &state)
{
    NearestHit best;
    bool hit = false;
    switch (item.kind()) {
    case Kind::Shell:
        hit = testShell(item, state, best);
        break;
    case Kind::Polyline:
    case Kind::Polygon:
        hit = testPoints(item, state, best);
        break;
    case Kind::Marker:
    case Kind::Text:
        hit = testAnchor(item, state, best);
        break;
    default:
        break;
    }
    if (hit) {
        addEntry(item, best);
    }
    ++order_;
}

bool AreaSelector::testAnchor(Geometry &item, const NetState &state, NearestHit &best)
{
    const bool marker = item.kind() == Kind::Marker;
    if (!state.leafVisible(marker ? kLeafMarkersOnly : kLeafText)) {
        return false;
    }
    const std::array<double, 3> &p =
        marker ? static_cast<const Marker &>(item).position() : static_cast<const Text &>(item).anchor();
    const Vec4 h = levels_.back().objectToWindow.apply({p[0], p[1], p[2]});
    if (perspective_ && !(h.w > minimumW_)) {
        return false;
    }
    return hits_.testPoint(h.projected(), best);
}

bool AreaSelector::testShell(Geometry &item, const NetState &state, NearestHit &best)
{
    const bool faces = state.leafVisible(kLeafFaces);
    const bool edges = state.leafVisible(kLeafEdges);
    const bool vertices = state.leafVisible(kLeafVertices);
    if (!faces && !edges && !vertices) {
        return false;
    }
    const auto &shell = static_cast<const Shell &>(item);
    const float *points = shell.points().data();
    const ShellBvh *bvh = GeometryCache::of(item).bvh(item);
    bool hit = false;
    bvh->query(levels_.back().frustum, [&](ShellBvh::Primitive primitive) {
        if (!ShellBvh::isFace(primitive)) {
            Vec3 window;
            if (vertices && project(points + 3 * static_cast<std::size_t>(ShellBvh::pointOf(primitive)), window)) {
                hit = hits_.testPoint(window, best) || hit;
            }
            return;
        }
        const int count = shell.faceSize(primitive);
        scratch_.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            const int index = shell.faceIndex(primitive, k);
            // A face with a vertex too near a perspective camera is not drawn, so not selected.
            if (!project(points + 3 * static_cast<std::size_t>(index), scratch_[static_cast<std::size_t>(k)])) {
                return;
            }
        }
        // A filled face covers its edges and vertices: nothing of them hits where the face does not,
        // and none of their points is nearer the centre than the face's own.
        if (faces) {
            hit = hits_.testFace(scratch_.data(), count, best) || hit;
            return;
        }
        if (edges) {
            hit = hits_.testOutline(scratch_.data(), count, best) || hit;
        }
        if (vertices) {
            for (const Vec3 &v : scratch_) {
                hit = hits_.testPoint(v, best) || hit;
            }
        }
    });
    return hit;
}

bool AreaSelector::testPoints(Geometry &item, const NetState &state, NearestHit &best)
{
    const bool polygon = item.kind() == Kind::Polygon;
    const bool body = state.leafVisible(polygon ? kLeafPolygons : kLeafLines);
    const bool vertices = state.leafVisible(kLeafVertices);
    if (!body && !vertices) {
        return false;
    }
    const std::vector<float> &points = static_cast<const PointGeometry &>(item).points();
    const std::size_t n = points.size() / 3;
    scratch_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!project(&points[3 * i], scratch_[i])) {
            return false;
        }
    }
    bool hit = false;
    const int count = static_cast<int>(n);
    if (body) {
        hit = polygon ? hits_.testFace(scratch_.data(), count, best) : hits_.testPolyline(scratch_.data(), count, best);
    }
    if (vertices) {
        for (const Vec3 &v : scratch_) {
            hit = hits_.testPoint(v, best) || hit;
        }
    }
    return hit;
}

void AreaSelector::addEntry(Geometry &item, const NearestHit &best)
{
    const std::vector<DrawnLevel> &path = walk_.path();
    SelectionEntry entry;
    entry.keys.reserve(1 + 2 * path.size() + ancestorKeys_.size());
    entry.keys.push_back(item.publicKey());
    for (auto level = path.rbegin(); level != path.rend(); ++level) {
        entry.keys.push_back(level->segment->publicKey());
        if (level->include != nullptr) {
            entry.keys.push_back(level->include->publicKey());
        }
    }
    entry.keys.insert(entry.keys.end(), ancestorKeys_.begin(), ancestorKeys_.end());
    entry.owner = item.owner() != nullptr ? item.owner()->nativeKey() : -1;
    const Vec3 world = windowToWorld_.transformPoint(best.window);
    entry.window[0] = static_cast<float>(best.window.x);
    entry.window[1] = static_cast<float>(best.window.y);
    entry.window[2] = static_cast<float>(best.window.z);
    entry.world[0] = static_cast<float>(world.x);
    entry.world[1] = static_cast<float>(world.y);
    entry.world[2] = static_cast<float>(world.z);
    entry.distance = best.distance();
    entry.z = best.window.z;
    entry.order = order_;
    entries_.push_back(std::move(entry));
}

} // namespace graphicsdb
