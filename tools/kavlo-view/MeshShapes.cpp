/*
 * Builds boxes, cylinders and spheres as triangle meshes with one normal per vertex. Each shape
 * appends its vertices through AddVertex, which keeps positions and normals the same length, and
 * then adds triangles as indices into them. Where flat sides meet, positions are repeated with
 * different normals, so shading breaks at the edge while the corners still match exactly by
 * position.
 */
#include "MeshShapes.h"

#include <cmath>

namespace KavloView {
namespace {

constexpr float kPi = 3.14159265358979323846f;

void AddVertex(Mesh& mesh, float x, float y, float z, float nx, float ny, float nz)
{
    mesh.positions.insert(mesh.positions.end(), {x, y, z});
    mesh.normals.insert(mesh.normals.end(), {nx, ny, nz});
}

int VertexCount(const Mesh& mesh)
{
    return static_cast<int>(mesh.positions.size() / 3);
}

} // namespace

// Makes four vertices for each of the six sides, 24 in all, because a corner needs a different
// normal on each of the three sides it touches.
Mesh MeshShapes::Box(const std::string& name, const float centre[3], const float size[3])
{
    Mesh mesh;
    mesh.name = name;
    // Each side: its normal axis and sign, and the two axes spanning it.
    struct Side {
        int axis;
        float sign;
        int u;
        int v;
    };
    // The order of u and v matters: u cross v points along the signed axis, so the corners below
    // run counter-clockwise seen from outside. For +x that is y cross z; for -x the two are
    // swapped.
    const Side sides[] = {{0, 1, 1, 2}, {0, -1, 2, 1}, {1, 1, 2, 0}, {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}};
    for (const Side& side : sides) {
        // The index offset for this side: the second side starts at 4 and gets triangles 4, 5, 6
        // and 4, 6, 7.
        const int first = VertexCount(mesh);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            float p[3];
            float n[3] = {0, 0, 0};
            p[side.axis] = centre[side.axis] + side.sign * size[side.axis] / 2;
            p[side.u] = centre[side.u] + corner[0] * size[side.u] / 2;
            p[side.v] = centre[side.v] + corner[1] * size[side.v] / 2;
            n[side.axis] = side.sign;
            AddVertex(mesh, p[0], p[1], p[2], n[0], n[1], n[2]);
        }
        mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    return mesh;
}

// base is the centre of the bottom cap and the axis runs along +y. segments must be at least 3 to
// enclose a volume, and 0 would divide by zero.
Mesh MeshShapes::Cylinder(const std::string& name, const float base[3], float radius, float height, int segments)
{
    Mesh mesh;
    mesh.name = name;
    // The side: a ring at the bottom and one at the top, normals pointing outwards.
    for (int i = 0; i <= segments; ++i) {
        // The last ring repeats the first one exactly, so that the seam's corners match.
        const float a = 2 * kPi * static_cast<float>(i % segments) / static_cast<float>(segments);
        const float c = std::cos(a);
        const float s = std::sin(a);
        AddVertex(mesh, base[0] + radius * c, base[1], base[2] + radius * s, c, 0, s);
        AddVertex(mesh, base[0] + radius * c, base[1] + height, base[2] + radius * s, c, 0, s);
    }
    for (int i = 0; i < segments; ++i) {
        // The loop above adds bottom and top in turn, so ring i has its bottom vertex at 2 * i and
        // its top at 2 * i + 1. For i = 1 the quad uses 2, 3, 4 and 5; the extra last ring lets
        // the final quad do without wrapping round.
        const int b0 = 2 * i;
        const int t0 = b0 + 1;
        const int b1 = b0 + 2;
        const int t1 = b0 + 3;
        mesh.triangles.insert(mesh.triangles.end(), {b0, t0, t1, b0, t1, b1});
    }
    // The two caps: a centre and a ring each, flat normals.
    for (const float y : {0.0f, height}) {
        // y is 0 for the bottom cap, which gives a normal of -1, and the height for the top one,
        // which gives 1.
        const float ny = y > 0 ? 1.0f : -1.0f;
        const int centre = VertexCount(mesh);
        AddVertex(mesh, base[0], base[1] + y, base[2], 0, ny, 0);
        for (int i = 0; i < segments; ++i) {
            // The same angles as the side's rings, so each rim point coincides with a side vertex
            // but carries the cap's normal.
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            AddVertex(mesh, base[0] + radius * std::cos(a), base[1] + y, base[2] + radius * std::sin(a), 0, ny, 0);
        }
        for (int i = 0; i < segments; ++i) {
            // The cap's ring has no repeated vertex, so the modulo closes it: with 8 segments, i =
            // 7 joins ring vertices 7 and 0.
            mesh.triangles.insert(mesh.triangles.end(), {centre, centre + 1 + i, centre + 1 + (i + 1) % segments});
        }
    }
    return mesh;
}

// Lays out rings + 1 rows from the top pole to the bottom one, each with segments + 1 vertices.
// The unit direction from the centre serves as the normal and, scaled by the radius, as the
// offset.
Mesh MeshShapes::Sphere(const std::string& name, const float centre[3], float radius, int rings, int segments)
{
    Mesh mesh;
    mesh.name = name;
    for (int r = 0; r <= rings; ++r) {
        const float polar = kPi * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            // The modulo makes the last column repeat the first bit for bit. A full turn in float
            // need not give the sine and cosine of 0, and matching by position would then find an
            // open seam.
            const float azimuth = 2 * kPi * static_cast<float>(s % segments) / static_cast<float>(segments);
            const float nx = std::sin(polar) * std::cos(azimuth);
            const float ny = std::cos(polar);
            const float nz = std::sin(polar) * std::sin(azimuth);
            AddVertex(mesh, centre[0] + radius * nx, centre[1] + radius * ny, centre[2] + radius * nz, nx, ny, nz);
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const int a = r * row + s;
            const int b = a + row;
            // Each grid cell is two triangles except at the poles, where one side of the cell
            // shrinks to a point and its triangle is left out. With 4 rings and 8 segments that
            // leaves 2 * 4 * 8 - 2 * 8 = 48 triangles.
            if (r > 0) {
                mesh.triangles.insert(mesh.triangles.end(), {a, b, a + 1});
            }
            if (r + 1 < rings) {
                mesh.triangles.insert(mesh.triangles.end(), {a + 1, b, b + 1});
            }
        }
    }
    return mesh;
}

} // namespace KavloView
