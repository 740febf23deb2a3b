#pragma once

#include "geometry/GeometryItemHoops.h"
#include "kavlocore/AGeometryItemFilledPolyline.h"

namespace KavloHoops {

// A closed, filled polygon through the given points. Its colour is also given to all geometry of
// the segment that is open when the colour changes.
class GeometryItemFilledPolylineHoops : public KavloCore::AGeometryItemFilledPolyline, public GeometryItemHoops {
public:
    // coordinateCount counts floats; surplus coordinates are ignored, and one point's worth or
    // fewer inserts nothing.
    GeometryItemFilledPolylineHoops(const unsigned long long& id, float* points, int coordinateCount);
    ~GeometryItemFilledPolylineHoops() override;

    void Update(const double* transform) override;
    // The mean of the points.
    void GetCenter(float* out) override;
    bool Test(const KavloCore::Ray& ray, double& distance) override;
    void SetColor(const KavloCore::RGBAColor& color) override;
    void RestoreColor() override;

private:
    float center[3];
};

} // namespace KavloHoops
