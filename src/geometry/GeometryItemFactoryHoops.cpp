/*
 * Creates geometry items from raw arrays and counts, and colours the vertices of existing ones.
 * Where an array comes with a count, the count passes through countOf before it reaches the item,
 * so a null array arrives as an empty one. The factory has no state, so the order of its calls
 * matters only through the segment that is open at the time.
 */
#include "geometry/GeometryItemFactoryHoops.h"

#include "geometry/GeometryItemFilledPolylineHoops.h"
#include "geometry/GeometryItemPointCloudHoops.h"
#include "geometry/GeometryItemPolylineHoops.h"
#include "geometry/GeometryItemTextHoops.h"
#include "geometry/GeometryItemTriangleSetHoops.h"
#include "geometry/GeometryItemVertexHoops.h"
#include "geometry/hoopsQuadSet.h"
#include "hoops/hc.h"

#include <limits>

namespace KavloHoops {

namespace {

// Limits the colours to faces; edges and markers of the same geometry are not addressed.
const char* const kVertexColorType = "face";
const char* const kVertexColorSpace = "rgb";

// Identifiers above the largest key would be read as the library's own keys of other objects.
bool isUsableAsLocalKey(unsigned long long id)
{
    // The upper bound is the largest signed 64-bit value. A larger identifier would turn negative
    // in the cast to a key, and negative keys belong to the library. Zero is never a key.
    return id != 0 && id <= static_cast<unsigned long long>(std::numeric_limits<long long>::max());
}

// A null array holds nothing, whatever count comes with it: the items then read no element of it.
template <typename T>
int countOf(const T* array, int count)
{
    return array != nullptr ? count : 0;
}

} // namespace

// Items stay valid after the factory is gone, since it neither owns nor tracks them.
GeometryItemFactoryHoops::~GeometryItemFactoryHoops() = default;

KavloCore::AGeometryItemTriangleSet* GeometryItemFactoryHoops::CreateTriangleSet(
    const unsigned long long& id, float* positions, float* normals, int* indices, int positionCount,
    int normalCount, int indexCount, int mode)
{
    // Each array is paired with its own count. Null normals with a count of 300 are passed on as 0
    // normals, while positions and indices keep their counts.
    return new GeometryItemTriangleSetHoops(id, positions, normals, indices, countOf(positions, positionCount),
                                            countOf(normals, normalCount), countOf(indices, indexCount), mode);
}

void GeometryItemFactoryHoops::SetVertexColors(KavloCore::AGeometryItem* item, const std::vector<float>& colors)
{
    // The null test has to come first, because the second test calls ID() on the item. An unusable
    // identifier leaves the colours unchanged without any report.
    if (item == nullptr || !isUsableAsLocalKey(item->ID())) {
        return;
    }
    // Integer division drops an incomplete last triple: 10 floats colour 3 vertices and the tenth
    // is ignored.
    const int vertexCount = static_cast<int>(colors.size() / 3);
    HC_MSet_Vertex_Colors_By_Value(static_cast<HC_KEY>(item->ID()), kVertexColorType, 0, kVertexColorSpace,
                                   vertexCount, colors.data());
}

KavloCore::AGeometryItemText* GeometryItemFactoryHoops::CreateText(const unsigned long long& id,
                                                                   const KavloCore::WideString& text,
                                                                   const KavloCore::WideString& fontName,
                                                                   float* position, const KavloCore::FontAttr& attr,
                                                                   float value)
{
    // The position has no count to adjust, so the pointer is handed over as it came.
    return new GeometryItemTextHoops(id, text, fontName, position, attr, value);
}

KavloCore::AGeometryItemPolyline* GeometryItemFactoryHoops::CreatePolyline(const unsigned long long& id,
                                                                           float* points, int coordinateCount)
{
    return new GeometryItemPolylineHoops(id, points, countOf(points, coordinateCount));
}

KavloCore::AGeometryItemVertex* GeometryItemFactoryHoops::CreateVertex(const unsigned long long& id,
                                                                       float* position)
{
    return new GeometryItemVertexHoops(id, position);
}

KavloCore::AGeometryItemPointCloud* GeometryItemFactoryHoops::CreatePointCloud(const unsigned long long& id,
                                                                               const int& pointCount,
                                                                               float* points)
{
    // This constructor takes the count before the points, the reverse of the polyline items.
    return new GeometryItemPointCloudHoops(id, countOf(points, pointCount), points);
}

KavloCore::AGeometryItemFilledPolyline* GeometryItemFactoryHoops::CreateFilledPolyline(
    const unsigned long long& id, float* points, int coordinateCount)
{
    return new GeometryItemFilledPolylineHoops(id, points, countOf(points, coordinateCount));
}

KavloCore::AGeometryItem* GeometryItemFactoryHoops::CreateQuadSet(const unsigned long long& id, float* positions,
                                                                  int* indices, int positionCount,
                                                                  int indexCount, float* normals, int normalCount)
{
    // Normals come last here, whereas CreateTriangleSet takes them before the indices. Both
    // pointers are float arrays and all counts are ints, so the compiler would not notice swapped
    // arguments of the same type.
    return CreateHoopsQuadSet(id, positions, indices, countOf(positions, positionCount), countOf(indices, indexCount),
                              normals, countOf(normals, normalCount));
}

} // namespace KavloHoops
