/*
 * Declares the interface through which the host asks a back-end for drawable items without knowing
 * their concrete classes. AView3DAdapter hands out the factory through GetGeometryItemFactory and
 * accepts items through AddGeometryItem. Each creation call takes the host identifier first,
 * followed by raw arrays with separate counts or by text and font values.
 */
#pragma once

#include "kavlocore/AGeometryItem.h"
#include "kavlocore/AGeometryItemFilledPolyline.h"
#include "kavlocore/AGeometryItemPointCloud.h"
#include "kavlocore/AGeometryItemPolyline.h"
#include "kavlocore/AGeometryItemText.h"
#include "kavlocore/AGeometryItemTriangleSet.h"
#include "kavlocore/AGeometryItemVertex.h"
#include "kavlocore/Export.h"
#include "kavlocore/FontAttr.h"
#include "kavlocore/WideString.h"

#include <vector>

namespace KavloCore {

// Makes geometry items; the caller owns each result.
class KAVLOCORE_API AGeometryItemFactory {
public:
    // All three counts are plain ints and come in the order positions, normals, indices, so
    // swapped counts still compile. CreateQuadSet orders its arguments differently.
    virtual AGeometryItemTriangleSet* CreateTriangleSet(const unsigned long long& id, float* positions,
                                                        float* normals, int* indices, int positionCount,
                                                        int normalCount, int indexCount, int mode) = 0;
    virtual void SetVertexColors(AGeometryItem* item, const std::vector<float>& colors) = 0;
    virtual AGeometryItemText* CreateText(const unsigned long long& id, const WideString& text,
                                          const WideString& fontName, float* position, const FontAttr& attr,
                                          float value) = 0;
    virtual AGeometryItemPolyline* CreatePolyline(const unsigned long long& id, float* points,
                                                  int coordinateCount) = 0;
    virtual AGeometryItemVertex* CreateVertex(const unsigned long long& id, float* position) = 0;
    virtual AGeometryItemPointCloud* CreatePointCloud(const unsigned long long& id, const int& pointCount,
                                                      float* points) = 0;
    virtual AGeometryItemFilledPolyline* CreateFilledPolyline(const unsigned long long& id, float* points,
                                                              int coordinateCount) = 0;
    // Returns the base type because a quad set has no public class of its own here. The arguments
    // follow the order of CreateHoopsQuadSet, with the normals and their count last.
    virtual AGeometryItem* CreateQuadSet(const unsigned long long& id, float* positions, int* indices,
                                         int positionCount, int indexCount, float* normals, int normalCount) = 0;
    virtual ~AGeometryItemFactory();

protected:
    // Protected, so that copying through a base reference cannot slice a back-end's factory.
    AGeometryItemFactory() = default;
    AGeometryItemFactory(const AGeometryItemFactory&) = default;
    AGeometryItemFactory& operator=(const AGeometryItemFactory&) = default;
};

} // namespace KavloCore
