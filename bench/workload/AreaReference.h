#pragma once

#include "workload/Workload.h"

#include <vector>

namespace KavloBench {

// Brute-force answers to "does any triangle show in this window?", independent of the library: every
// vertex is projected once with the workload camera (double precision), every triangle is tested
// exactly against the rectangle (separating axes in normalised device coordinates). A coarse screen
// grid only spares testing triangles whose bounds lie elsewhere; the test itself is exact.
class AreaReference {
public:
    explicit AreaReference(const Workload& workload);

    // Any triangle meets the rectangle (normalised device coordinates, edges inclusive).
    bool AreaHit(double left, double right, double bottom, double top) const;
    // Any triangle covers the point: the pick ray through it hits.
    bool PointHit(double x, double y) const { return AreaHit(x, x, y, y); }
    // Every vertex lies beyond the near plane (so no triangle needs clipping).
    bool AllBeyondNear() const { return allBeyondNear_; }

private:
    struct Point2 {
        double x, y;
    };
    struct Triangle {
        Point2 a, b, c;
    };

    int cellX(double x) const;
    int cellY(double y) const;
    static bool meets(const Triangle& t, double left, double right, double bottom, double top);

    std::vector<Triangle> triangles_;
    std::vector<std::vector<int>> cells_;
    bool allBeyondNear_ = true;
};

} // namespace KavloBench
