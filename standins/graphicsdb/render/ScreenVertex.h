// A vertex in "local pixels": x to the right, y downwards, z the window depth (nearer is smaller), with
// the colour it is drawn in.
#pragma once

#include "core/AttributeTypes.h"

namespace graphicsdb {

struct ScreenVertex {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    Rgb color;
};

} // namespace graphicsdb
