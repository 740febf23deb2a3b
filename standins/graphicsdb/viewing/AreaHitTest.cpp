/*
 * Decides whether projected points, segments, chains and faces meet a window rectangle, and offers
 * candidate points near its centre, with their squared distances, to the caller's NearestHit.
 * Chains and outlines are split into segments, while a face is first checked for holding the
 * centre and then by its edges. Only x and y decide a hit; z is interpolated along. The tests keep
 * no state between calls, so results gather only in the NearestHit passed in.
 */
#include "graphicsdb/viewing/AreaHitTest.h"

#include "graphicsdb/viewing/WindowEdges.h"

#include <algorithm>
#include <cmath>

namespace graphicsdb {
namespace {

// Relative size below which a projected face counts as having no area.
constexpr double kFlatFace = 1e-12;
// Barycentric slack when looking for the fan triangle that holds the centre.
constexpr double kBarycentricSlack = 1e-9;

// Sums the cross products of successive vertices, which gives twice the area, positive for
// counterclockwise order with y up: the unit square gives 2.
double SignedArea2(const Vec3 *p, int n)
{
    double sum = 0.0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        sum += (p[j].x * p[i].y) - (p[i].x * p[j].y);
    }
    return sum;
}

// Squares the longer side of the x, y bounding box, so that it scales like an area and the
// flatness test does not depend on the face's size. Reads p[0], so n must be at least 1.
double ExtentSquared(const Vec3 *p, int n)
{
    double minX = p[0].x;
    double maxX = p[0].x;
    double minY = p[0].y;
    double maxY = p[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, p[i].x);
        maxX = std::max(maxX, p[i].x);
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    const double extent = std::max(maxX - minX, maxY - minY);
    return extent * extent;
}

} // namespace

AreaHitTest::AreaHitTest(const WindowRect &area) : area_(area), cx_(area.centreX()), cy_(area.centreY()) {}

inline double AreaHitTest::squaredDistanceToCentre(const Vec3 &p) const
{
    const double dx = p.x - cx_;
    const double dy = p.y - cy_;
    return dx * dx + dy * dy;
}

inline Vec3 AreaHitTest::nearestOnSegment(const Vec3 &a, const Vec3 &b) const
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0.0) {
        // Projects the centre onto the line and clamps to the ends: with a = (0, 0), b = (4, 0)
        // and the centre at (1, 3), t = 4 / 16 = 0.25, giving (1, 0).
        t = std::clamp(((cx_ - a.x) * dx + (cy_ - a.y) * dy) / lengthSquared, 0.0, 1.0);
    } else if (b.z < a.z) {
        t = 1.0; // both ends project to one point: the nearer one shows
    }
    return {a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z)};
}

inline bool AreaHitTest::meets(const Vec3 &a, const Vec3 &b) const
{
    double t0 = 0.0;
    double t1 = 1.0;
    return ClipSegmentToRect(area_, a.x, a.y, b.x, b.y, t0, t1);
}

bool AreaHitTest::segmentMeets(const Vec3 &a, const Vec3 &b) const
{
    return meets(a, b);
}

bool AreaHitTest::containsCentre(const Vec3 *points, int n) const
{
    return holdsCentre(points, n);
}

inline bool AreaHitTest::holdsCentre(const Vec3 *points, int n) const
{
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        double x = 0.0;
        if (EdgeCrossesRow(points[i], points[j], cy_, x) && cx_ < x) {
            // Each crossing to the right of the centre flips the answer, so an odd count means
            // inside.
            inside = !inside;
        }
    }
    return inside;
}

inline double AreaHitTest::zAtCentre(const Vec3 *points, int n) const
{
    for (int i = 1; i + 1 < n; ++i) {
        const Vec3 &a = points[0];
        const Vec3 &b = points[i];
        const Vec3 &c = points[i + 1];
        const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        // A fan triangle without area would divide by zero below.
        if (det == 0.0) {
            continue;
        }
        const double u = ((cx_ - a.x) * (c.y - a.y) - (c.x - a.x) * (cy_ - a.y)) / det;
        const double v = ((b.x - a.x) * (cy_ - a.y) - (cx_ - a.x) * (b.y - a.y)) / det;
        if (u >= -kBarycentricSlack && v >= -kBarycentricSlack && u + v <= 1.0 + kBarycentricSlack) {
            return a.z + u * (b.z - a.z) + v * (c.z - a.z);
        }
    }
    // Only a non-planar outline gets here: take the nearest vertex's depth.
    int nearest = 0;
    for (int i = 1; i < n; ++i) {
        if (squaredDistanceToCentre(points[i]) < squaredDistanceToCentre(points[nearest])) {
            nearest = i;
        }
    }
    return points[nearest].z;
}

bool AreaHitTest::testPoint(const Vec3 &p, NearestHit &best) const
{
    if (!area_.contains(p.x, p.y)) {
        return false;
    }
    best.offer(squaredDistanceToCentre(p), p);
    return true;
}

bool AreaHitTest::testSegment(const Vec3 &a, const Vec3 &b, NearestHit &best) const
{
    if (!meets(a, b)) {
        return false;
    }
    const Vec3 near = nearestOnSegment(a, b);
    best.offer(squaredDistanceToCentre(near), near);
    return true;
}

bool AreaHitTest::testPolyline(const Vec3 *points, int n, NearestHit &best) const
{
    if (n <= 0) {
        return false;
    }
    if (n == 1) {
        return testPoint(points[0], best);
    }
    bool hit = false;
    for (int i = 0; i + 1 < n; ++i) {
        // The test stands left of the || so that later segments are still offered after a first
        // hit.
        hit = testSegment(points[i], points[i + 1], best) || hit;
    }
    return hit;
}

bool AreaHitTest::testOutline(const Vec3 *points, int n, NearestHit &best) const
{
    // With two points, the closing loop would test the same segment twice.
    if (n <= 2) {
        return testPolyline(points, n, best);
    }
    bool hit = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        hit = testSegment(points[j], points[i], best) || hit;
    }
    return hit;
}

bool AreaHitTest::testFace(const Vec3 *points, int n, NearestHit &best) const
{
    if (n < 3) {
        return testPolyline(points, n, best);
    }
    // Whether the face is flat matters only when it holds the centre, which most faces tested do not.
    if (holdsCentre(points, n) && !(std::fabs(SignedArea2(points, n)) <= kFlatFace * ExtentSquared(points, n))) {
        // The centre itself belongs to the face, so the distance is 0 and no edge needs testing. A
        // flat face falls through to its edges instead.
        best.offer(0.0, {cx_, cy_, zAtCentre(points, n)});
        return true;
    }
    bool touches = false;
    // Stops at the first edge that meets the area. Nothing is offered until a hit is certain, so a
    // miss leaves best untouched.
    for (int i = 0, j = n - 1; i < n && !touches; j = i++) {
        touches = meets(points[j], points[i]);
    }
    if (!touches) {
        return false;
    }
    // The face is hit; its point nearest the centre lies on its outline.
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vec3 near = nearestOnSegment(points[j], points[i]);
        best.offer(squaredDistanceToCentre(near), near);
    }
    return true;
}

} // namespace graphicsdb
