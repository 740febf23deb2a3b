#pragma once

#include "core/HalfBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace graphicsdb {

// The point indices of a face list made only of triangles: three per triangle and no counts, in 16 bits
// while every index fits, else in 32. Most meshes are triangles with fewer than 65,536 points, and their
// face lists shrink from 16 to 6 bytes a triangle.
class TriangleIndices {
public:
    TriangleIndices() = default;
    // The narrow form of triangles whose length indices (narrowLength) narrowIfTriangles wrote into a
    // block owned elsewhere.
    TriangleIndices(std::uint16_t *narrow, std::size_t length) noexcept : halves_(narrow, length) {}

    // Entries of the narrow form of a face list of this length (3 per triangle), when pointCount is one
    // the narrow form holds and the length one of whole triangles; else 0.
    static std::size_t narrowLength(int faceListLength, int pointCount);
    // For a face list of narrowLength entries: whether it is triangles only, (3, a, b, c) with every
    // index below pointCount, writing the indices into out as it checks them.
    static bool narrowIfTriangles(const int *faceList, int faceListLength, int pointCount, std::uint16_t *out);
    // From any face list: takes its indices and answers true when it is triangles only, (3, a, b, c)
    // with every index below pointCount; else answers false and holds nothing. Checks and copies in one
    // pass, as it runs over every triangle of a model.
    bool assignIfTriangles(const int *faceList, int faceListLength, int pointCount);
    int triangleCount() const { return static_cast<int>(halves_.size() / (wide_ ? 6 : 3)); }
    int index(int triangle, int corner) const
    {
        const std::size_t at = 3 * static_cast<std::size_t>(triangle) + static_cast<std::size_t>(corner);
        if (!wide_)
            return halves_[at];
        return static_cast<int>(halves_[2 * at] | static_cast<std::uint32_t>(halves_[2 * at + 1]) << 16);
    }
    // Appends another list's triangles with their indices shifted; pointCount bounds the result.
    void append(const TriangleIndices &other, int shift, int pointCount);
    // The face list form: (3, a, b, c) per triangle.
    void expand(std::vector<int> &faceList) const;
    void clear();
    void shrink();
    long long bytes() const;

private:
    // The narrow form's pass: whether every face is a triangle with indices below pointCount, written
    // into out (3 per triangle) as it goes.
    static bool narrowTriangles(const int *faceList, std::size_t triangles, int pointCount, std::uint16_t *out);
    // The wide form of a valid face list of triangles only.
    void assignWide(const int *faceList, int faceListLength);
    void widen();
    void push(int index);

    // Narrow: one half per index. Wide: two halves per index, low half first.
    using Halves = HalfBuffer;
    Halves halves_;   // resized only where every new entry is written next
    bool wide_ = false;
};

} // namespace graphicsdb
