// Bounding-volume hierarchy over one shell's faces (and its points that no face uses), in the shell's
// object coordinates. Built on demand at the first selection that reaches the shell; the shell's cache
// slot drops it when the shell changes. Median splits on the longest axis, up to four primitives a leaf.
#pragma once

#include "graphicsdb/viewing/AreaFrustum.h"
#include "graphicsdb/viewing/Box3.h"
#include "graphicsdb/viewing/ViewingExport.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace graphicsdb {

class Shell;

class GRAPHICSDB_VIEWING_API ShellBvh {
public:
    static constexpr int kLeafSize = 4;

    // A primitive: a face, named by the offset of its count in the face list (>= 0), or a point that no
    // face uses, named by -(index + 1).
    using Primitive = std::int32_t;
    static bool isFace(Primitive p) { return p >= 0; }
    static int pointOf(Primitive p) { return -p - 1; }

    // Face list entries must already be valid (counts >= 3, indices in range).
    ShellBvh(const float *points, int pointCount, const int *faceList, int faceListLength);
    // Over a shell's faces, read in place (primitives are offsets in its face list form).
    explicit ShellBvh(const Shell &shell);

    const Box3 &bounds() const { return bounds_; }
    std::size_t primitiveCount() const { return primitives_.size(); }
    long long bytes() const;

    // Calls visit(primitive) for every primitive in a leaf whose box the frustum may overlap.
    template <class Visit> void query(const AreaFrustum &frustum, Visit &&visit) const
    {
        if (nodes_.empty()) {
            return;
        }
        std::uint32_t stack[64];
        int top = 0;
        stack[top++] = 0;
        while (top > 0) {
            const Node &node = nodes_[stack[--top]];
            if (!frustum.mayOverlap(node.box())) {
                continue;
            }
            if (node.count > 0) {
                for (std::uint32_t i = 0; i < node.count; ++i) {
                    visit(primitives_[node.first + i]);
                }
            } else if (top + 2 <= 64) {
                stack[top++] = node.first + 1;
                stack[top++] = node.first;
            }
        }
    }

private:
    struct Node {
        float min[3];
        float max[3];
        std::uint32_t first; // leaf: first primitive; inner node: index of the left child (right follows)
        std::uint32_t count; // leaf: number of primitives; inner node: 0
        Box3 box() const { return Box3({min[0], min[1], min[2]}, {max[0], max[1], max[2]}); }
    };
    struct BuildItem;

    template <class Faces> void collect(const float *points, int pointCount, int faceListLength, const Faces &faces);
    void build(std::vector<BuildItem> &items, std::uint32_t nodeIndex, std::size_t begin, std::size_t end, int depth);

    std::vector<Node> nodes_;
    std::vector<Primitive> primitives_;
    Box3 bounds_;
};

} // namespace graphicsdb
