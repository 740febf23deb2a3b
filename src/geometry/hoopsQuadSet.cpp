#include "geometry/hoopsQuadSet.h"

#include "geometry/FaceListLength.h"
#include "geometry/PointRun.h"
#include "hoops/hc.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

const char* const kLocalScope = "local";

constexpr int kQuadVertexCount = 4;

// A shell of quadrilaterals. Not a GeometryItemHoops: its shell is never moved or deleted through
// the item and goes with its segment.
struct hoopsQuadSet : public KavloCore::AGeometryItem {
    hoopsQuadSet(unsigned long long id, float* positions, int* indices, int positionCount, int indexCount,
                 float* normals, int normalCount);

    void Update(const double*) override {}
    void GetCenter(float* out) override;
    bool Test(const KavloCore::Ray&, double&) override { return false; }

    float center[3];
    long long key;
};

// Surplus indices beyond the last whole quadrilateral are ignored. Nothing guards the quad set's
// insertion, so a list too long for it throws out of the constructor as the insertion would.
std::vector<int> quadFaceList(const int* indices, int indexCount)
{
    const int quadCount = std::max(indexCount, 0) / kQuadVertexCount;
    if (!KavloHoops::FaceListFits(quadCount, kQuadVertexCount + 1)) {
        throw std::length_error(KavloHoops::kFaceListTooLong);
    }
    std::vector<int> faces;
    faces.reserve(static_cast<size_t>((kQuadVertexCount + 1) * quadCount));
    for (int q = 0; q < quadCount; ++q) {
        faces.push_back(kQuadVertexCount);
        faces.insert(faces.end(), indices + kQuadVertexCount * q, indices + kQuadVertexCount * (q + 1));
    }
    return faces;
}

hoopsQuadSet::hoopsQuadSet(unsigned long long id, float* positions, int* indices, int positionCount,
                           int indexCount, float* normals, int normalCount)
    : KavloCore::AGeometryItem(id), center{0.0f, 0.0f, 0.0f}, key(0)
{
    const std::vector<int> faces = quadFaceList(indices, indexCount);
    const int pointCount = positionCount / 3;
    KavloHoops::ComputePointCenter(positions, std::max(pointCount, 0), center);
    const HC_KEY inserted =
        HC_Insert_Shell(pointCount, positions, static_cast<int>(faces.size()), faces.data());
    // A refused shell leaves the item without geometry: there is nothing to set normals on or renumber.
    if (inserted == -1) {
        return;
    }
    if (normalCount != 0) {
        HC_MSet_Face_Normals(inserted, 0, normalCount / 3, normals);
    }
    key = HC_Renumber_Key(inserted, static_cast<HC_KEY>(id), kLocalScope);
}

void hoopsQuadSet::GetCenter(float* out)
{
    KavloHoops::CopyPoint(center, out);
}

} // namespace

namespace KavloHoops {

KavloCore::AGeometryItem* CreateHoopsQuadSet(unsigned long long id, float* positions, int* indices,
                                             int positionCount, int indexCount, float* normals, int normalCount)
{
    return new hoopsQuadSet(id, positions, indices, positionCount, indexCount, normals, normalCount);
}

} // namespace KavloHoops
