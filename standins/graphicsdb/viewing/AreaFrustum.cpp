#include "graphicsdb/viewing/AreaFrustum.h"

#include <algorithm>
#include <cmath>

namespace graphicsdb {
namespace {

// Relative slack so that rounding never culls a box that touches the area.
constexpr double kSlack = 1e-7;

} // namespace

AreaFrustum::AreaFrustum(const WindowRect &area, const Matrix4 &m, double minimumW, bool perspective)
{
    // A point p with [p 1] M = (X, Y, Z, W) projects inside when X - left W >= 0, right W - X >= 0,
    // Y - bottom W >= 0 and top W - Y >= 0 (with W > 0). Each is a plane in object space: the column
    // combination dotted with [p 1].
    auto column = [&m](int c) { return Plane{m[c], m[4 + c], m[8 + c], m[12 + c]}; };
    const Plane x = column(0);
    const Plane y = column(1);
    const Plane w = column(3);
    auto combine = [](const Plane &p, double s, const Plane &q) {
        return Plane{p.a + s * q.a, p.b + s * q.b, p.c + s * q.c, p.d + s * q.d};
    };
    auto negate = [](const Plane &p) { return Plane{-p.a, -p.b, -p.c, -p.d}; };
    planes_[planeCount_++] = combine(x, -area.left, w);
    planes_[planeCount_++] = combine(negate(x), area.right, w);
    planes_[planeCount_++] = combine(y, -area.bottom, w);
    planes_[planeCount_++] = combine(negate(y), area.top, w);
    if (perspective) {
        planes_[planeCount_++] = Plane{w.a, w.b, w.c, w.d - minimumW};
    }
}

bool AreaFrustum::mayOverlap(const Box3 &box) const
{
    if (box.isEmpty()) {
        return false;
    }
    const Vec3 &lo = box.min();
    const Vec3 &hi = box.max();
    for (int i = 0; i < planeCount_; ++i) {
        const Plane &p = planes_[i];
        // The largest value of the plane over the box, at the corner the normal points to.
        const double best = p.a * (p.a >= 0.0 ? hi.x : lo.x) + p.b * (p.b >= 0.0 ? hi.y : lo.y) +
                            p.c * (p.c >= 0.0 ? hi.z : lo.z) + p.d;
        if (best >= 0.0) {
            continue;
        }
        const double magnitude = std::fabs(p.a) * std::max(std::fabs(lo.x), std::fabs(hi.x)) +
                                 std::fabs(p.b) * std::max(std::fabs(lo.y), std::fabs(hi.y)) +
                                 std::fabs(p.c) * std::max(std::fabs(lo.z), std::fabs(hi.z)) + std::fabs(p.d);
        if (best < -kSlack * magnitude) {
            return false;
        }
    }
    return true;
}

bool AreaFrustum::mayOverlapBall(const Vec3 &centre, double radius) const
{
    for (int i = 0; i < planeCount_; ++i) {
        const Plane &p = planes_[i];
        // The largest value of the plane over the ball: at its centre plus the radius along the normal.
        const double reach = radius * std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        const double best = p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d + reach;
        if (best >= 0.0) {
            continue;
        }
        const double magnitude = std::fabs(p.a * centre.x) + std::fabs(p.b * centre.y) + std::fabs(p.c * centre.z) +
                                 std::fabs(p.d) + reach;
        if (best < -kSlack * magnitude) {
            return false;
        }
    }
    return true;
}

} // namespace graphicsdb
