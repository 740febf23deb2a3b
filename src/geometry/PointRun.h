#pragma once

namespace KavloHoops {

// Mean of the first pointCount points (x, y, z each), summed in single precision in point order;
// the origin when there are none.
void ComputePointCenter(const float* points, int pointCount, float center[3]);

// Writes the three floats of point to out; a null out gets nothing.
void CopyPoint(const float point[3], float* out);

// Inserts the whole points of a coordinate array (surplus coordinates are ignored) with the given
// insertion call, and writes their centre. With no more than one point's worth of coordinates
// nothing is inserted, the centre is the origin and the result is 0; otherwise the result is what
// the insertion returned.
long long InsertPointRun(long long (*insert)(int, const float*), const float* points, int coordinateCount,
                         float center[3]);

} // namespace KavloHoops
