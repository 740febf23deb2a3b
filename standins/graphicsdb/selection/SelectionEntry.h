// One hit of an area selection: a (drawn path, item) pair with its key list and hit point.
#pragma once

#include "hoops/hc.h"

#include <cstddef>
#include <vector>

namespace graphicsdb {

struct SelectionEntry {
    // Outward from the item to the root: the item's public key, each drawn level's segment (and the
    // include it was entered through), then the start segment's ancestors.
    std::vector<HC_KEY> keys;
    // Native key of the segment that owns the item, resolved again when its pathname is asked for.
    HC_KEY owner = -1;
    float window[3] = {0.0f, 0.0f, 0.0f};
    float world[3] = {0.0f, 0.0f, 0.0f};
    // Distance of the hit point from the area's centre in window x and y, and its window z.
    double distance = 0.0;
    double z = 0.0;
    // Position in the walk, the last key of the order.
    std::size_t order = 0;
};

} // namespace graphicsdb
