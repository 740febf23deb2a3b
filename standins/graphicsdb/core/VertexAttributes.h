#pragma once

#include <vector>

namespace graphicsdb {

// Targets of vertex colours.
enum VertexColorTarget : int { kVertexFace = 0, kVertexEdge, kVertexMarker, kVertexTargetCount };

// Optional per-vertex and per-face data of point geometry, allocated only when something is set.
// Each array has a flag per entry telling whether it was set.
struct PerElement {
    std::vector<float> values;          // 3 per element
    std::vector<unsigned char> set;     // 1 per element
    bool any() const { return !set.empty(); }
    void ensure(std::size_t count)
    {
        if (set.empty())
            allocate(count);
    }
    // Out of line: ensure runs once per element set, allocate once per array.
    [[gnu::noinline]] void allocate(std::size_t count)
    {
        values.assign(count * 3, 0.0f);
        set.assign(count, 0);
    }
    void put(std::size_t i, float x, float y, float z)
    {
        values[3 * i] = x;
        values[3 * i + 1] = y;
        values[3 * i + 2] = z;
        set[i] = 1;
    }
    long long bytes() const
    {
        return static_cast<long long>(values.capacity() * sizeof(float) + set.capacity());
    }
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
};

} // namespace graphicsdb
