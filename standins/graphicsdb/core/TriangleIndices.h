#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace graphicsdb {

// An allocator whose value-less construct leaves the value unwritten, so that resizing a vector of
// indices that are written next right away is not a pass over them first.
template <class T>
struct UnwrittenAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <class U>
    UnwrittenAllocator(const UnwrittenAllocator<U> &) noexcept
    {
    }
    template <class U>
    void construct(U *at) noexcept
    {
        ::new (static_cast<void *>(at)) U;
    }
    template <class U, class... Args>
    void construct(U *at, Args &&...args)
    {
        ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
    }
};

// The point indices of a face list made only of triangles: three per triangle and no counts, in 16 bits
// while every index fits, else in 32. Most meshes are triangles with fewer than 65,536 points, and their
// face lists shrink from 16 to 6 bytes a triangle.
class TriangleIndices {
public:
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
    using Halves = std::vector<std::uint16_t, UnwrittenAllocator<std::uint16_t>>;
    Halves halves_;   // resized only where every new entry is written next
    bool wide_ = false;
};

} // namespace graphicsdb
