/*
 * Holds a geometry item of kind Marker with a single position, set at construction and kept in
 * double precision.
 */
#pragma once

#include "core/Geometry.h"

#include <array>

namespace graphicsdb {

class Marker : public Geometry {
public:
    Marker(HC_KEY native, const std::array<double, 3> &position) : Geometry(Kind::Marker, native), position_(position) {}
    const std::array<double, 3> &position() const { return position_; }

private:
    std::array<double, 3> position_;
};

} // namespace graphicsdb
