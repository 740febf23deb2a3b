#pragma once

#include "core/Geometry.h"
#include "core/VertexAttributes.h"

#include <memory>
#include <vector>

namespace graphicsdb {

// Geometry made of a point array: shells, polylines, polygons.
class PointGeometry : public Geometry {
public:
    PointGeometry(Kind kind, HC_KEY native, std::vector<float> points)
        : Geometry(kind, native), points_(std::move(points))
    {
    }

    int pointCount() const { return static_cast<int>(points_.size() / 3); }
    // Whether offset names a point: offset < pointCount() without the division, for every opened vertex.
    bool hasPoint(int offset) const
    {
        return offset >= 0 && 3 * static_cast<std::size_t>(offset) + 3 <= points_.size();
    }
    const std::vector<float> &points() const { return points_; }
    std::vector<float> &editPoints() { return points_; }

    const VertexAttributes *vertexAttributes() const { return extras_.get(); }
    VertexAttributes &editVertexAttributes()
    {
        if (!extras_)
            extras_ = VertexAttributes::create(0);
        return *extras_;
    }
    // The vertex normals, allocated for every point if they were not.
    PerElement &editVertexNormals();
    bool hasNormalsOrColors() const;
    void dropVertexAttributes() { extras_.reset(); }

    long long bytes() const;

private:
    std::vector<float> points_;
    VertexAttributes::Owner extras_;
};

} // namespace graphicsdb
