// A model as the viewer builds it: a tree of nodes with their transforms, the meshes they place, and
// annotations. Matrices are 16 doubles for row vectors (p' = p M, translation in 12 .. 14).
#pragma once

#include <array>
#include <string>
#include <vector>

namespace KavloView {

using Matrix = std::array<double, 16>;
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

struct Rgba {
    unsigned short r = 200;
    unsigned short g = 200;
    unsigned short b = 200;
    unsigned short a = 255;
};

struct Mesh {
    std::string name;
    std::vector<float> positions;  // xyz per vertex
    std::vector<float> normals;    // xyz per vertex, or empty
    std::vector<float> colors;     // rgb per vertex (0 .. 1), or empty
    std::vector<int> triangles;    // three vertex indices per triangle
    std::vector<std::vector<float>> edges;  // polylines (xyz per point) of feature and boundary edges
    std::vector<float> vertices;   // topological vertices shown as markers, xyz each
    std::vector<float> cloud;      // point data shown as a point cloud, xyz each
    Rgba color;
};

struct Label {
    std::u16string text;
    std::array<float, 3> position{};
    float size = 1.0f;             // character height in world units
    Rgba color;
};

struct ModelNode {
    std::string name;
    Matrix transform = kIdentity;
    std::vector<int> meshes;       // indices into Model::meshes
    std::vector<ModelNode> children;
};

struct Model {
    std::string name;
    ModelNode root;
    std::vector<Mesh> meshes;
    std::vector<Label> labels;     // placed in world coordinates, under the root

    // Triangles as placed by the nodes: a mesh placed twice counts twice.
    long long TriangleCount() const;
};

} // namespace KavloView
