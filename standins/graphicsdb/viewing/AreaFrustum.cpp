#include "graphicsdb/viewing/AreaFrustum.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphicsdb {
namespace {

// Relative slack so that rounding never culls a box that touches the area.
constexpr double kSlack = 1e-7;
// Relative margin by which a box must lie in front of a plane for the plane to be left out.
constexpr double kInFrontMargin = 1e-12;

// A plane with where the corner of a box that reaches farthest along its normal is in Corners, per
// axis: the max where the coefficient is not negative (a coefficient that is not a number takes the
// min, as a comparison with it is false).
template <class Plane> Plane makePlane(double a, double b, double c, double d)
{
    const auto far = [](double coefficient, int axis) {
        return static_cast<unsigned char>(coefficient >= 0.0 ? 3 + axis : axis);
    };
    return Plane{a, b, c, d, far(a, 0), far(b, 1), far(c, 2), -std::numeric_limits<double>::infinity()};
}

} // namespace

// The sum of the magnitudes of a plane's terms over a box, at their largest.
double AreaFrustum::magnitude(const Plane &p, const Corners &corners)
{
    const auto largest = [&corners](int axis) {
        return std::max(std::fabs(corners[axis]), std::fabs(corners[3 + axis]));
    };
    return std::fabs(p.a) * largest(0) + std::fabs(p.b) * largest(1) + std::fabs(p.c) * largest(2) + std::fabs(p.d);
}

// By more than the slack, relative to the magnitudes summed.
bool AreaFrustum::culls(const Plane &p, double best, const Corners &corners)
{
    return best < -kSlack * magnitude(p, corners);
}

void AreaFrustum::boundMagnitudesWithin(const CullBox &box)
{
    if (box.empty) {
        return;
    }
    // A box inside has no coordinate larger in magnitude, so no larger sum (every step of it rounds the
    // same way for larger terms): below the slack of this sum, the plane lies beyond it by more than its
    // own. A millionth more leaves room for any rounding.
    constexpr double kRoom = 1.0 + 1e-6;
    const Corners corners{box.min[0], box.min[1], box.min[2], box.max[0], box.max[1], box.max[2]};
    for (int i = 0; i < planeCount_; ++i) {
        planes_[i].surelyBeyond = -kSlack * (magnitude(planes_[i], corners) * kRoom);
    }
}

AreaFrustum::AreaFrustum(const WindowRect &area, const Matrix4 &m, double minimumW, bool perspective)
{
    // A point p with [p 1] M = (X, Y, Z, W) projects inside when X - left W >= 0, right W - X >= 0,
    // Y - bottom W >= 0 and top W - Y >= 0 (with W > 0). Each is a plane in object space: the column
    // combination dotted with [p 1].
    struct Coefficients {
        double a;
        double b;
        double c;
        double d;
    };
    auto column = [&m](int c) { return Coefficients{m[c], m[4 + c], m[8 + c], m[12 + c]}; };
    const Coefficients x = column(0);
    const Coefficients y = column(1);
    const Coefficients w = column(3);
    auto combine = [](const Coefficients &p, double s, const Coefficients &q) {
        return makePlane<Plane>(p.a + s * q.a, p.b + s * q.b, p.c + s * q.c, p.d + s * q.d);
    };
    auto negate = [](const Coefficients &p) { return Coefficients{-p.a, -p.b, -p.c, -p.d}; };
    planes_[planeCount_++] = combine(x, -area.left, w);
    planes_[planeCount_++] = combine(negate(x), area.right, w);
    planes_[planeCount_++] = combine(y, -area.bottom, w);
    planes_[planeCount_++] = combine(negate(y), area.top, w);
    if (perspective) {
        planes_[planeCount_++] = makePlane<Plane>(w.a, w.b, w.c, w.d - minimumW);
        nearPlane_ = true;
        perspective_ = true;
    }
}

void AreaFrustum::restoreAsMade()
{
    planeCount_ = perspective_ ? 5 : 4;
    nearPlane_ = perspective_;
    for (Plane &p : planes_) {
        p.surelyBeyond = -std::numeric_limits<double>::infinity();
    }
}

void AreaFrustum::leaveOutNearPlaneWithin(const CullBox &box)
{
    if (!nearPlane_ || box.empty) {
        return;
    }
    const Plane &p = planes_[planeCount_ - 1];
    const Corners corners{box.min[0], box.min[1], box.min[2], box.max[0], box.max[1], box.max[2]};
    // The least value of the plane over the box, at the corner opposite the far one. Rounding is far
    // below the margin, so the exact least value is positive too, and so is the plane's value at every
    // point of the box.
    const double least = p.a * corners[p.farX >= 3 ? p.farX - 3 : p.farX + 3] +
                         p.b * corners[p.farY >= 3 ? p.farY - 3 : p.farY + 3] +
                         p.c * corners[p.farZ >= 3 ? p.farZ - 3 : p.farZ + 3] + p.d;
    const auto largest = [&corners](int axis) {
        return std::max(std::fabs(corners[axis]), std::fabs(corners[3 + axis]));
    };
    const double magnitude =
        std::fabs(p.a) * largest(0) + std::fabs(p.b) * largest(1) + std::fabs(p.c) * largest(2) + std::fabs(p.d);
    if (least > kInFrontMargin * magnitude) {
        --planeCount_;
        nearPlane_ = false;
    }
}

bool AreaFrustum::mayOverlap(const Box3 &box) const
{
    if (box.isEmpty()) {
        return false;
    }
    const Vec3 &lo = box.min();
    const Vec3 &hi = box.max();
    return mayOverlapCorners({lo.x, lo.y, lo.z, hi.x, hi.y, hi.z});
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
