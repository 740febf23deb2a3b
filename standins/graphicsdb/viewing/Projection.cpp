/*
 * Converts between the two projections and their option texts; a text that matches neither gives
 * false and leaves out untouched, so a default the caller put there survives.
 */
#include "graphicsdb/viewing/Projection.h"

#include "graphicsdb/viewing/ViewingText.h"

namespace graphicsdb {

bool parseProjection(const char *text, Projection &out)
{
    if (equalsKeyword(text, kProjectionOrthographic)) {
        out = Projection::Orthographic;
        return true;
    }
    if (equalsKeyword(text, kProjectionPerspective)) {
        out = Projection::Perspective;
        return true;
    }
    return false;
}

const char *projectionName(Projection projection)
{
    return projection == Projection::Perspective ? kProjectionPerspective : kProjectionOrthographic;
}

} // namespace graphicsdb
