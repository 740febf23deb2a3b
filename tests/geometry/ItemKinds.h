/*
 * Supplies functions that build one item of each kind from small valid data, so that a single test
 * body can run over several kinds. Tests list them in ItemKind tables and call them with a factory
 * and an identifier. The caller owns the returned item. The input arrays are locals of these
 * functions and end when they return, so an item must not depend on them afterwards.
 */
#pragma once

#include "geometry/GeometryItemFactoryHoops.h"
#include "kavlocore/AGeometryItem.h"
#include "kavlocore/AGeometryItemFilledPolyline.h"
#include "kavlocore/AGeometryItemPointCloud.h"
#include "kavlocore/AGeometryItemPolyline.h"
#include "kavlocore/AGeometryItemText.h"
#include "kavlocore/AGeometryItemTriangleSet.h"
#include "kavlocore/AGeometryItemVertex.h"
#include "kavlocore/FontAttr.h"

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace KavloHoops {
namespace Testing {

// One way of making each kind of item, with valid data, for rules that hold across kinds.
struct ItemKind {
    const char* name;
    // The second argument is the host's identifier, which the caller picks to be free or already
    // taken.
    std::function<std::unique_ptr<KavloCore::AGeometryItem>(GeometryItemFactoryHoops&, unsigned long long)> make;
};

inline void PrintTo(const ItemKind& kind, std::ostream* out)
{
    *out << kind.name;
}

// A square of side 2 in the plane z = 0, with its corners in order around the edge: 4 points, 12
// coordinates, centre (1, 1, 0).
inline std::vector<float> squarePoints()
{
    return {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0};
}

inline std::unique_ptr<KavloCore::AGeometryItem> makeTriangleSet(GeometryItemFactoryHoops& f, unsigned long long id)
{
    std::vector<float> points = squarePoints();
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal of the square. The call passes 12
    // coordinates, no normals and 6 indices.
    std::vector<int> indices = {0, 1, 2, 0, 2, 3};
    return std::unique_ptr<KavloCore::AGeometryItem>(
        f.CreateTriangleSet(id, points.data(), nullptr, indices.data(), 12, 0, 6, 1));
}

inline std::unique_ptr<KavloCore::AGeometryItem> makePolyline(GeometryItemFactoryHoops& f, unsigned long long id)
{
    std::vector<float> points = squarePoints();
    // The count is in coordinates, so four points are passed as 12.
    return std::unique_ptr<KavloCore::AGeometryItem>(f.CreatePolyline(id, points.data(), 12));
}

inline std::unique_ptr<KavloCore::AGeometryItem> makeFilledPolyline(GeometryItemFactoryHoops& f,
                                                                    unsigned long long id)
{
    std::vector<float> points = squarePoints();
    return std::unique_ptr<KavloCore::AGeometryItem>(f.CreateFilledPolyline(id, points.data(), 12));
}

inline std::unique_ptr<KavloCore::AGeometryItem> makeVertex(GeometryItemFactoryHoops& f, unsigned long long id)
{
    float position[3] = {1, 2, 3};
    return std::unique_ptr<KavloCore::AGeometryItem>(f.CreateVertex(id, position));
}

inline std::unique_ptr<KavloCore::AGeometryItem> makePointCloud(GeometryItemFactoryHoops& f, unsigned long long id)
{
    std::vector<float> points = squarePoints();
    // The count here is in points, 4, unlike the coordinate count that the line kinds take.
    return std::unique_ptr<KavloCore::AGeometryItem>(f.CreatePointCloud(id, 4, points.data()));
}

inline std::unique_ptr<KavloCore::AGeometryItem> makeText(GeometryItemFactoryHoops& f, unsigned long long id)
{
    float position[3] = {0, 0, 0};
    // The identifier is handed over like the others, although text is not renumbered to it.
    return std::unique_ptr<KavloCore::AGeometryItem>(
        f.CreateText(id, u"label", u"Arial", position, KavloCore::FontAttr(2.5f, 1.0f, 1.0f), 0.0f));
}

inline std::unique_ptr<KavloCore::AGeometryItem> makeQuadSet(GeometryItemFactoryHoops& f, unsigned long long id)
{
    std::vector<float> points = squarePoints();
    // Four indices around the square make one quad; the call passes 12 coordinates, 4 indices and
    // no normals.
    std::vector<int> indices = {0, 1, 2, 3};
    return std::unique_ptr<KavloCore::AGeometryItem>(
        f.CreateQuadSet(id, points.data(), indices.data(), 12, 4, nullptr, 0));
}

} // namespace Testing
} // namespace KavloHoops
