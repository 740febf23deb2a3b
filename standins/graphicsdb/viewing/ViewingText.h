// Keyword comparison for the viewing option texts: ASCII case ignored, blanks around and runs of blanks
// inside count as one blank.
#pragma once

#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

// False for a null text.
GRAPHICSDB_VIEWING_API bool equalsKeyword(const char *text, const char *keyword);

} // namespace graphicsdb
