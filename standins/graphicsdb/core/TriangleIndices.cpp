#include "core/TriangleIndices.h"

namespace graphicsdb {

namespace {
constexpr int kTriangle = 3;
constexpr int kNarrowLimit = 1 << 16;   // point counts up to this index in 16 bits
constexpr unsigned kHalfMask = 0xFFFFu;
} // namespace

void TriangleIndices::push(int index)
{
    const auto value = static_cast<std::uint32_t>(index);
    halves_.push_back(static_cast<std::uint16_t>(value & kHalfMask));
    if (wide_)
        halves_.push_back(static_cast<std::uint16_t>(value >> 16));
}

void TriangleIndices::assign(const int *faceList, int faceListLength, int pointCount)
{
    clear();
    const std::size_t triangles = static_cast<std::size_t>(faceListLength / (kTriangle + 1));
    wide_ = pointCount > kNarrowLimit;
    if (wide_) {
        halves_.reserve(2 * kTriangle * triangles);
        for (std::size_t t = 0; t < triangles; ++t)
            for (int k = 1; k <= kTriangle; ++k)
                push(faceList[(kTriangle + 1) * t + static_cast<std::size_t>(k)]);
        return;
    }
    // The common case, written in place; unrolled, as it runs for every triangle of a model.
    halves_.resize(kTriangle * triangles);
    std::uint16_t *out = halves_.data();
#pragma GCC unroll 4
    for (std::size_t t = 0; t < triangles; ++t, out += kTriangle) {
        const int *face = faceList + (kTriangle + 1) * t;
        out[0] = static_cast<std::uint16_t>(face[1]);
        out[1] = static_cast<std::uint16_t>(face[2]);
        out[2] = static_cast<std::uint16_t>(face[3]);
    }
}

void TriangleIndices::widen()
{
    if (wide_)
        return;
    std::vector<std::uint16_t> narrow;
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
    halves_.reserve(halves_.size() + static_cast<std::size_t>(kTriangle * triangles * (wide_ ? 2 : 1)));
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
