// A selection area in "local window" x and y: reversed bounds swapped, edges inclusive; a line or a
// point is a legal area.
#pragma once

#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

struct GRAPHICSDB_VIEWING_API WindowRect {
    double left;
    double right;
    double bottom;
    double top;

    // Swaps reversed bounds.
    static WindowRect fromBounds(double left, double right, double bottom, double top);

    double centreX() const { return (left + right) / 2.0; }
    double centreY() const { return (bottom + top) / 2.0; }
    bool contains(double x, double y) const { return x >= left && x <= right && y >= bottom && y <= top; }
};

} // namespace graphicsdb
