/*
 * Inserts one marker at a fixed position and answers GetCenter from its own copy of that position.
 * The copy is taken from the host base at construction, and Update leaves both it and the marker
 * alone.
 */
#include "geometry/GeometryItemVertexHoops.h"

#include "geometry/PointRun.h"
#include "hoops/hc.h"

#include <algorithm>

namespace KavloHoops {

GeometryItemVertexHoops::GeometryItemVertexHoops(const unsigned long long& id, float* at)
    : KavloCore::AGeometryItemVertex(id, at)
{
    // The host base's copy, which reads a missing position as the origin.
    std::copy(GetPosition(), GetPosition() + 3, position);
    const long long marker = HC_Insert_Marker(static_cast<double>(position[0]), static_cast<double>(position[1]),
                                              static_cast<double>(position[2]));
    // A refused marker (-1) leaves the item without geometry, yet GetCenter still answers the
    // position.
    keepRenumbered(marker, id);
}

GeometryItemVertexHoops::~GeometryItemVertexHoops() = default;

void GeometryItemVertexHoops::Update(const double*) {}

void GeometryItemVertexHoops::GetCenter(float* out)
{
    CopyPoint(position, out);
}

bool GeometryItemVertexHoops::Test(const KavloCore::Ray&, double&)
{
    return false;
}

} // namespace KavloHoops
