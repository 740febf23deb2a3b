#pragma once

#include "kavlocore/Export.h"

namespace KavloCore {

// A pick ray. Begins with its start point, which the back-end reads.
class KAVLOCORE_API Ray {
public:
    float origin[3];
    float direction[3];

    Ray();
    // Null pointers give zeros.
    Ray(const float* origin, const float* direction);
};

} // namespace KavloCore
