#include "graphicsdb/selection/AreaSelector.h"

#include "core/Database.h"
#include "core/Include.h"
#include "core/Marker.h"
#include "core/PointGeometry.h"
#include "core/Segment.h"
#include "core/Shell.h"
#include "core/Text.h"
#include "graphicsdb/selection/GeometryCache.h"

#include <algorithm>

namespace graphicsdb {
namespace {

Matrix4 toMatrix(const MatrixD &m)
{
    return Matrix4::fromDoubles(m.data());
}

bool leafOn(const NetState &state, int leaf)
{
    return state.leafVisible(leaf);
}

} // namespace

AreaSelector::AreaSelector(Database &database, SubtreeBoxes &boxes, const Camera &camera, const WindowRect &area)
    : camera_(camera), worldToWindow_(camera.worldToWindow()), area_(area), hits_(area), database_(database),
      boxes_(boxes), perspective_(camera.projection() == Projection::Perspective), minimumW_(camera.minimumW())
{
    // The camera's matrix is always invertible: its basis is orthonormal and its scales positive.
    worldToWindow_.inverse(windowToWorld_);
}

std::vector<SelectionEntry> AreaSelector::select(Segment &start)
{
    entries_.clear();
    order_ = 0;
    // Attributes and matrices start from the start segment's ownership chain.
    std::vector<Segment *> chain;
    for (Segment *s = &start; s != nullptr; s = s->owner()) {
        chain.push_back(s);
    }
    const NetState state = database_.ownershipState(start);
    ancestorKeys_.clear();
    for (std::size_t i = 1; i < chain.size(); ++i) {
        ancestorKeys_.push_back(chain[i]->publicKey());
    }
    pathKeys_.assign(1, start.publicKey());
    const Matrix4 objectToWindow = toMatrix(state.net) * worldToWindow_;
    if (AreaFrustum(area_, objectToWindow, minimumW_, perspective_).mayOverlap(boxes_.subtree(start))) {
        walk(start, state, 0);
    }
    return std::move(entries_);
}

void AreaSelector::walk(Segment &segment, const NetState &state, int depth)
{
    const Matrix4 objectToWindow = toMatrix(state.net) * worldToWindow_;
    const AreaFrustum frustum(area_, objectToWindow, minimumW_, perspective_);
    for (const SubtreeBoxes::Child &child : boxes_.children(segment)) {
        Object &o = *child.item;
        if (child.drawn == nullptr) {
            if (frustum.mayOverlap(child.box)) {
                testItem(static_cast<Geometry &>(o), state, objectToWindow);
            }
            ++order_;
            continue;
        }
        if (depth + 1 >= kMaxLevels || !frustum.mayOverlap(child.box)) {
            continue;
        }
        NetState inner = state;
        inner.enter(*child.drawn, database_.merged(*child.drawn));
        const std::size_t mark = pathKeys_.size();
        if (o.kind() == Kind::Include) {
            pathKeys_.push_back(o.publicKey());
        }
        pathKeys_.push_back(child.drawn->publicKey());
        walk(*child.drawn, inner, depth + 1);
        pathKeys_.resize(mark);
    }
}

bool AreaSelector::project(const Matrix4 &objectToWindow, const float *point, Vec3 &window) const
{
    const Vec4 h = objectToWindow.apply({point[0], point[1], point[2]});
    if (perspective_ && !(h.w > minimumW_)) {
        return false;
    }
    window = h.projected();
    return true;
}

void AreaSelector::testItem(Geometry &item, const NetState &state, const Matrix4 &objectToWindow)
{
    NearestHit best;
    bool hit = false;
    switch (item.kind()) {
    case Kind::Shell:
        hit = testShell(item, state, objectToWindow, best);
        break;
    case Kind::Polyline:
    case Kind::Polygon:
        hit = testPoints(item, state, objectToWindow, best);
        break;
    case Kind::Marker:
    case Kind::Text: {
        const int leaf = item.kind() == Kind::Marker ? kLeafMarkersOnly : kLeafText;
        if (!leafOn(state, leaf)) {
            return;
        }
        const std::array<double, 3> &p = item.kind() == Kind::Marker ? static_cast<const Marker &>(item).position()
                                                                     : static_cast<const Text &>(item).anchor();
        const Vec4 h = objectToWindow.apply({p[0], p[1], p[2]});
        if (perspective_ && !(h.w > minimumW_)) {
            return;
        }
        hit = hits_.testPoint(h.projected(), best);
        break;
    }
    default:
        break;
    }
    if (hit) {
        addEntry(item, best);
    }
}

bool AreaSelector::testShell(Geometry &item, const NetState &state, const Matrix4 &objectToWindow, NearestHit &best)
{
    const bool faces = leafOn(state, kLeafFaces);
    const bool edges = leafOn(state, kLeafEdges);
    const bool vertices = leafOn(state, kLeafVertices);
    if (!faces && !edges && !vertices) {
        return false;
    }
    const auto &shell = static_cast<const Shell &>(item);
    const float *points = shell.points().data();
    const int *faceList = shell.faceList().data();
    const ShellBvh *bvh = GeometryCache::of(item).bvh(item);
    const AreaFrustum frustum(area_, objectToWindow, minimumW_, perspective_);
    bool hit = false;
    bvh->query(frustum, [&](ShellBvh::Primitive primitive) {
        if (!ShellBvh::isFace(primitive)) {
            Vec3 window;
            if (vertices &&
                project(objectToWindow, points + 3 * static_cast<std::size_t>(ShellBvh::pointOf(primitive)), window)) {
                hit = hits_.testPoint(window, best) || hit;
            }
            return;
        }
        const int count = faceList[primitive];
        scratch_.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            const int index = faceList[primitive + 1 + k];
            // A face with a vertex too near a perspective camera is not drawn, so not selected.
            if (!project(objectToWindow, points + 3 * static_cast<std::size_t>(index),
                         scratch_[static_cast<std::size_t>(k)])) {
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

bool AreaSelector::testPoints(Geometry &item, const NetState &state, const Matrix4 &objectToWindow, NearestHit &best)
{
    const bool polygon = item.kind() == Kind::Polygon;
    const bool body = leafOn(state, polygon ? kLeafPolygons : kLeafLines);
    const bool vertices = leafOn(state, kLeafVertices);
    if (!body && !vertices) {
        return false;
    }
    const std::vector<float> &points = static_cast<const PointGeometry &>(item).points();
    const std::size_t n = points.size() / 3;
    scratch_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!project(objectToWindow, &points[3 * i], scratch_[i])) {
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
    SelectionEntry entry;
    entry.keys.reserve(1 + pathKeys_.size() + ancestorKeys_.size());
    entry.keys.push_back(item.publicKey());
    entry.keys.insert(entry.keys.end(), pathKeys_.rbegin(), pathKeys_.rend());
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
