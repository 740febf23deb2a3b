#include "core/TriangleIndices.h"

#include "core/WordLanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace graphicsdb {

namespace {
constexpr int kTriangle = 3;
constexpr int kFace = kTriangle + 1;   // a triangle's entries in a face list: the count, then the indices
constexpr int kNarrowLimit = 1 << 16;   // point counts up to this index in 16 bits
constexpr unsigned kHalfMask = 0xFFFFu;
// One face of a face list of triangles fills the four lanes.
using word_lanes::Lanes;
constexpr auto kLanes = static_cast<int>(word_lanes::kLanes);

// Whether a face list is triangles only, (3, a, b, c) each with every index below pointCount. A face
// is one register: (entry - offset) > limit, unsigned, in any lane is a fault, so that the count must be
// 3 and each index at most pointCount - 1. One pass without early exits.
bool validTriangles(const int *faceList, int faceListLength, int pointCount)
{
    const auto top = static_cast<std::uint32_t>(pointCount - 1);
    const Lanes offset = {kTriangle, 0, 0, 0};
    const Lanes limit = {0, top, top, top};
    Lanes bad = {0, 0, 0, 0};
#pragma GCC unroll 4
    for (int i = 0; i < faceListLength; i += kLanes)
        bad |= reinterpret_cast<Lanes>(word_lanes::load(faceList + i) - offset > limit);
    return !word_lanes::any(bad);
}

// One face of the narrow form, checked as validTriangles checks it.
bool narrowTriangle(const int *face, std::uint32_t top, std::uint16_t *out)
{
    if (face[0] != kTriangle || static_cast<std::uint32_t>(face[1]) > top ||
        static_cast<std::uint32_t>(face[2]) > top || static_cast<std::uint32_t>(face[3]) > top)
        return false;
    out[0] = static_cast<std::uint16_t>(face[1]);
    out[1] = static_cast<std::uint16_t>(face[2]);
    out[2] = static_cast<std::uint16_t>(face[3]);
    return true;
}
} // namespace

#if defined(__SSE2__)
namespace {
// Point counts up to this take the packed check below.
constexpr int kPackedPoints = 32767;

__m128i loadFace(const int *face) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(face)); }

// The check of packed faces, two to a register: the least and the greatest value each lane has seen.
// Every count lane must stay 3 and every index lane within 0 ... pointCount - 1, so that a minimum and
// a maximum a register, which the compiler pairs up across a step, keep all of the checks, decided once
// at the end.
struct PackedRange {
    using Halves = short __attribute__((vector_size(16)));
    Halves least;
    Halves greatest;

    // Nothing seen yet: each bound starts at the other end of the valid range.
    PackedRange(__m128i low, __m128i high)
        : least(reinterpret_cast<Halves>(high)), greatest(reinterpret_cast<Halves>(low))
    {
    }
    void see(__m128i faces)
    {
        const Halves lanes = reinterpret_cast<Halves>(faces);
        least = lanes < least ? lanes : least;
        greatest = lanes > greatest ? lanes : greatest;
    }
    bool within(__m128i low, __m128i high) const
    {
        const __m128i outside = _mm_or_si128(_mm_cmplt_epi16(reinterpret_cast<__m128i>(least), low),
                                             _mm_cmpgt_epi16(reinterpret_cast<__m128i>(greatest), high));
        return _mm_movemask_epi8(outside) == 0;
    }
};

// Writes the indices of two packed faces, (3, a, b, c) each: each face's four lanes are stored one
// entry before its indices, so that its count lands on the last index of the face before it. The faces
// are therefore written last to first, each store's stray count overwritten by the store after it.
void storeFacesBackwards(__m128i faces, std::uint16_t *firstFace)
{
    // The high half by the store of two floats, which asks no alignment of its address.
    _mm_storeh_pi(reinterpret_cast<__m64 *>(firstFace + kTriangle - 1), _mm_castsi128_ps(faces));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(firstFace - 1), faces);
}

// The faces of a mesh of at most kPackedPoints points, packed to signed 16 bits, two to a register,
// four a step. A valid entry packs unchanged and any other saturates to a value no valid entry has
// (32,767, beyond the last point, or a negative), so that the check runs on the packed lanes. The steps
// go from the last face down, as their stores reach one entry before their faces; the first faces (one
// to four, which no later store overwrites) are left to the caller, after this. Answers how many
// leading faces are left; valid is false when one of the faces done fails.
std::size_t packTriangles(const int *faceList, std::size_t triangles, int pointCount, std::uint16_t *out, bool &valid)
{
    constexpr std::size_t kStep = 4;
    const auto top = static_cast<short>(pointCount - 1);
    const __m128i low = _mm_setr_epi16(kTriangle, 0, 0, 0, kTriangle, 0, 0, 0);
    const __m128i high = _mm_setr_epi16(kTriangle, top, top, top, kTriangle, top, top, top);
    PackedRange seen(low, high);
    std::size_t left = triangles;
    // Two steps a pass: the loop's own instructions are a fifth of a step's.
#pragma GCC unroll 2
    for (; left > kStep; left -= kStep) {
        const std::size_t t = left - kStep;
        const int *faces = faceList + kFace * t;
        const __m128i first = _mm_packs_epi32(loadFace(faces), loadFace(faces + kFace));
        const __m128i second = _mm_packs_epi32(loadFace(faces + 2 * kFace), loadFace(faces + 3 * kFace));
        seen.see(first);
        seen.see(second);
        storeFacesBackwards(second, out + kTriangle * (t + 2));
        storeFacesBackwards(first, out + kTriangle * t);
    }
    valid = seen.within(low, high);
    return left;
}
} // namespace
#endif

bool TriangleIndices::narrowTriangles(const int *faceList, std::size_t triangles, int pointCount, std::uint16_t *out)
{
    std::size_t end = triangles;
#if defined(__SSE2__)
    if (pointCount <= kPackedPoints) {
        bool valid = true;
        end = packTriangles(faceList, triangles, pointCount, out, valid);
        if (!valid)
            return false;
    }
#endif
    const auto top = static_cast<std::uint32_t>(pointCount - 1);
    for (std::size_t t = 0; t < end; ++t)
        if (!narrowTriangle(faceList + kFace * t, top, out + kTriangle * t))
            return false;
    return true;
}

std::size_t TriangleIndices::narrowLength(int faceListLength, int pointCount)
{
    if (pointCount <= 0 || pointCount > kNarrowLimit || faceListLength <= 0 || faceListLength % kFace != 0)
        return 0;
    return kTriangle * static_cast<std::size_t>(faceListLength / kFace);
}

bool TriangleIndices::narrowIfTriangles(const int *faceList, int faceListLength, int pointCount, std::uint16_t *out)
{
    return narrowTriangles(faceList, static_cast<std::size_t>(faceListLength / kFace), pointCount, out);
}

bool TriangleIndices::assignIfTriangles(const int *faceList, int faceListLength, int pointCount)
{
    clear();
    if (pointCount <= 0 || faceListLength <= 0 || faceListLength % kFace != 0)
        return false;
    if (pointCount > kNarrowLimit) {
        if (!validTriangles(faceList, faceListLength, pointCount))
            return false;
        assignWide(faceList, faceListLength);
        return true;
    }
    halves_.resize(narrowLength(faceListLength, pointCount));
    if (narrowIfTriangles(faceList, faceListLength, pointCount, halves_.data()))
        return true;
    clear();
    return false;
}

void TriangleIndices::push(int index)
{
    const auto value = static_cast<std::uint32_t>(index);
    halves_.push_back(static_cast<std::uint16_t>(value & kHalfMask));
    if (wide_)
        halves_.push_back(static_cast<std::uint16_t>(value >> 16));
}

void TriangleIndices::assignWide(const int *faceList, int faceListLength)
{
    clear();
    const std::size_t triangles = static_cast<std::size_t>(faceListLength / kFace);
    wide_ = true;
    halves_.reserve(2 * kTriangle * triangles);
    for (std::size_t t = 0; t < triangles; ++t)
        for (int k = 1; k <= kTriangle; ++k)
            push(faceList[kFace * t + static_cast<std::size_t>(k)]);
}

void TriangleIndices::widen()
{
    if (wide_)
        return;
    Halves narrow;
    narrow.swap(halves_);
    wide_ = true;
    halves_.reserve(2 * narrow.size());
    for (std::uint16_t index : narrow)
        push(index);
}

void TriangleIndices::append(const TriangleIndices &other, int shift, int pointCount)
{
    if (pointCount > kNarrowLimit)
        widen();
    const int triangles = other.triangleCount();
    halves_.reserve(halves_.size() + static_cast<std::size_t>(kTriangle) * static_cast<std::size_t>(triangles) *
                                         (wide_ ? 2 : 1));
    for (int t = 0; t < triangles; ++t)
        for (int k = 0; k < kTriangle; ++k)
            push(other.index(t, k) + shift);
}

void TriangleIndices::expand(std::vector<int> &faceList) const
{
    const int triangles = triangleCount();
    faceList.resize(static_cast<std::size_t>(kTriangle + 1) * static_cast<std::size_t>(triangles));
    int *out = faceList.data();
    for (int t = 0; t < triangles; ++t, out += kTriangle + 1) {
        out[0] = kTriangle;
        out[1] = index(t, 0);
        out[2] = index(t, 1);
        out[3] = index(t, 2);
    }
}

void TriangleIndices::clear()
{
    halves_.clear();
    wide_ = false;
}

void TriangleIndices::shrink() { halves_.shrink_to_fit(); }

long long TriangleIndices::bytes() const
{
    return static_cast<long long>(halves_.capacity() * sizeof(std::uint16_t));
}

} // namespace graphicsdb
