#include "graphicsdb/viewing/CoordinateSystem.h"

#include "graphicsdb/viewing/ViewingText.h"

namespace graphicsdb {

bool parseCoordinateSystem(const char *text, CoordinateSystem &out)
{
    static const struct {
        const char *name;
        CoordinateSystem system;
    } kSystems[] = {{kSystemObject, CoordinateSystem::Object},
                    {kSystemWorld, CoordinateSystem::World},
                    {kSystemLocalWindow, CoordinateSystem::LocalWindow},
                    {kSystemLocalPixels, CoordinateSystem::LocalPixels}};
    for (const auto &entry : kSystems) {
        if (equalsKeyword(text, entry.name)) {
            out = entry.system;
            return true;
        }
    }
    return false;
}

} // namespace graphicsdb
