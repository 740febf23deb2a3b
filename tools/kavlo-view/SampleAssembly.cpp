/*
 * Builds a small model in code: first the meshes with their colours, then their feature edges,
 * then the node tree that places them, and a label last. Nodes refer to meshes by their position
 * in the list, so the order in which meshes are pushed and the indices given to the nodes must
 * change together.
 */
#include "SampleAssembly.h"

#include "FeatureEdges.h"
#include "MeshShapes.h"

#include <cmath>

namespace KavloView {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kCloudPoints = 240;

Matrix TurnAboutY(double degrees, double x, double y, double z)
{
    // At 90 degrees the x axis turns to -z and the z axis to +x. At 0 degrees only the translation
    // remains.
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Row vectors: p' = p M, translation last.
    return Matrix{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, x, y, z, 1};
}

Mesh Plate()
{
    // Half the height below zero puts the top face at y = 0, where the column's base stands.
    const float centre[3] = {0.0f, -0.1f, 0.0f};
    const float size[3] = {2.4f, 0.2f, 1.6f};
    Mesh plate = MeshShapes::Box("base plate", centre, size);
    plate.color = SampleAssembly::kPlateColor;
    // These are the box's eight corners, worked out from centre and size above: x is 0 plus or
    // minus 1.2, for example. A change there must be repeated here.
    for (const float x : {-1.2f, 1.2f}) {
        for (const float y : {-0.2f, 0.0f}) {
            for (const float z : {-0.8f, 0.8f}) {
                plate.vertices.insert(plate.vertices.end(), {x, y, z});
            }
        }
    }
    return plate;
}

Mesh ScanPoints()
{
    Mesh scan;
    scan.name = "scan points";
    // A rising ring of points around the dome.
    for (int i = 0; i < kCloudPoints; ++i) {
        const float t = static_cast<float>(i) / kCloudPoints;
        // The angle runs through 6 pi, three full turns, while the height climbs from 0.1 to just
        // under 1.0.
        const float a = 6 * kPi * t;
        scan.cloud.insert(scan.cloud.end(), {0.75f + 0.62f * std::cos(a), 0.1f + 0.9f * t, 0.62f * std::sin(a)});
    }
    return scan;
}

} // namespace

Model SampleAssembly::Make()
{
    Model model;
    model.name = "sample assembly";
    model.meshes.push_back(Plate());
    const float base[3] = {0.0f, 0.0f, 0.0f};
    Mesh column = MeshShapes::Cylinder("column", base, 0.3f, 1.2f, 32);
    column.color = kColumnColor;
    model.meshes.push_back(std::move(column));
    const float centre[3] = {0.0f, 0.45f, 0.0f};
    Mesh dome = MeshShapes::Sphere("dome", centre, 0.45f, 16, 32);
    dome.color = kDomeColor;
    model.meshes.push_back(std::move(dome));
    model.meshes.push_back(ScanPoints());
    for (Mesh& mesh : model.meshes) {
        if (!mesh.triangles.empty()) {
            mesh.edges = FeatureEdges::Find(mesh.positions, mesh.triangles);
        }
    }

    model.root.name = "sample assembly";
    ModelNode plate;
    plate.name = "plate";
    plate.meshes = {0};
    ModelNode upper;
    upper.name = "upper";
    upper.transform = TurnAboutY(20.0, 0.0, 0.0, 0.0);
    ModelNode columnNode;
    columnNode.name = "column";
    columnNode.transform = TurnAboutY(0.0, -0.6, 0.0, 0.0);
    columnNode.meshes = {1};
    ModelNode domeNode;
    domeNode.name = "dome";
    domeNode.transform = TurnAboutY(0.0, 0.6, 0.0, 0.1);
    domeNode.meshes = {2};
    // Children are copied in, so they must be complete before this line, and so must this node
    // before it goes under the root.
    upper.children = {columnNode, domeNode};
    ModelNode scan;
    scan.name = "scan";
    scan.meshes = {3};
    model.root.children = {plate, upper, scan};

    Label label;
    label.text = u"KAVLO SAMPLE";
    label.position = {-1.2f, 1.45f, 0.0f};
    label.size = 0.14f;
    label.color = kLabelColor;
    model.labels.push_back(label);
    return model;
}

} // namespace KavloView
