#include "geometry/GeometryItemTriangleSetHoops.h"

#include "geometry/FaceListLength.h"
#include "geometry/HoopsCallGuard.h"
#include "hoops/hc.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The per-vertex calls run three times for every vertex of a model: called through the global offset
// table, each skips the jump through the procedure linkage table.
#if defined(__GNUC__) && !defined(__clang__) && defined(__ELF__)
extern "C" {
__attribute__((noplt)) void HC_Open_Vertex(int offset);
__attribute__((noplt)) void HC_Set_Normal(double x, double y, double z);
__attribute__((noplt)) void HC_Close_Vertex(void);
}
#endif

namespace KavloHoops {

namespace {

const char* const kPositionCountNotTriples = "positionCount % 3 != 0";
const char* const kIndexCountNotTriples = "triangleCount % 3 != 0";
const char* const kNegativeIndexCount = "indexCount < 0";
const char* const kTooFewStripIndices = "indexCount < 2";

constexpr int kTriangleVertexCount = 3;
// Face lists up to this many entries (512 triangles) are built on the stack.
constexpr std::size_t kStackFaceListLength = 2048;

using FaceList = std::vector<int>;

void appendTriangle(FaceList& faces, int a, int b, int c)
{
    faces.push_back(kTriangleVertexCount);
    faces.push_back(a);
    faces.push_back(b);
    faces.push_back(c);
}

void checkSeparateTriangles(int positionCount, int indexCount)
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
}

// Writes (3, a, b, c) for each of count triangles, one by one.
void writeTriangles(const int* indices, int count, int* out)
{
    for (int t = 0; t < count; ++t, indices += kTriangleVertexCount, out += kTriangleVertexCount + 1) {
        out[0] = kTriangleVertexCount;
        out[1] = indices[0];
        out[2] = indices[1];
        out[3] = indices[2];
    }
}

#if defined(__SSE2__)
__m128 loadFour(const int* at)
{
    return _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)));
}

void storeFour(int* at, __m128 lanes)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_castps_si128(lanes));
}

// Writes (3, a, b, c) per triangle: this runs for every triangle of a model. Each face after the first
// is one register: the four indices that end with its own three, loaded from one before them, with the
// count put over the first lane. Eight faces a step: three instructions each, and the loop's own once.
void writeSeparateTriangles(const int* indices, int indexCount, int* out)
{
    const int triangles = indexCount / kTriangleVertexCount;
    if (triangles == 0) {
        return;
    }
    writeTriangles(indices, 1, out);   // no index lies before the first face's
    const __m128 count = _mm_castsi128_ps(_mm_set1_epi32(kTriangleVertexCount));
#pragma GCC unroll 8
    for (int t = 1; t < triangles; ++t) {
        storeFour(out + t * (kTriangleVertexCount + 1),
                  _mm_move_ss(loadFour(indices + t * kTriangleVertexCount - 1), count));
    }
}
#else
void writeSeparateTriangles(const int* indices, int indexCount, int* out)
{
    writeTriangles(indices, indexCount / kTriangleVertexCount, out);
}
#endif

// Strips and fans make index count - 2 triangles; fewer than two indices would make a negative
// number of them.
int connectedTriangleCount(int indexCount)
{
    if (indexCount < 2) {
        throw std::invalid_argument(kTooFewStripIndices);
    }
    return indexCount - 2;
}

// A face list too long for the insertion is reported as an insertion that threw, before it is built.
bool faceListFits(int triangleCount)
{
    if (FaceListFits(triangleCount, kTriangleVertexCount + 1)) {
        return true;
    }
    ReportCaughtException(std::length_error(kFaceListTooLong));
    return false;
}

// Odd triangles swap their first two indices so that every triangle keeps the strip's winding.
FaceList stripTriangles(const int* indices, int triangleCount)
{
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

FaceList fanTriangles(const int* indices, int triangleCount)
{
    FaceList faces;
    faces.reserve(static_cast<size_t>(4 * triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        appendTriangle(faces, indices[0], indices[t + 1], indices[t + 2]);
    }
    return faces;
}

#if defined(__SSE2__)
// x and y are widened together from one 8-byte load: one conversion fewer than three scalar ones, each of
// which also clears its register first.
void setNormal(const float* xyz)
{
    const __m128d xy = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(xyz))));
    const __m128d y = _mm_castsi128_pd(_mm_shuffle_epi32(_mm_castpd_si128(xy), _MM_SHUFFLE(3, 2, 3, 2)));
    const __m128d z = _mm_cvtps_pd(_mm_load_ss(xyz + 2));
    HC_Set_Normal(_mm_cvtsd_f64(xy), _mm_cvtsd_f64(y), _mm_cvtsd_f64(z));
}
#else
void setNormal(const float* xyz)
{
    HC_Set_Normal(static_cast<double>(xyz[0]), static_cast<double>(xyz[1]), static_cast<double>(xyz[2]));
}
#endif

// The host's arrays of a mesh are read once each, one after the other, and are seldom in the cache by
// then: asking for all three arrays of a small mesh at the start lets their misses overlap each other
// and the insertion of the shell, instead of each array's stream starting cold.
constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kPrefetchLimit = 4096;   // bytes of one array

template <class T>
void prefetch(const T* values, int count)
{
    const auto bytes = static_cast<std::size_t>(count) * sizeof(T);
    if (values == nullptr || count <= 0 || bytes > kPrefetchLimit) {
        return;
    }
    const auto* first = reinterpret_cast<const char*>(values);
#pragma GCC unroll 4
    for (std::size_t offset = 0; offset < bytes; offset += kCacheLine) {
        __builtin_prefetch(first + offset);
    }
}

// The insertion result, or 0 when the insertion threw (reported on the debug stream).
long long insertShell(const float* positions, int positionCount, const int* faces, std::size_t faceListLength)
{
    long long inserted = 0;
    CallReportingExceptions([&] {
        inserted = HC_Insert_Shell(positionCount / 3, positions, static_cast<int>(faceListLength), faces);
    });
    return inserted;
}

long long insertShell(const float* positions, int positionCount, const FaceList& faces)
{
    return insertShell(positions, positionCount, faces.data(), faces.size());
}

// The face list of a small mesh is built on the stack, so that a model of many meshes allocates none.
long long insertSeparateTriangles(const float* positions, const int* indices, int positionCount, int indexCount)
{
    checkSeparateTriangles(positionCount, indexCount);
    if (!faceListFits(indexCount / kTriangleVertexCount)) {
        return 0;
    }
    const auto length = static_cast<std::size_t>(indexCount + indexCount / 3);
    std::array<int, kStackFaceListLength> local;
    FaceList large;
    int* faces = local.data();
    if (length > local.size()) {
        large.resize(length);
        faces = large.data();
    }
    writeSeparateTriangles(indices, indexCount, faces);
    return insertShell(positions, positionCount, faces, length);
}

} // namespace

GeometryItemTriangleSetHoops::GeometryItemTriangleSetHoops(const unsigned long long& id, float* positions,
                                                           float* normals, int* indices, int positionCount,
                                                           int normalCount, int indexCount, int mode)
    : KavloCore::AGeometryItemTriangleSet(id)
{
    prefetch(indices, indexCount);
    prefetch(positions, positionCount);
    prefetch(normals, normalCount);
    switch (mode) {
    case Triangles:
        setInsertedKey(insertSeparateTriangles(positions, indices, positionCount, indexCount));
        break;
    case Strip:
    case Fan: {
        const int triangles = connectedTriangleCount(indexCount);
        if (faceListFits(triangles)) {
            setInsertedKey(insertShell(positions, positionCount,
                                       mode == Strip ? stripTriangles(indices, triangles)
                                                     : fanTriangles(indices, triangles)));
        }
        break;
    }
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
    // Unrolled: the loop runs for every vertex of a model.
#pragma GCC unroll 4
    for (int v = 0; v < normalCount / 3; ++v) {
        HC_Open_Vertex(v);
        setNormal(normals + 3 * v);
        HC_Close_Vertex();
    }
    HC_Close_Geometry();
}

} // namespace KavloHoops
