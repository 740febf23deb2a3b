#pragma once

#include "geometry/GeometryItemHoops.h"
#include "kavlocore/AGeometryItemVertex.h"

namespace KavloHoops {

// A single marker at the given position.
class GeometryItemVertexHoops : public KavloCore::AGeometryItemVertex, public GeometryItemHoops {
public:
    // position: three floats.
    GeometryItemVertexHoops(const unsigned long long& id, float* position);
    ~GeometryItemVertexHoops() override;

    void Update(const double* transform) override;
    // The marker's position.
    void GetCenter(float* out) override;
    bool Test(const KavloCore::Ray& ray, double& distance) override;

private:
    float position[3];
};

} // namespace KavloHoops
