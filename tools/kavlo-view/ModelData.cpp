/*
 * Walks the node tree depth first and adds each placed mesh's index count divided by three; the
 * mesh indices in the nodes must be valid.
 */
#include "ModelData.h"

namespace KavloView {
namespace {

long long PlacedTriangles(const ModelNode& node, const std::vector<Mesh>& meshes)
{
    long long total = 0;
    for (const int m : node.meshes) {
        total += static_cast<long long>(meshes[static_cast<std::size_t>(m)].triangles.size() / 3);
    }
    for (const ModelNode& child : node.children) {
        total += PlacedTriangles(child, meshes);
    }
    return total;
}

} // namespace

long long Model::TriangleCount() const
{
    return PlacedTriangles(root, meshes);
}

} // namespace KavloView
