/*
 * Generates a sphere as pole, rings from top to bottom, then the other pole, and joins them with
 * triangles that index those points. The index arithmetic depends on the order in which the points
 * are appended, and all triangles wind counter-clockwise seen from outside.
 */
#include "workload/LeafMesh.h"

#include <cmath>

namespace KavloBench {

namespace {

constexpr double kRadius = 0.4;
constexpr int kSlices = 10;
constexpr int kStacks = 6;
constexpr double kPi = 3.14159265358979323846;

void addPoint(LeafMesh& mesh, double x, double y, double z)
{
    // (x, y, z) must be a unit vector: it is stored unchanged as the normal and scaled by the
    // radius as the position.
    mesh.normals.insert(mesh.normals.end(), {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    mesh.positions.insert(mesh.positions.end(), {static_cast<float>(kRadius * x), static_cast<float>(kRadius * y),
                                                 static_cast<float>(kRadius * z)});
}

void addTriangle(LeafMesh& mesh, int a, int b, int c)
{
    mesh.indices.insert(mesh.indices.end(),
                        {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c)});
}

// Point of ring k (1 .. stacks - 1), slice j (wrapping).
int ring(int k, int j)
{
    // The 1 skips the north pole: ring(2, 3) is 14, and ring(1, 10) wraps to 1, closing the seam
    // without duplicate points.
    return 1 + (k - 1) * kSlices + (j % kSlices);
}

} // namespace

std::size_t LeafMesh::Bytes() const
{
    return positions.size() * sizeof(float) + normals.size() * sizeof(float) + indices.size() * sizeof(std::uint32_t);
}

LeafMesh LeafMesh::Sphere()
{
    LeafMesh mesh;
    // 1 + 5 * 10 = 51, the last of the 52 points.
    const int southPole = 1 + (kStacks - 1) * kSlices;
    addPoint(mesh, 0.0, 0.0, 1.0);
    for (int k = 1; k < kStacks; ++k) {
        const double theta = k * kPi / kStacks;
        for (int j = 0; j < kSlices; ++j) {
            const double phi = j * 2.0 * kPi / kSlices;
            addPoint(mesh, std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
        }
    }
    addPoint(mesh, 0.0, 0.0, -1.0);

    for (int j = 0; j < kSlices; ++j) {
        addTriangle(mesh, 0, ring(1, j), ring(1, j + 1));
    }
    // Four bands of ten quads give 80 triangles; the two caps add 10 each.
    for (int k = 1; k < kStacks - 1; ++k) {
        for (int j = 0; j < kSlices; ++j) {
            const int a = ring(k, j);
            const int b = ring(k, j + 1);
            const int c = ring(k + 1, j);
            const int d = ring(k + 1, j + 1);
            addTriangle(mesh, a, c, d);
            addTriangle(mesh, a, d, b);
        }
    }
    for (int j = 0; j < kSlices; ++j) {
        addTriangle(mesh, ring(kStacks - 1, j), southPole, ring(kStacks - 1, j + 1));
    }
    return mesh;
}

} // namespace KavloBench
