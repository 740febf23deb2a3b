#pragma once

#include "workload/Workload.h"

namespace KavloBench {

// The nearest triangle on a ray, found by testing every triangle of every leaf (the in-run baseline
// that a pick through a spatial hierarchy is measured against).
class RayReference {
public:
    struct Hit {
        int leaf = -1;             // -1: nothing hit
        double distance = 0.0;     // along the unit direction
        long long tested = 0;      // triangles tested
    };

    // origin and direction in world coordinates; the direction need not be unit length.
    static Hit Nearest(const Workload& workload, const Vec3d& origin, const Vec3d& direction);
};

} // namespace KavloBench
