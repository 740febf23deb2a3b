#pragma once

#include "geometry/GeometryItemHoops.h"
#include "kavlocore/AGeometryItemPointCloud.h"

namespace KavloHoops {

// Points without faces, drawn at the marker size of their segment. Its colour is also given to
// all geometry of the segment that is open when the colour changes.
class GeometryItemPointCloudHoops : public KavloCore::AGeometryItemPointCloud, public GeometryItemHoops {
public:
    // pointCount counts points (three floats each).
    GeometryItemPointCloudHoops(const unsigned long long& id, const int& pointCount, float* points);
    ~GeometryItemPointCloudHoops() override;

    void Update(const double* transform) override;
    // Writes nothing.
    void GetCenter(float* out) override;
    bool Test(const KavloCore::Ray& ray, double& distance) override;
    void SetColor(const KavloCore::RGBAColor& color) override;
    void RestoreColor() override;
    // Sets the marker size of the open segment: twice the point size when on, the point size when off.
    void SetEnlarged(const bool& on) override;
};

} // namespace KavloHoops
