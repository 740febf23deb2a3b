/*
 * Finds the closest hit by running a ray-triangle test over all leaves in single precision. The
 * ray is moved into each leaf's frame by subtracting the leaf's translation in double precision
 * first; distances stay comparable between leaves because a translation does not change lengths.
 */
#include "workload/RayReference.h"

#include <cmath>
#include <cstdint>

namespace KavloBench {

namespace {

constexpr float kParallelEpsilon = 1e-12f;

// Distance along the ray to the triangle (a, b, c), or a negative value when it is missed.
float intersect(const float* o, const float* d, const float* a, const float* b, const float* c)
{
    const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    // Moller-Trumbore test: p = d x e2, and det is near zero when the ray runs parallel to the
    // triangle's plane or the triangle has no area. Taking the absolute value accepts both
    // facings.
    const float p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2], d[0] * e2[1] - d[1] * e2[0]};
    const float det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
    if (std::fabs(det) < kParallelEpsilon) {
        return -1.0f;
    }
    const float inv = 1.0f / det;
    const float s[3] = {o[0] - a[0], o[1] - a[1], o[2] - a[2]};
    // u, and v below, are barycentric coordinates: the hit lies inside when both are at least 0
    // and their sum is at most 1.
    const float u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) * inv;
    if (u < 0.0f || u > 1.0f) {
        return -1.0f;
    }
    const float q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2], s[0] * e1[1] - s[1] * e1[0]};
    const float v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) * inv;
    if (v < 0.0f || u + v > 1.0f) {
        return -1.0f;
    }
    // Negative as well when the plane is crossed behind the origin, so the caller needs just one
    // sign check.
    return (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) * inv;
}

} // namespace

RayReference::Hit RayReference::Nearest(const Workload& workload, const Vec3d& origin, const Vec3d& direction)
{
    const Vec3d unit = direction.Normalized();
    const float d[3] = {static_cast<float>(unit.x), static_cast<float>(unit.y), static_cast<float>(unit.z)};
    Hit hit;
    float nearest = INFINITY;
    for (int leaf = 0; leaf < workload.LeafCount(); ++leaf) {
        const LeafMesh& mesh = workload.Mesh(leaf);
        const auto& t = workload.Translation(leaf);
        // The leaf is only translated: move the ray into its local frame instead of every vertex.
        const float o[3] = {static_cast<float>(origin.x - t[0]), static_cast<float>(origin.y - t[1]),
                            static_cast<float>(origin.z - t[2])};
        const float* positions = mesh.positions.data();
        const std::uint32_t* indices = mesh.indices.data();
        const int triangles = mesh.TriangleCount();
        for (int f = 0; f < triangles; ++f) {
            // Indices count points, and each point is three floats.
            const float distance = intersect(o, d, positions + 3 * indices[3 * f], positions + 3 * indices[3 * f + 1],
                                             positions + 3 * indices[3 * f + 2]);
            // The strict comparison keeps the first triangle found when two are equally near; a
            // hit at distance 0 is not counted.
            if (distance > 0.0f && distance < nearest) {
                nearest = distance;
                hit.leaf = leaf;
            }
        }
        hit.tested += triangles;
    }
    // A miss reports 0 instead of the infinite starting value, so callers must check leaf first.
    hit.distance = hit.leaf >= 0 ? static_cast<double>(nearest) : 0.0;
    return hit;
}

} // namespace KavloBench
