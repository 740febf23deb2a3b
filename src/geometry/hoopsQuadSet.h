#pragma once

#include "kavlocore/AGeometryItem.h"

namespace KavloHoops {

// Makes the geometry module's private quad-set item: one shell of quadrilaterals with optional face
// normals, renumbered to the identifier. Destroying the item leaves the shell in its segment.
KavloCore::AGeometryItem* CreateHoopsQuadSet(unsigned long long id, float* positions, int* indices,
                                             int positionCount, int indexCount, float* normals, int normalCount);

} // namespace KavloHoops
