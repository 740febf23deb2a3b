/*
 * Manages the optional attribute block beside the points, which is made on the first edit; without
 * it there are no normals or colours to report.
 */
#include "core/PointGeometry.h"

namespace graphicsdb {

bool PointGeometry::hasNormalsOrColors() const
{
    if (!extras_)
        return false;
    if (extras_->normals.any() || extras_->faceNormals.any())
        return true;
    for (const auto &c : extras_->colors)
        if (c.any())
            return true;
    return false;
}

PerElement &PointGeometry::editVertexNormals()
{
    const auto count = static_cast<std::size_t>(pointCount());
    if (!extras_)
        extras_ = VertexAttributes::create(count);   // one block with the attributes
    else
        extras_->normals.ensure(count);
    return extras_->normals;
}

long long PointGeometry::bytes() const
{
    return static_cast<long long>(points_.capacity() * sizeof(float)) + (extras_ ? extras_->bytes() : 0);
}

} // namespace graphicsdb
