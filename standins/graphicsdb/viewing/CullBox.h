// A box for culling in single precision, rounded outward so that it holds the box it was made from: a
// drawn walk over many children reads half the memory it would with double-precision boxes. Visitors
// get it as a Box3.
#pragma once

#include "graphicsdb/viewing/Box3.h"
#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

struct GRAPHICSDB_VIEWING_API CullBox {
    float min[3];
    float max[3];
    bool empty;

    static CullBox enclosing(const Box3 &box);
    operator Box3() const { return empty ? Box3() : Box3({min[0], min[1], min[2]}, {max[0], max[1], max[2]}); }
};

} // namespace graphicsdb
