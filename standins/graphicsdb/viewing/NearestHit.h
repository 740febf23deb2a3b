// The best hit point of one item so far: the point of its hit primitives nearest the area's centre in
// window x and y, with its window z.
#pragma once

#include "graphicsdb/viewing/Vec3.h"

namespace graphicsdb {

struct NearestHit {
    bool found = false;
    double distance = 0.0;
    Vec3 window;

    // Keeps the offered point when it is nearer, or as near and in front.
    void offer(double candidateDistance, const Vec3 &candidate)
    {
        if (!found || candidateDistance < distance || (candidateDistance == distance && candidate.z < window.z)) {
            found = true;
            distance = candidateDistance;
            window = candidate;
        }
    }
};

} // namespace graphicsdb
