/*
 * Copies two points of three floats each into the object's own arrays, so the caller's arrays need
 * not outlive it; a null pointer gives zeros for that part.
 */
#include "kavlocore/Ray.h"

#include <algorithm>

namespace KavloCore {

namespace {

void copyPoint(const float* source, float* target)
{
    if (source != nullptr) {
        std::copy(source, source + 3, target);
    } else {
        std::fill(target, target + 3, 0.0f);
    }
}

} // namespace

Ray::Ray()
    : origin{0.0f, 0.0f, 0.0f}, direction{0.0f, 0.0f, 0.0f}
{
}

Ray::Ray(const float* origin_, const float* direction_)
    : Ray()
{
    copyPoint(origin_, origin);
    copyPoint(direction_, direction);
}

} // namespace KavloCore
