/*
 * Projects every workload triangle to normalised device coordinates once, in the constructor, and
 * files its index in each grid cell that its bounds touch. A query then walks the cells under its
 * window and runs the exact test on the candidates found there, stopping at the first hit. Filing
 * and lookup go through the same clamped cell functions, so geometry outside the screen lands in
 * border cells and is still found by windows that reach past the edge.
 */
#include "workload/AreaReference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace KavloBench {

namespace {

constexpr int kCellsX = 128;
constexpr int kCellsY = 96;

// Rectangle corners all strictly on the far side of an edge line, away from the triangle.
bool separatedByEdge(double px, double py, double qx, double qy, double ox, double oy, double left, double right,
                     double bottom, double top)
{
    // (nx, ny) is the edge turned by 90 degrees, so n.p - d is zero on the edge line and its sign
    // tells the side. For p = (0,0), q = (1,0), o = (0,1), side is -1; a rectangle from y = -2 to
    // -1 gives corner values 2 and 1, all opposite, hence separated.
    const double nx = qy - py;
    const double ny = px - qx;
    const double d = nx * px + ny * py;
    const double side = nx * ox + ny * oy - d;
    if (side == 0.0) {
        return false;   // a degenerate triangle: the bounds decide
    }
    const double corners[4] = {nx * left + ny * bottom - d, nx * right + ny * bottom - d, nx * left + ny * top - d,
                               nx * right + ny * top - d};
    for (double c : corners) {
        // A corner exactly on the line counts as contact, which keeps the rectangle's edges
        // inclusive.
        if ((side > 0.0 && c >= 0.0) || (side < 0.0 && c <= 0.0)) {
            return false;
        }
    }
    return true;
}

} // namespace

AreaReference::AreaReference(const Workload& workload)
{
    const WorkloadCamera& camera = workload.Camera();
    triangles_.reserve(static_cast<std::size_t>(workload.TriangleCount()));
    std::vector<Point2> projected;
    for (int leaf = 0; leaf < workload.LeafCount(); ++leaf) {
        const LeafMesh& mesh = workload.Mesh(leaf);
        const auto& t = workload.Translation(leaf);
        projected.clear();
        for (int v = 0; v < mesh.PointCount(); ++v) {
            const float* p = &mesh.positions[static_cast<std::size_t>(3 * v)];
            const Vec3d world{static_cast<double>(p[0]) + t[0], static_cast<double>(p[1]) + t[1],
                              static_cast<double>(p[2]) + t[2]};
            const Projected s = camera.Project(world);
            // One vertex at or before the near plane clears the flag for good. Project divides by
            // depth, so positions from behind the eye come out mirrored.
            allBeyondNear_ = allBeyondNear_ && s.depth > camera.Near();
            projected.push_back({s.x, s.y});
        }
        for (int f = 0; f < mesh.TriangleCount(); ++f) {
            const std::uint32_t* idx = &mesh.indices[static_cast<std::size_t>(3 * f)];
            // Indices are local to the leaf, which is why projected is refilled for each mesh.
            triangles_.push_back({projected[idx[0]], projected[idx[1]], projected[idx[2]]});
        }
    }
    cells_.resize(static_cast<std::size_t>(kCellsX * kCellsY));
    for (std::size_t i = 0; i < triangles_.size(); ++i) {
        const Triangle& tri = triangles_[i];
        const int x0 = cellX(std::min({tri.a.x, tri.b.x, tri.c.x}));
        const int x1 = cellX(std::max({tri.a.x, tri.b.x, tri.c.x}));
        const int y0 = cellY(std::min({tri.a.y, tri.b.y, tri.c.y}));
        const int y1 = cellY(std::max({tri.a.y, tri.b.y, tri.c.y}));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                cells_[static_cast<std::size_t>(y * kCellsX + x)].push_back(static_cast<int>(i));
            }
        }
    }
}

int AreaReference::cellX(double x) const
{
    // Maps -1 .. 1 to 0 .. 128: x = 0 gives cell 64, while x = 1 gives 128 and is clamped to 127.
    return std::clamp(static_cast<int>(std::floor((x + 1.0) * 0.5 * kCellsX)), 0, kCellsX - 1);
}

int AreaReference::cellY(double y) const
{
    return std::clamp(static_cast<int>(std::floor((y + 1.0) * 0.5 * kCellsY)), 0, kCellsY - 1);
}

bool AreaReference::meets(const Triangle& t, double left, double right, double bottom, double top)
{
    // The bounds cover the rectangle's two axes and the calls below the triangle's three edge
    // normals, together all the axes needed for two convex shapes.
    if (std::max({t.a.x, t.b.x, t.c.x}) < left || std::min({t.a.x, t.b.x, t.c.x}) > right ||
        std::max({t.a.y, t.b.y, t.c.y}) < bottom || std::min({t.a.y, t.b.y, t.c.y}) > top) {
        return false;
    }
    return !separatedByEdge(t.a.x, t.a.y, t.b.x, t.b.y, t.c.x, t.c.y, left, right, bottom, top) &&
           !separatedByEdge(t.b.x, t.b.y, t.c.x, t.c.y, t.a.x, t.a.y, left, right, bottom, top) &&
           !separatedByEdge(t.c.x, t.c.y, t.a.x, t.a.y, t.b.x, t.b.y, left, right, bottom, top);
}

bool AreaReference::AreaHit(double left, double right, double bottom, double top) const
{
    // Cells hold every triangle whose (clamped) bounds reach them, so the cells of the rectangle's
    // clamped bounds hold every candidate.
    for (int y = cellY(bottom); y <= cellY(top); ++y) {
        for (int x = cellX(left); x <= cellX(right); ++x) {
            // A triangle filed in several cells may be tested more than once, which cannot change
            // a yes-or-no answer.
            for (int i : cells_[static_cast<std::size_t>(y * kCellsX + x)]) {
                if (meets(triangles_[static_cast<std::size_t>(i)], left, right, bottom, top)) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace KavloBench
