#include "graphicsdb/selection/AreaSelector.h"

#include "core/Marker.h"
#include "core/PointGeometry.h"
#include "core/Segment.h"
#include "core/Shell.h"
#include "core/Text.h"
#include "graphicsdb/selection/GeometryCache.h"
#include "graphicsdb/viewing/Lanes.h"
#include "graphicsdb/viewing/Prefetch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace graphicsdb {

namespace {

// Points of the largest shell whose projections a selector keeps for the next selection; a larger
// shell's are let go after the selection that needed them.
constexpr std::size_t kKeptProjections = std::size_t{1} << 16;

// With a margin far above the rounding of the projection, so that a point on the area's edge is never
// lost.
constexpr double kRectangleMargin = 1e-9;

// Sides of the area a projected vertex lies beyond (by more than the margin), and a vertex that projects
// at all (one too near a perspective camera does not, and is marked 0). A primitive may meet the area
// exactly when the marks of its corners have kProjects and no side in common.
constexpr unsigned char kBeyondLeft = 1;
constexpr unsigned char kBeyondRight = 2;
constexpr unsigned char kBeyondBottom = 4;
constexpr unsigned char kBeyondTop = 8;
constexpr unsigned char kProjects = 16;
constexpr unsigned char kUnprojected = 0;

} // namespace

AreaSelector::AreaSelector(Database &database, SubtreeBoxes &boxes)
    : area_{0.0, 0.0, 0.0, 0.0}, widenedArea_{0.0, 0.0, 0.0, 0.0}, hits_(area_), walk_(database, boxes)
{
}

const Matrix4 &AreaSelector::windowToWorld()
{
    // Made at the first hit: a selection that hits nothing needs no inverse. The camera's matrix is always
    // invertible: its basis is orthonormal and its scales positive. Kept for the next selections while
    // the camera stays the same (select drops it otherwise).
    if (!windowToWorld_) {
        windowToWorld_.emplace();
        worldToWindow_.inverse(*windowToWorld_);
    }
    return *windowToWorld_;
}

std::vector<SelectionEntry> AreaSelector::select(Segment &start, const Camera &camera, const WindowRect &area)
{
    // A view is mostly picked in again and again: the inverse of its matrix, the same bit for bit, is
    // the same too.
    const Matrix4 worldToWindow = camera.worldToWindow();
    if (std::memcmp(worldToWindow.data(), worldToWindow_.data(), sizeof(double) * 16) != 0) {
        windowToWorld_.reset();
    }
    worldToWindow_ = worldToWindow;
    area_ = area;
    hits_ = AreaHitTest(area);
    widenedArea_ = {area.left - kRectangleMargin, area.right + kRectangleMargin, area.bottom - kRectangleMargin,
                    area.top + kRectangleMargin};
    perspective_ = camera.projection() == Projection::Perspective;
    minimumW_ = camera.minimumW();
    // A selection that failed half way may have left levels behind.
    levels_.clear();
    entries_.clear();
    entries_.reserve(lastEntryCount_);
    order_ = 0;
    ancestorKeys_.clear();
    for (const Segment *s = start.owner(); s != nullptr; s = s->owner()) {
        ancestorKeys_.push_back(s->publicKey());
    }
    walk_.walk(start, *this);
    if (projected_.size() > kKeptProjections) {
        releaseProjections();
    }
    lastEntryCount_ = entries_.size();
    std::vector<SelectionEntry> entries = std::move(entries_);
    entries_.clear();
    return entries;
}

void AreaSelector::releaseProjections()
{
    // The stamps go with the projections they date, and the counter starts again with them.
    std::vector<Vec3>().swap(projected_);
    std::vector<std::uint32_t>().swap(projectedStamp_);
    std::vector<unsigned char>().swap(projectedOk_);
    std::vector<unsigned char>().swap(sides_);
    shellStamp_ = 0;
}

AreaSelector::Level::Level(const Matrix4 &net, const Matrix4 &worldToWindow, const WindowRect &area,
                           double minimumW, bool perspective)
    : objectToWindow(net * worldToWindow), frustum(area, objectToWindow, minimumW, perspective)
{
    for (int i = 0; i < 12; ++i) {
        reach[i] = std::fabs(objectToWindow[i]);
    }
}

void AreaSelector::enterSegment(const Segment &segment, const NetState &state)
{
    // Without a matrix of its own a segment has its owner's net matrix (NetState::enter changes the net
    // only by a segment's matrix), so the owner's level serves, with its frustum as it was made rather
    // than as the owner's runs narrowed it: no products to work out again.
    if (segment.matrix() == nullptr && !levels_.empty()) {
        levels_.emplace_back(levels_.back());
        levels_.back().frustum.restoreAsMade();
        return;
    }
    levels_.emplace_back(Matrix4::fromDoubles(state.net.data()), worldToWindow_, area_, minimumW_, perspective_);
}

void AreaSelector::leaveSegment(const Segment &)
{
    levels_.pop_back();
}

bool AreaSelector::accepts(const Box3 &box)
{
    return levels_.back().frustum.mayOverlap(box);
}

bool AreaSelector::acceptsCullBox(const CullBox &box)
{
    return levels_.back().frustum.mayOverlap(box);
}

void AreaSelector::beginRuns(const CullBox &all)
{
    // A segment of many children mostly lies wholly in front of a perspective camera: its boxes and balls
    // are then tested against the sides of the area alone. Its boxes all lie inside this one, which
    // bounds how far a plane must lie beyond them to cull them.
    levels_.back().frustum.leaveOutNearPlaneWithin(all);
    levels_.back().frustum.boundMagnitudesWithin(all);
}

namespace {

// A point in window coordinates; false when it lies too near a perspective camera (w not above minimumW).
inline bool projectPoint(const Matrix4 &objectToWindow, bool perspective, double minimumW, const float *point,
                         Vec3 &window)
{
    const Vec4 h = objectToWindow.apply({point[0], point[1], point[2]});
    if (perspective && !(h.w > minimumW)) {
        return false;
    }
    window = h.projected();
    return true;
}

// The same where w can only be positive (a perspective view with a minimumW of at least 0): there the
// plain division is what projected() gives, as dividing by a w of exactly 1 changes nothing, and its two
// tests of w are spared.
inline bool projectPointInFront(const Matrix4 &objectToWindow, double minimumW, const float *point, Vec3 &window)
{
    const Vec4 h = objectToWindow.apply({point[0], point[1], point[2]});
    if (!(h.w > minimumW)) {
        return false;
    }
    window = {h.x / h.w, h.y / h.w, h.z / h.w};
    return true;
}

// projectPointInFront for two points at once (window and the points' coordinates), with the sides of
// the area each lies beyond and kProjects, or kUnprojected: the same operations lane by lane. The
// window point of a point that does not project is left unspecified, as nothing reads it.
inline void projectPairInFront(const Matrix4 &m, double minimumW, const WindowRect &limits, const float *points,
                               Vec3 *window, unsigned char *sides)
{
    const float *p = points;
    const float *q = points + 3;
    const Lanes x{p[0], q[0]};
    const Lanes y{p[1], q[1]};
    const Lanes z{p[2], q[2]};
    // As Matrix4::apply adds them up.
    const auto coordinate = [&](int c) { return x * m[c] + y * m[4 + c] + z * m[8 + c] + m[12 + c]; };
    const Lanes w = coordinate(3);
    const Lanes wx = coordinate(0) / w;
    const Lanes wy = coordinate(1) / w;
    const Lanes wz = coordinate(2) / w;
    const LaneMask shows = w > minimumW;
    const LaneMask beyond = ((wx < limits.left) & kBeyondLeft) | ((wx > limits.right) & kBeyondRight) |
                            ((wy < limits.bottom) & kBeyondBottom) | ((wy > limits.top) & kBeyondTop);
    const LaneMask marked = shows & (beyond | kProjects);
    window[0] = {wx[0], wy[0], wz[0]};
    window[1] = {wx[1], wy[1], wz[1]};
    sides[0] = static_cast<unsigned char>(marked[0]);
    sides[1] = static_cast<unsigned char>(marked[1]);
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four doubles at once, in the 32-byte registers that most x86-64 processors have (asked for at run time):
// the same IEEE operations lane by lane, so the same bits. Only "avx" is asked for, not "fma", so that no
// multiply and add can be fused into one rounding.
using WideLanes = double __attribute__((vector_size(32)));
using WideLaneMask = std::int64_t __attribute__((vector_size(32)));

bool hasWideLanes()
{
    static const bool has = __builtin_cpu_supports("avx") != 0;
    return has;
}

// projectPairInFront for four points at a time, as many groups of four as count holds; returns how many
// points it has done.
__attribute__((target("avx"))) std::size_t projectFoursInFront(const Matrix4 &m, double minimumW,
                                                              const WindowRect &limits, const float *points,
                                                              std::size_t count, Vec3 *window,
                                                              unsigned char *sides)
{
    std::size_t done = 0;
    for (; done + 4 <= count; done += 4) {
        const float *p = points + 3 * done;
        const WideLanes x{p[0], p[3], p[6], p[9]};
        const WideLanes y{p[1], p[4], p[7], p[10]};
        const WideLanes z{p[2], p[5], p[8], p[11]};
        // As Matrix4::apply adds them up.
        const WideLanes w = x * m[3] + y * m[7] + z * m[11] + m[15];
        const WideLanes wx = (x * m[0] + y * m[4] + z * m[8] + m[12]) / w;
        const WideLanes wy = (x * m[1] + y * m[5] + z * m[9] + m[13]) / w;
        const WideLanes wz = (x * m[2] + y * m[6] + z * m[10] + m[14]) / w;
        const WideLaneMask shows = w > minimumW;
        const WideLaneMask beyond = ((wx < limits.left) & kBeyondLeft) | ((wx > limits.right) & kBeyondRight) |
                                    ((wy < limits.bottom) & kBeyondBottom) | ((wy > limits.top) & kBeyondTop);
        const WideLaneMask marked = shows & (beyond | kProjects);
        for (int k = 0; k < 4; ++k) {
            window[done + k] = {wx[k], wy[k], wz[k]};
            sides[done + k] = static_cast<unsigned char>(marked[k]);
        }
    }
    return done;
}
#endif

} // namespace

inline bool AreaSelector::project(const float *point, Vec3 &window) const
{
    return projectPoint(levels_.back().objectToWindow, perspective_, minimumW_, point, window);
}

void AreaSelector::startShell(int pointCount)
{
    // Vertices are shared by several faces: each is projected once per shell.
    if (++shellStamp_ == 0) {
        std::fill(projectedStamp_.begin(), projectedStamp_.end(), 0);
        shellStamp_ = 1;
    }
    if (projectedStamp_.size() < static_cast<std::size_t>(pointCount)) {
        projectedStamp_.resize(static_cast<std::size_t>(pointCount), 0);
        projected_.resize(static_cast<std::size_t>(pointCount));
        projectedOk_.resize(static_cast<std::size_t>(pointCount), 0);
        sides_.resize(static_cast<std::size_t>(pointCount), 0);
    }
}

bool AreaSelector::projectVertex(const float *points, int index, Vec3 &window)
{
    const auto i = static_cast<std::size_t>(index);
    if (projectedStamp_[i] != shellStamp_) {
        projectedStamp_[i] = shellStamp_;
        projectedOk_[i] = project(points + 3 * i, projected_[i]) ? 1 : 0;
    }
    window = projected_[i];
    return projectedOk_[i] != 0;
}

bool AreaSelector::missesArea(double minX, double maxX, double minY, double maxY) const
{
    const WindowRect &limits = widenedArea_;
    return maxX < limits.left || minX > limits.right || maxY < limits.bottom || minY > limits.top;
}

unsigned char AreaSelector::sidesBeyond(const WindowRect &limits, const Vec3 &window)
{
    // A face misses the area (missesArea of its rectangle) exactly when all its vertices lie beyond one side.
    return static_cast<unsigned char>((window.x < limits.left ? kBeyondLeft : 0) |
                                      (window.x > limits.right ? kBeyondRight : 0) |
                                      (window.y < limits.bottom ? kBeyondBottom : 0) |
                                      (window.y > limits.top ? kBeyondTop : 0));
}

ShellBvh::Candidate AreaSelector::rectangleBound(double minX, double maxX, double minY, double maxY,
                                                 double minZ) const
{
    if (missesArea(minX, maxX, minY, maxY)) {
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0};
    }
    const Vec3 c = hits_.centre();
    const double dx = std::max({0.0, minX - c.x, c.x - maxX});
    const double dy = std::max({0.0, minY - c.y, c.y - maxY});
    return {dx * dx + dy * dy, minZ, 0};
}

ShellBvh::Candidate AreaSelector::faceBound(const Vec3 *points, int count) const
{
    double minX = points[0].x;
    double maxX = minX;
    double minY = points[0].y;
    double maxY = minY;
    double minZ = points[0].z;
    for (int k = 1; k < count; ++k) {
        minX = std::min(minX, points[k].x);
        maxX = std::max(maxX, points[k].x);
        minY = std::min(minY, points[k].y);
        maxY = std::max(maxY, points[k].y);
        minZ = std::min(minZ, points[k].z);
    }
    return rectangleBound(minX, maxX, minY, maxY, minZ);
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

void AreaSelector::prefetchGeometry(Geometry &item)
{
    // What testShell reads first: the item's cache with the ball and the hierarchy.
    prefetchBytes(item.cache().get(), sizeof(GeometryCache));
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

namespace {

// Slack on the bounds of a best-first search, far above rounding in window coordinates (which span about
// -1 .. 1): a node is dropped only when it is clearly worse.
constexpr double kDistanceSlack = 1e-9;
constexpr double kDepthSlack = 1e-7;

// Whether a hit is better than another: nearer the centre, or as near and in front.
bool nearer(const NearestHit &a, const NearestHit &b)
{
    return a.distanceSquared < b.distanceSquared ||
           (a.distanceSquared == b.distanceSquared && a.window.z < b.window.z);
}

bool tied(const NearestHit &a, const NearestHit &b)
{
    return a.distanceSquared == b.distanceSquared && a.window.z == b.window.z;
}

} // namespace

ShellBvh::Candidate AreaSelector::windowBound(const float *lo, const float *hi) const
{
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Open bounds when the box reaches too near a perspective camera: it may show anywhere. A box wholly
    // behind that limit shows nowhere.
    constexpr ShellBvh::Candidate kOpen{0.0, -kInfinity, 0};
    constexpr ShellBvh::Candidate kNowhere{kInfinity, kInfinity, 0};
    // Each homogeneous window coordinate over the box lies within its value at the centre plus or minus
    // the sum of the half extents times the matrix column: an interval per coordinate, cheaper than the
    // eight corners and still a true bound. Hierarchy boxes are never empty.
    const Level &level = levels_.back();
    const Matrix4 &m = level.objectToWindow;
    const double *r = level.reach;
    const double lx = lo[0], ly = lo[1], lz = lo[2];
    const double hx = hi[0], hy = hi[1], hz = hi[2];
    const Vec4 centre = m.apply({(lx + hx) * 0.5, (ly + hy) * 0.5, (lz + hz) * 0.5});
    const double ex = (hx - lx) * 0.5;
    const double ey = (hy - ly) * 0.5;
    const double ez = (hz - lz) * 0.5;
    auto spread = [&](int column) { return ex * r[column] + ey * r[4 + column] + ez * r[8 + column]; };
    const double sx = spread(0);
    const double sy = spread(1);
    const double sz = spread(2);
    const double sw = spread(3);
    const double wLow = centre.w - sw;
    const double wHigh = centre.w + sw;
    if (perspective_) {
        if (!(wHigh > minimumW_)) {
            return kNowhere;
        }
        if (!(wLow > minimumW_)) {
            return kOpen;
        }
    } else if (!(wLow > 0.0)) {
        return kOpen;   // a projective modelling matrix: leave such boxes to the primitives
    }
    // The least and greatest of v / w for v and w in their intervals, w > 0.
    auto least = [&](double v) { return v / (v >= 0.0 ? wHigh : wLow); };
    auto greatest = [&](double v) { return v / (v >= 0.0 ? wLow : wHigh); };
    const double minX = least(centre.x - sx);
    const double maxX = greatest(centre.x + sx);
    const double minY = least(centre.y - sy);
    const double maxY = greatest(centre.y + sy);
    const double minZ = least(centre.z - sz);
    // Nothing inside can meet the area when the rectangle misses it.
    return rectangleBound(minX, maxX, minY, maxY, minZ);
}

template <class Skip, class Visit>
void AreaSelector::scanShell(const ShellBvh &bvh, const Shell &shell, bool vertices, const NearestHit &best,
                             Skip &&skip, Visit &&visit)
{
    // Every vertex projected once, with the sides of the area it lies beyond (which also tell whether it
    // projects at all: the scan reads no stamps). Read through locals: the byte stores could otherwise
    // alias the matrix and the area and make every vertex load them again.
    const float *points = shell.points().data();
    const auto pointCount = static_cast<std::size_t>(shell.pointCount());
    const Matrix4 objectToWindow = levels_.back().objectToWindow;
    const bool perspective = perspective_;
    const double minimumW = minimumW_;
    const WindowRect limits = widenedArea_;
    Vec3 *projected = projected_.data();
    unsigned char *sides = sides_.data();
    const auto projectFrom = [&](std::size_t first, auto projectOne) {
        for (std::size_t i = first; i < pointCount; ++i) {
            const bool ok = projectOne(points + 3 * i, projected[i]);
            sides[i] = ok ? static_cast<unsigned char>(sidesBeyond(limits, projected[i]) | kProjects)
                          : kUnprojected;
        }
    };
    if (perspective && minimumW >= 0.0) {
        // Four at a time where the processor can, then two at a time, the last odd one alone.
        std::size_t paired = 0;
#if defined(__x86_64__) && defined(__GNUC__)
        if (hasWideLanes()) {
            paired = projectFoursInFront(objectToWindow, minimumW, limits, points, pointCount, projected, sides);
        }
#endif
        for (; paired + 2 <= pointCount; paired += 2) {
            projectPairInFront(objectToWindow, minimumW, limits, points + 3 * paired, projected + paired,
                               sides + paired);
        }
        projectFrom(paired, [&](const float *point, Vec3 &window) {
            return projectPointInFront(objectToWindow, minimumW, point, window);
        });
    } else {
        projectFrom(0, [&](const float *point, Vec3 &window) {
            return projectPoint(objectToWindow, perspective, minimumW, point, window);
        });
    }
    // The primitives that may meet the area, each with the bound visit finds for it.
    queue_.clear();
    const std::uint16_t *corners = bvh.corners();
    const auto count = static_cast<std::uint32_t>(bvh.primitiveCount());
    for (std::uint32_t rank = 0; rank < count; ++rank) {
        const std::uint16_t *corner = corners + 3 * static_cast<std::size_t>(rank);
        // All beyond one side: its rectangle misses the area. A vertex that does not project: not drawn.
        if ((sides[corner[0]] & sides[corner[1]] & sides[corner[2]]) != kProjects) {
            continue;
        }
        if (!vertices && !ShellBvh::isFace(bvh.primitive(rank))) {
            continue;
        }
        const Vec3 &p = projected[corner[0]];
        const Vec3 &q = projected[corner[1]];
        const Vec3 &r = projected[corner[2]];
        ShellBvh::Candidate bound =
            rectangleBound(std::min({p.x, q.x, r.x}), std::max({p.x, q.x, r.x}), std::min({p.y, q.y, r.y}),
                           std::max({p.y, q.y, r.y}), std::min({p.z, q.z, r.z}));
        // Coordinates that are not numbers give no order: such a primitive goes first, unbounded.
        if (!(bound.distance >= 0.0) || std::isnan(bound.z)) {
            bound.distance = 0.0;
            bound.z = -std::numeric_limits<double>::infinity();
        }
        bound.node = rank;
        queue_.push_back(bound);
    }
    // Near first, so that most of what comes later is dropped untested (the order changes what is
    // tested, never what is found: ties go to the lowest rank). Rectangles that hold the centre come
    // first, front to back; once one of them is hit, nothing else can beat it and the rest need no order.
    // Otherwise only the nearest of the rest goes first: its hit mostly drops the others, and sorting them
    // all cost more than the few it would have spared.
    const auto visitAll = [&](std::vector<ShellBvh::Candidate>::iterator from,
                              std::vector<ShellBvh::Candidate>::iterator to) {
        for (; from != to; ++from) {
            if (!skip(*from)) {
                visit(bvh.primitive(from->node), from->node);
            }
        }
    };
    const auto centred = std::partition(queue_.begin(), queue_.end(),
                                        [](const ShellBvh::Candidate &x) { return x.distance == 0.0; });
    std::sort(queue_.begin(), centred,
              [](const ShellBvh::Candidate &x, const ShellBvh::Candidate &y) { return x.z < y.z; });
    visitAll(queue_.begin(), centred);
    if (!best.found || best.distanceSquared != 0.0) {
        const auto nearer = [](const ShellBvh::Candidate &x, const ShellBvh::Candidate &y) {
            return x.distance < y.distance || (x.distance == y.distance && x.z < y.z);
        };
        if (centred != queue_.end()) {
            std::iter_swap(centred, std::min_element(centred, queue_.end(), nearer));
        }
    }
    visitAll(centred, queue_.end());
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
    GeometryCache &cache = GeometryCache::of(item);
    // Most shells whose box meets the area's frustum near its edges lie wholly outside it; their
    // hierarchies are not even built.
    const ShellBvh::Ball &ball = cache.ball(item);
    if (!levels_.back().frustum.mayOverlapBall(ball.centre, ball.radius)) {
        return false;
    }
    const ShellBvh *bvh = cache.bvh(item);
    // A scan reads all of these whole: asked for at once, their misses overlap instead of following one
    // another.
    if (bvh->corners() != nullptr) {
        prefetchBytes(points, shell.points().size() * sizeof(float));
        prefetchBytes(bvh->corners(), 3 * bvh->primitiveCount() * sizeof(std::uint16_t));
        prefetchBytes(bvh->primitives(), bvh->primitiveCount() * sizeof(ShellBvh::Primitive));
    }
    bool hit = false;
    // Best first: once something is hit, nodes whose window bounds cannot beat it are never opened. Ties
    // go to the primitive a depth-first walk of the hierarchy meets first (lowest rank), so the hit point
    // is the one a full walk would keep.
    std::uint32_t bestRank = 0;
    const auto skip = [&](const ShellBvh::Candidate &c) {
        if (!best.found) {
            return false;
        }
        const double d = best.distanceSquared;
        return c.distance > d + kDistanceSlack * d + kDistanceSlack * kDistanceSlack ||
               (d == 0.0 && c.z > best.window.z + kDepthSlack);
    };
    const auto keep = [&](const NearestHit &local, std::uint32_t rank) {
        if (local.found && (!best.found || nearer(local, best) || (tied(local, best) && rank < bestRank))) {
            best = local;
            bestRank = rank;
        }
    };
    const auto key = [this](const float *min, const float *max) { return windowBound(min, max); };
    // A face gathered in scratch_, by what of it shows.
    const auto testGathered = [&](std::uint32_t rank) {
        NearestHit local;
        const int count = static_cast<int>(scratch_.size());
        // A filled face covers its edges and vertices: nothing of them hits where the face does not,
        // and none of their points is nearer the centre than the face's own.
        if (faces) {
            hit = hits_.testFace(scratch_.data(), count, local) || hit;
        } else {
            if (edges) {
                hit = hits_.testOutline(scratch_.data(), count, local) || hit;
            }
            if (vertices) {
                for (const Vec3 &v : scratch_) {
                    hit = hits_.testPoint(v, local) || hit;
                }
            }
        }
        keep(local, rank);
    };
    const auto visit = [&](ShellBvh::Primitive primitive, std::uint32_t rank) {
        if (!ShellBvh::isFace(primitive)) {
            NearestHit local;
            Vec3 window;
            if (vertices && project(points + 3 * static_cast<std::size_t>(ShellBvh::pointOf(primitive)), window)) {
                hit = hits_.testPoint(window, local) || hit;
            }
            keep(local, rank);
            return;
        }
        const int count = shell.faceSize(primitive);
        scratch_.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            // A face with a vertex too near a perspective camera is not drawn, so not selected.
            if (!projectVertex(points, shell.faceIndex(primitive, k), scratch_[static_cast<std::size_t>(k)])) {
                return;
            }
        }
        // A face whose projected rectangle misses the area, or cannot beat the best hit, needs no test.
        const ShellBvh::Candidate bound = faceBound(scratch_.data(), count);
        if (bound.distance == std::numeric_limits<double>::infinity() || skip(bound)) {
            return;
        }
        testGathered(rank);
    };
    // The scan has projected every vertex and bounded the face already.
    const auto visitScanned = [&](ShellBvh::Primitive primitive, std::uint32_t rank) {
        if (!ShellBvh::isFace(primitive)) {
            visit(primitive, rank);
            return;
        }
        const std::uint16_t *corners = bvh->corners() + 3 * static_cast<std::size_t>(rank);
        scratch_.resize(3);
        for (std::size_t k = 0; k < 3; ++k) {
            scratch_[k] = projected_[corners[k]];
        }
        testGathered(rank);
    };
    startShell(shell.pointCount());
    if (bvh->corners() != nullptr) {
        scanShell(*bvh, shell, vertices, best, skip, visitScanned);
    } else {
        bvh->nearestFirst(queue_, key, skip, visit);
    }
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
    const Vec3 world = windowToWorld().transformPoint(best.window);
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
