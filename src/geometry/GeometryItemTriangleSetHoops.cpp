#include "geometry/GeometryItemTriangleSetHoops.h"

#include "geometry/HoopsCallGuard.h"
#include "hoops/hc.h"

#include <stdexcept>
#include <vector>

namespace KavloHoops {

namespace {

const char* const kPositionCountNotTriples = "positionCount % 3 != 0";
const char* const kIndexCountNotTriples = "triangleCount % 3 != 0";
const char* const kNegativeIndexCount = "indexCount < 0";
const char* const kTooFewStripIndices = "indexCount < 2";

constexpr int kTriangleVertexCount = 3;

using FaceList = std::vector<int>;

void appendTriangle(FaceList& faces, int a, int b, int c)
{
    faces.push_back(kTriangleVertexCount);
    faces.push_back(a);
    faces.push_back(b);
    faces.push_back(c);
}

FaceList separateTriangles(const int* indices, int positionCount, int indexCount)
{
    if (positionCount % 3 != 0) {
        throw std::invalid_argument(kPositionCountNotTriples);
    }
    if (indexCount % 3 != 0) {
        throw std::invalid_argument(kIndexCountNotTriples);
    }
    if (indexCount < 0) {
        throw std::invalid_argument(kNegativeIndexCount);
    }
    // Sized once and written in place: this runs for every triangle of a model.
    FaceList faces(static_cast<size_t>(indexCount + indexCount / 3));
    int* out = faces.data();
    for (int i = 0; i < indexCount; i += 3, out += 4) {
        out[0] = kTriangleVertexCount;
        out[1] = indices[i];
        out[2] = indices[i + 1];
        out[3] = indices[i + 2];
    }
    return faces;
}

// Strips and fans make index count - 2 triangles; fewer than two indices would make a negative
// number of them.
int connectedTriangleCount(int indexCount)
{
    if (indexCount < 2) {
        throw std::invalid_argument(kTooFewStripIndices);
    }
    return indexCount - 2;
}

// Odd triangles swap their first two indices so that every triangle keeps the strip's winding.
FaceList stripTriangles(const int* indices, int indexCount)
{
    const int triangleCount = connectedTriangleCount(indexCount);
    FaceList faces;
    faces.reserve(static_cast<size_t>(4 * triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        if (t % 2 == 0) {
            appendTriangle(faces, indices[t], indices[t + 1], indices[t + 2]);
        } else {
            appendTriangle(faces, indices[t + 1], indices[t], indices[t + 2]);
        }
    }
    return faces;
}

FaceList fanTriangles(const int* indices, int indexCount)
{
    const int triangleCount = connectedTriangleCount(indexCount);
    FaceList faces;
    faces.reserve(static_cast<size_t>(4 * triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        appendTriangle(faces, indices[0], indices[t + 1], indices[t + 2]);
    }
    return faces;
}

// The insertion result, or 0 when the insertion threw (reported on the debug stream).
long long insertShell(const float* positions, int positionCount, const FaceList& faces)
{
    long long inserted = 0;
    CallReportingExceptions([&] {
        inserted = HC_Insert_Shell(positionCount / 3, positions, static_cast<int>(faces.size()), faces.data());
    });
    return inserted;
}

} // namespace

GeometryItemTriangleSetHoops::GeometryItemTriangleSetHoops(const unsigned long long& id, float* positions,
                                                           float* normals, int* indices, int positionCount,
                                                           int normalCount, int indexCount, int mode)
    : KavloCore::AGeometryItemTriangleSet(id)
{
    switch (mode) {
    case Triangles:
        setInsertedKey(insertShell(positions, positionCount, separateTriangles(indices, positionCount, indexCount)));
        break;
    case Strip:
        setInsertedKey(insertShell(positions, positionCount, stripTriangles(indices, indexCount)));
        break;
    case Fan:
        setInsertedKey(insertShell(positions, positionCount, fanTriangles(indices, indexCount)));
        break;
    default:
        key = 0;
        break;
    }
    if (!hasGeometry()) {
        return;
    }
    setVertexNormals(normals, normalCount);
    renumberKey(id);
}

GeometryItemTriangleSetHoops::~GeometryItemTriangleSetHoops() = default;

void GeometryItemTriangleSetHoops::Update(const double*) {}

void GeometryItemTriangleSetHoops::GetCenter(float*) {}

bool GeometryItemTriangleSetHoops::Test(const KavloCore::Ray&, double&)
{
    return false;
}

void GeometryItemTriangleSetHoops::setVertexNormals(const float* normals, int normalCount)
{
    HC_Open_Geometry(key);
    for (int v = 0; v < normalCount / 3; ++v) {
        HC_Open_Vertex(v);
        HC_Set_Normal(static_cast<double>(normals[3 * v]), static_cast<double>(normals[3 * v + 1]),
                      static_cast<double>(normals[3 * v + 2]));
        HC_Close_Vertex();
    }
    HC_Close_Geometry();
}

} // namespace KavloHoops
