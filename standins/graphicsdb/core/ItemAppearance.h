#pragma once

#include "core/AttributeTypes.h"

#include <optional>
#include <string_view>

namespace graphicsdb {

class Object;
struct NetState;

// Drawable parts of items, each governed by one visibility leaf and coloured by one channel.
enum class Part { Faces, Edges, Lines, Polygons, Markers, Vertices, Text };

struct PartLook {
    bool visible = false;
    Rgb color;
    Rgb transmission;
};

// What a part of an item looks like at the end of a drawn path: whether it is visible, and its colour
// (the item's vertex colours replace the inherited one at their vertices unless the channel is locked).
class ItemAppearance {
public:
    static std::optional<Part> part(std::string_view name);
    // Whether the item has that part at all (faces of a shell, lines of a polyline, ...).
    static bool hasPart(const Object &item, Part part);
    static int leaf(Part part);
    static int channel(Part part);
    // vertex < 0: the colour without vertex colours.
    static PartLook look(const NetState &state, const Object &item, Part part, int vertex);
};

} // namespace graphicsdb
