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

void PointGeometry::createVertexAttributes() { extras_ = std::make_unique<VertexAttributes>(); }

long long PointGeometry::bytes() const
{
    return static_cast<long long>(points_.capacity() * sizeof(float)) + (extras_ ? extras_->bytes() : 0);
}

} // namespace graphicsdb
