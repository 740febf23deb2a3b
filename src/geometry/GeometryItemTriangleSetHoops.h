#pragma once

#include "geometry/GeometryItemHoops.h"
#include "kavlocore/AGeometryItemTriangleSet.h"

namespace KavloHoops {

// An indexed triangle list (mode 1), strip (mode 2) or fan (mode 3) shown as one shell, with
// optional per-vertex normals. Any other mode inserts nothing.
class GeometryItemTriangleSetHoops : public KavloCore::AGeometryItemTriangleSet, public GeometryItemHoops {
public:
    enum Mode { Triangles = 1, Strip = 2, Fan = 3 };

    // Throws std::invalid_argument for counts that make no triangles: a triangle list whose
    // position or index count is not a multiple of 3, a strip or fan of fewer than two indices.
    GeometryItemTriangleSetHoops(const unsigned long long& id, float* positions, float* normals, int* indices,
                                 int positionCount, int normalCount, int indexCount, int mode);
    ~GeometryItemTriangleSetHoops() override;

    void Update(const double* transform) override;
    void GetCenter(float* out) override;
    bool Test(const KavloCore::Ray& ray, double& distance) override;

private:
    void setVertexNormals(const float* normals, int normalCount);
};

} // namespace KavloHoops
