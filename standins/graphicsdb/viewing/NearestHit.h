// The best hit point of one item so far: the point of its hit primitives nearest the area's centre in
// window x and y, with its window z.
#pragma once

#include "graphicsdb/viewing/Vec3.h"

#include <cmath>

namespace graphicsdb {

struct NearestHit {
    bool found = false;
    // Distances are compared squared; the root is taken once, when the entry is made.
    double distanceSquared = 0.0;
    Vec3 window;

    double distance() const { return std::sqrt(distanceSquared); }

    // Keeps the offered point when it is nearer, or as near and in front.
    void offer(double candidateSquared, const Vec3 &candidate)
    {
        if (!found || candidateSquared < distanceSquared ||
            (candidateSquared == distanceSquared && candidate.z < window.z)) {
            found = true;
            distanceSquared = candidateSquared;
            window = candidate;
        }
    }
};

} // namespace graphicsdb
