#pragma once

#include "KavloHoopsExport.h"
#include "kavlocore/AGeometryItemFactory.h"

namespace KavloHoops {

// Makes the geometry items. Each item inserts its geometry into the segment that is open when it is
// made; the caller owns every result. The factory keeps no record of what it made.
class KAVLOHOOPS_API GeometryItemFactoryHoops : public KavloCore::AGeometryItemFactory {
public:
    GeometryItemFactoryHoops() = default;
    ~GeometryItemFactoryHoops() override;

    KavloCore::AGeometryItemTriangleSet* CreateTriangleSet(const unsigned long long& id, float* positions,
                                                           float* normals, int* indices, int positionCount,
                                                           int normalCount, int indexCount, int mode) override;
    // Face colours at the vertices of the item's geometry, from vertex 0 on, one RGB triple per vertex.
    // The item's segment must be open: its identifier is a key local to that segment.
    void SetVertexColors(KavloCore::AGeometryItem* item, const std::vector<float>& colors) override;
    KavloCore::AGeometryItemText* CreateText(const unsigned long long& id, const KavloCore::WideString& text,
                                             const KavloCore::WideString& fontName, float* position,
                                             const KavloCore::FontAttr& attr, float value) override;
    KavloCore::AGeometryItemPolyline* CreatePolyline(const unsigned long long& id, float* points,
                                                     int coordinateCount) override;
    KavloCore::AGeometryItemVertex* CreateVertex(const unsigned long long& id, float* position) override;
    KavloCore::AGeometryItemPointCloud* CreatePointCloud(const unsigned long long& id, const int& pointCount,
                                                         float* points) override;
    KavloCore::AGeometryItemFilledPolyline* CreateFilledPolyline(const unsigned long long& id, float* points,
                                                                 int coordinateCount) override;
    KavloCore::AGeometryItem* CreateQuadSet(const unsigned long long& id, float* positions, int* indices,
                                            int positionCount, int indexCount, float* normals,
                                            int normalCount) override;
};

} // namespace KavloHoops
