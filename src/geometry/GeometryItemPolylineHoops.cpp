/*
 * Inserts a run of points as one polyline and keeps their mean, worked out once at construction,
 * as the answer to GetCenter.
 */
#include "geometry/GeometryItemPolylineHoops.h"

#include "geometry/PointRun.h"
#include "hoops/hc.h"

namespace KavloHoops {

GeometryItemPolylineHoops::GeometryItemPolylineHoops(const unsigned long long& id, float* points,
                                                     int coordinateCount)
    : KavloCore::AGeometryItemPolyline(id)
{
    width = 1.0f;
    closed = false;
    // The centre is written even when nothing is inserted: 7 floats give 2 points and their mean,
    // 3 floats give no line and the origin.
    keepRenumbered(InsertPointRun(&HC_Insert_Polyline, points, coordinateCount, center), id);
}

GeometryItemPolylineHoops::~GeometryItemPolylineHoops() = default;

void GeometryItemPolylineHoops::Update(const double*) {}

void GeometryItemPolylineHoops::GetCenter(float* out)
{
    CopyPoint(center, out);
}

bool GeometryItemPolylineHoops::Test(const KavloCore::Ray&, double&)
{
    return false;
}

} // namespace KavloHoops
