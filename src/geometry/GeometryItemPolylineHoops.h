#pragma once

#include "geometry/GeometryItemHoops.h"
#include "kavlocore/AGeometryItemPolyline.h"

namespace KavloHoops {

// An open line through the given points.
class GeometryItemPolylineHoops : public KavloCore::AGeometryItemPolyline, public GeometryItemHoops {
public:
    // coordinateCount counts floats; surplus coordinates are ignored, and one point's worth or
    // fewer inserts nothing.
    GeometryItemPolylineHoops(const unsigned long long& id, float* points, int coordinateCount);
    ~GeometryItemPolylineHoops() override;

    void Update(const double* transform) override;
    // The mean of the points.
    void GetCenter(float* out) override;
    bool Test(const KavloCore::Ray& ray, double& distance) override;

private:
    float center[3];
};

} // namespace KavloHoops
