/*
 * Inserts a filled polygon on construction and keeps its centre for later queries. Colour changes
 * go through the base class first, and the resulting colour is then set on the open segment.
 */
#include "geometry/GeometryItemFilledPolylineHoops.h"

#include "geometry/PointRun.h"
#include "hoops/hc.h"

namespace KavloHoops {

GeometryItemFilledPolylineHoops::GeometryItemFilledPolylineHoops(const unsigned long long& id, float* points,
                                                                 int coordinateCount)
    : KavloCore::AGeometryItemFilledPolyline(id)
{
    width = 1.0f;
    closed = false;
    // InsertPointRun finishes first, giving both the key and the centre. With an unusable key,
    // keepRenumbered stores 0 and skips the renumbering.
    keepRenumbered(InsertPointRun(&HC_Insert_Polygon, points, coordinateCount, center), id);
}

GeometryItemFilledPolylineHoops::~GeometryItemFilledPolylineHoops() = default;

void GeometryItemFilledPolylineHoops::Update(const double*) {}

void GeometryItemFilledPolylineHoops::GetCenter(float* out)
{
    CopyPoint(center, out);
}

bool GeometryItemFilledPolylineHoops::Test(const KavloCore::Ray&, double&)
{
    // The ray is never tested and the distance stays untouched.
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
