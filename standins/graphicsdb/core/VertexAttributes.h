#pragma once

#include <cstddef>
#include <memory>

namespace graphicsdb {

// Targets of vertex colours.
enum VertexColorTarget : int { kVertexFace = 0, kVertexEdge, kVertexMarker, kVertexTargetCount };

// One array of a PerElement, read like a vector of its entries.
template <class T>
class ElementArray {
public:
    const T &operator[](std::size_t i) const { return data_[i]; }
    const T *data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

private:
    friend struct PerElement;
    T *data_ = nullptr;
    std::size_t size_ = 0;
};

// Optional per-vertex and per-face data of point geometry, allocated only when something is set.
// Each array has a flag per entry telling whether it was set. Values and flags share one block, so
// that an array set costs one allocation: a mesh sets its normals vertex by vertex.
struct PerElement {
    ElementArray<float> values;          // 3 per element
    ElementArray<unsigned char> set;     // 1 per element

    PerElement() = default;
    // The arrays point into the block.
    PerElement(const PerElement &) = delete;
    PerElement &operator=(const PerElement &) = delete;

    bool any() const { return !set.empty(); }
    void ensure(std::size_t count)
    {
        if (set.empty())
            allocate(count);
    }
    // Out of line: ensure runs once per element set, allocate once per array. All zero: nothing set.
    [[gnu::noinline]] void allocate(std::size_t count)
    {
        if (count == 0)
            return;
        block_ = std::make_unique<float[]>(blockFloats(count));
        point(block_.get(), count);
    }
    // Floats of the block of count elements: the values, then the flags in the bytes behind them.
    static std::size_t blockFloats(std::size_t count)
    {
        return 3 * count + (count + sizeof(float) - 1) / sizeof(float);
    }
    // The arrays in a zeroed block of blockFloats(count) owned by someone else (VertexAttributes::create).
    void point(float *block, std::size_t count)
    {
        blockFloats_ = blockFloats(count);
        values.data_ = block;
        values.size_ = 3 * count;
        // The flags are the bytes behind the values, of floats that are never read as such.
        set.data_ = reinterpret_cast<unsigned char *>(block + 3 * count);
        set.size_ = count;
    }
    void put(std::size_t i, float x, float y, float z)
    {
        values.data_[3 * i] = x;
        values.data_[3 * i + 1] = y;
        values.data_[3 * i + 2] = z;
        set.data_[i] = 1;
    }
    long long bytes() const { return static_cast<long long>(blockFloats_ * sizeof(float)); }

private:
    std::unique_ptr<float[]> block_;   // the values, then the flags; null in a block owned elsewhere
    std::size_t blockFloats_ = 0;
};

struct VertexAttributes {
    PerElement normals;
    PerElement faceNormals;
    PerElement colors[kVertexTargetCount];
    long long bytes() const
    {
        long long total = static_cast<long long>(sizeof(VertexAttributes)) + normals.bytes() + faceNormals.bytes();
        for (const auto &c : colors)
            total += c.bytes();
        return total;
    }

    struct Release {
        void operator()(VertexAttributes *attributes) const;
    };
    using Owner = std::unique_ptr<VertexAttributes, Release>;
    // Nothing set yet, with the vertex normals of normalCount points allocated in the same block when
    // normalCount > 0: a mesh's attributes are made by its first normal, so it costs one allocation.
    static Owner create(std::size_t normalCount);
};

} // namespace graphicsdb
