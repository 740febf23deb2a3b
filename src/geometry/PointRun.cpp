/*
 * Works on flat coordinate arrays, three floats to a point, for items that need a centre along
 * with their insertion.
 */
#include "geometry/PointRun.h"

#include <algorithm>

namespace KavloHoops {

namespace {

// A run of this many coordinates or fewer inserts nothing.
constexpr int kMinimumCoordinateCount = 3;

} // namespace

void ComputePointCenter(const float* points, int pointCount, float center[3])
{
    float sum[3] = {0.0f, 0.0f, 0.0f};
    for (int p = 0; p < pointCount; ++p) {
        for (int axis = 0; axis < 3; ++axis) {
            sum[axis] += points[3 * p + axis];
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The test avoids dividing by zero when there are no points.
        center[axis] = pointCount > 0 ? sum[axis] / static_cast<float>(pointCount) : 0.0f;
    }
}

void CopyPoint(const float point[3], float* out)
{
    if (out == nullptr) {
        return;
    }
    std::copy(point, point + 3, out);
}

long long InsertPointRun(long long (*insert)(int, const float*), const float* points, int coordinateCount,
                         float center[3])
{
    // Negative counts end here too, and points is never read, so it may be null. A count of 4 or 5
    // passes and inserts a single point.
    if (coordinateCount <= kMinimumCoordinateCount) {
        ComputePointCenter(points, 0, center);
        return 0;
    }
    const int pointCount = coordinateCount / 3;
    ComputePointCenter(points, pointCount, center);
    return insert(pointCount, points);
}

} // namespace KavloHoops
