/*
 * Turns two pairs of bounds, given in either order, into a rectangle with left <= right and bottom
 * <= top.
 */
#include "graphicsdb/viewing/WindowRect.h"

#include <algorithm>

namespace graphicsdb {

WindowRect WindowRect::fromBounds(double left, double right, double bottom, double top)
{
    return {std::min(left, right), std::max(left, right), std::min(bottom, top), std::max(bottom, top)};
}

} // namespace graphicsdb
