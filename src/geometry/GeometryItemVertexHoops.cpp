#include "geometry/GeometryItemVertexHoops.h"

#include "hoops/hc.h"

#include <algorithm>

namespace KavloHoops {

GeometryItemVertexHoops::GeometryItemVertexHoops(const unsigned long long& id, float* at)
    : KavloCore::AGeometryItemVertex(id, at)
{
    // The host base's copy, which reads a missing position as the origin.
    std::copy(GetPosition(), GetPosition() + 3, position);
    setInsertedKey(HC_Insert_Marker(static_cast<double>(position[0]), static_cast<double>(position[1]),
                                    static_cast<double>(position[2])));
    if (hasGeometry()) {
        renumberKey(id);
    }
}

GeometryItemVertexHoops::~GeometryItemVertexHoops() = default;

void GeometryItemVertexHoops::Update(const double*) {}

void GeometryItemVertexHoops::GetCenter(float* out)
{
    if (out == nullptr) {
        return;
    }
    std::copy(position, position + 3, out);
}

bool GeometryItemVertexHoops::Test(const KavloCore::Ray&, double&)
{
    return false;
}

} // namespace KavloHoops
