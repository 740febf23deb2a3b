#pragma once

#include "core/PointGeometry.h"

namespace graphicsdb {

// One or more points, closed implicitly.
class Polygon : public PointGeometry {
public:
    Polygon(HC_KEY native, std::vector<float> points) : PointGeometry(Kind::Polygon, native, std::move(points)) {}
};

} // namespace graphicsdb
