// The four coordinate systems of conversions, in the order a point passes through them when drawn.
#pragma once

#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

enum class CoordinateSystem { Object = 0, World = 1, LocalWindow = 2, LocalPixels = 3 };

constexpr const char *kSystemObject = "object";
constexpr const char *kSystemWorld = "world";
constexpr const char *kSystemLocalWindow = "local window";
constexpr const char *kSystemLocalPixels = "local pixels";

// Case-insensitive; blanks around and runs of blanks inside count as one. False for anything else.
GRAPHICSDB_VIEWING_API bool parseCoordinateSystem(const char *text, CoordinateSystem &out);

} // namespace graphicsdb
