#include "ModelData.h"

namespace KavloView {

long long Model::TriangleCount() const
{
    long long total = 0;
    for (const Mesh& mesh : meshes) {
        total += static_cast<long long>(mesh.triangles.size() / 3);
    }
    return total;
}

} // namespace KavloView
