#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KavloBench {

// One leaf's triangle mesh as the host holds it: float32 xyz positions and normals, uint32 indices
// local to the leaf, three per triangle.
struct LeafMesh {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint32_t> indices;

    int PointCount() const { return static_cast<int>(positions.size() / 3); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Positions, normals and indices together.
    std::size_t Bytes() const;

    // The workload's UV sphere: radius 0.4, 10 slices, 6 stacks, 52 points, 100 triangles.
    static LeafMesh Sphere();
};

} // namespace KavloBench
