#include "geometry/GeometryItemPolylineHoops.h"

#include "geometry/PointRun.h"
#include "hoops/hc.h"

#include <algorithm>

namespace KavloHoops {

GeometryItemPolylineHoops::GeometryItemPolylineHoops(const unsigned long long& id, float* points,
                                                     int coordinateCount)
    : KavloCore::AGeometryItemPolyline(id)
{
    width = 1.0f;
    closed = false;
    setInsertedKey(InsertPointRun(&HC_Insert_Polyline, points, coordinateCount, center));
    if (hasGeometry()) {
        renumberKey(id);
    }
}

GeometryItemPolylineHoops::~GeometryItemPolylineHoops() = default;

void GeometryItemPolylineHoops::Update(const double*) {}

void GeometryItemPolylineHoops::GetCenter(float* out)
{
    if (out == nullptr) {
        return;
    }
    std::copy(center, center + 3, out);
}

bool GeometryItemPolylineHoops::Test(const KavloCore::Ray&, double&)
{
    return false;
}

} // namespace KavloHoops
