/*
 * Works out how one part of an item is drawn once the attributes inherited along a path are
 * gathered in a NetState. A name is first resolved to a Part, hasPart tells whether the item
 * offers it, and look combines the part's visibility leaf and colour channel with the item's own
 * vertex colours. No state is kept between calls, and look does not itself ask hasPart.
 */
#include "core/ItemAppearance.h"

#include "core/NetState.h"
#include "core/PointGeometry.h"
#include "core/Shell.h"

namespace graphicsdb {

namespace {
struct PartName {
    const char *name;
    Part part;
};
constexpr PartName kPartNames[] = {
    {"faces", Part::Faces}, {"edges", Part::Edges},       {"lines", Part::Lines},  {"polygons", Part::Polygons},
    {"markers", Part::Markers}, {"vertices", Part::Vertices}, {"text", Part::Text},
};
} // namespace

std::optional<Part> ItemAppearance::part(std::string_view name)
{
    // The match is exact, case included; an unknown name gives no part.
    for (const auto &entry : kPartNames)
        if (name == entry.name)
            return entry.part;
    return std::nullopt;
}

bool ItemAppearance::hasPart(const Object &item, Part part)
{
    switch (item.kind()) {
    case Kind::Shell:
        // A shell without faces has no edges to draw either, while its vertices count as a part
        // regardless.
        if (part == Part::Faces || part == Part::Edges)
            return static_cast<const Shell &>(item).faceCount() > 0;
        return part == Part::Vertices;
    case Kind::Polyline:
        return part == Part::Lines || part == Part::Vertices;
    case Kind::Polygon:
        return part == Part::Polygons || part == Part::Faces || part == Part::Edges || part == Part::Vertices;
    case Kind::Marker:
        return part == Part::Markers;
    case Kind::Text:
        return part == Part::Text;
    default:
        return false;
    }
}

int ItemAppearance::leaf(Part part)
{
    switch (part) {
    case Part::Faces:
        return kLeafFaces;
    case Part::Edges:
        return kLeafEdges;
    case Part::Lines:
        return kLeafLines;
    case Part::Polygons:
        return kLeafPolygons;
    case Part::Markers:
        return kLeafMarkersOnly;
    case Part::Vertices:
        return kLeafVertices;
    case Part::Text:
        return kLeafText;
    }
    return kLeafFaces;
}

// Seven parts share five channels: polygons take the face colour and vertices the marker colour,
// so a lock on either channel holds for both of its parts.
int ItemAppearance::channel(Part part)
{
    switch (part) {
    case Part::Faces:
    case Part::Polygons:
        return kFaces;
    case Part::Edges:
        return kEdges;
    case Part::Lines:
        return kLines;
    case Part::Markers:
    case Part::Vertices:
        return kMarkers;
    case Part::Text:
        return kText;
    }
    return kFaces;
}

PartLook ItemAppearance::look(const NetState &state, const Object &item, Part part, int vertex)
{
    PartLook look;
    look.visible = state.leafVisible(leaf(part));
    // A polygon is drawn as a whole only while polygons are visible.
    if (item.kind() == Kind::Polygon && part != Part::Polygons && part != Part::Vertices)
        look.visible = look.visible && state.leafVisible(kLeafPolygons);
    const int c = channel(part);
    look.color = state.diffuse[c];
    look.transmission = state.transmission[c];
    // A locked channel keeps the inherited colour even at vertices that carry their own.
    if (vertex < 0 || state.channelLocked(c))
        return look;
    if (item.kind() != Kind::Shell && item.kind() != Kind::Polyline && item.kind() != Kind::Polygon)
        return look;
    const auto &geometry = static_cast<const PointGeometry &>(item);
    const VertexAttributes *extras = geometry.vertexAttributes();
    // Lines read the edge set of vertex colours, although their inherited colour comes from the
    // line channel.
    const int target = part == Part::Faces || part == Part::Polygons ? kVertexFace
                       : part == Part::Vertices                      ? kVertexMarker
                                                                     : kVertexEdge;
    if (!extras || vertex >= geometry.pointCount())
        return look;
    const PerElement &colors = extras->colors[target];
    // Colours lie three floats to a vertex, so vertex 4 reads values 12 to 14. A vertex whose flag
    // is not set keeps the inherited colour, and transmission is never replaced.
    if (colors.any() && colors.set[static_cast<std::size_t>(vertex)]) {
        const float *v = &colors.values[3 * static_cast<std::size_t>(vertex)];
        look.color = Rgb{v[0], v[1], v[2]};
    }
    return look;
}

} // namespace graphicsdb
