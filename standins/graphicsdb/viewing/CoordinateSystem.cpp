#include "graphicsdb/viewing/CoordinateSystem.h"

#include "graphicsdb/viewing/ViewingText.h"

#include <cstring>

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
    // The names as written: what every caller passes, found without normalizing.
    if (text != nullptr) {
        for (const auto &entry : kSystems) {
            // The first letters differ: a box query's two words cost one call each.
            if (text[0] == entry.name[0] && std::strcmp(text, entry.name) == 0) {
                out = entry.system;
                return true;
            }
        }
    }
    for (const auto &entry : kSystems) {
        if (equalsKeyword(text, entry.name)) {
            out = entry.system;
            return true;
        }
    }
    return false;
}

} // namespace graphicsdb
