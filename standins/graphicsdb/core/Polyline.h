#pragma once

#include "core/PointGeometry.h"

namespace graphicsdb {

// One or more points joined in order; a single point is legal.
class Polyline : public PointGeometry {
public:
    Polyline(HC_KEY native, std::vector<float> points) : PointGeometry(Kind::Polyline, native, std::move(points)) {}
};

} // namespace graphicsdb
