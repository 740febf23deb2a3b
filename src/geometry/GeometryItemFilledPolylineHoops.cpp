#include "geometry/GeometryItemFilledPolylineHoops.h"

#include "geometry/PointRun.h"
#include "hoops/hc.h"

#include <algorithm>

namespace KavloHoops {

GeometryItemFilledPolylineHoops::GeometryItemFilledPolylineHoops(const unsigned long long& id, float* points,
                                                                 int coordinateCount)
    : KavloCore::AGeometryItemFilledPolyline(id)
{
    width = 1.0f;
    closed = false;
    setInsertedKey(InsertPointRun(&HC_Insert_Polygon, points, coordinateCount, center));
    if (hasGeometry()) {
        renumberKey(id);
    }
}

GeometryItemFilledPolylineHoops::~GeometryItemFilledPolylineHoops() = default;

void GeometryItemFilledPolylineHoops::Update(const double*) {}

void GeometryItemFilledPolylineHoops::GetCenter(float* out)
{
    if (out == nullptr) {
        return;
    }
    std::copy(center, center + 3, out);
}

bool GeometryItemFilledPolylineHoops::Test(const KavloCore::Ray&, double&)
{
    return false;
}

void GeometryItemFilledPolylineHoops::SetColor(const KavloCore::RGBAColor& color)
{
    KavloCore::AGeometryItemFilledPolyline::SetColor(color);
    colorOpenSegmentGeometry(GetColor());
}

void GeometryItemFilledPolylineHoops::RestoreColor()
{
    KavloCore::AGeometryItemFilledPolyline::RestoreColor();
    colorOpenSegmentGeometry(GetColor());
}

} // namespace KavloHoops
