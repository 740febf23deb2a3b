// The two camera projections and their option texts.
#pragma once

#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

enum class Projection { Orthographic, Perspective };

constexpr const char *kProjectionOrthographic = "orthographic";
constexpr const char *kProjectionPerspective = "perspective";

// Case-insensitive, surrounding blanks ignored. False for anything else.
GRAPHICSDB_VIEWING_API bool parseProjection(const char *text, Projection &out);
GRAPHICSDB_VIEWING_API const char *projectionName(Projection projection);

} // namespace graphicsdb
