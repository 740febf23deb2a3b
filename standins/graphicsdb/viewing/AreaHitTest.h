// Hit tests of projected primitives against a selection area, in window x and y (edges inclusive). Each
// test that hits also offers the primitive's point nearest the area's centre, z interpolated in window
// space, to a NearestHit.
#pragma once

#include "graphicsdb/viewing/NearestHit.h"
#include "graphicsdb/viewing/Vec3.h"
#include "graphicsdb/viewing/WindowRect.h"
#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API AreaHitTest {
public:
    explicit AreaHitTest(const WindowRect &area);

    const WindowRect &area() const { return area_; }
    Vec3 centre() const { return {area_.centreX(), area_.centreY(), 0.0}; }

    // A point (marker, text anchor, vertex) hits when it lies inside.
    bool testPoint(const Vec3 &p, NearestHit &best) const;
    // A segment hits when it meets the area.
    bool testSegment(const Vec3 &a, const Vec3 &b, NearestHit &best) const;
    // An open chain of n points (n >= 1); a single point is tested as a point.
    bool testPolyline(const Vec3 *points, int n, NearestHit &best) const;
    // A closed chain: the outline of a face or polygon.
    bool testOutline(const Vec3 *points, int n, NearestHit &best) const;
    // A filled face or polygon: a vertex inside, an edge meeting the area, or the centre inside (even-odd
    // rule). A face whose projection has no area is tested by its edges.
    bool testFace(const Vec3 *points, int n, NearestHit &best) const;

    // Whether the segment meets the area, without a hit point.
    bool segmentMeets(const Vec3 &a, const Vec3 &b) const;
    // Even-odd test of the area's centre against a closed chain.
    bool containsCentre(const Vec3 *points, int n) const;

private:
    // In line where the tests of this class use them (a face test calls them per edge).
    inline double squaredDistanceToCentre(const Vec3 &p) const;
    // The point of segment ab nearest the centre, z interpolated.
    inline Vec3 nearestOnSegment(const Vec3 &a, const Vec3 &b) const;
    // Window z at the centre inside a face, from the fan triangle that holds it.
    inline double zAtCentre(const Vec3 *points, int n) const;
    inline bool meets(const Vec3 &a, const Vec3 &b) const;
    inline bool holdsCentre(const Vec3 *points, int n) const;

    WindowRect area_;
    double cx_;
    double cy_;
};

} // namespace graphicsdb
