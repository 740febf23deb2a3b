// Bounding-volume hierarchy over one shell's faces (and its points that no face uses), in the shell's
// object coordinates. Built on demand at the first selection that reaches the shell; the shell's cache
// slot drops it when the shell changes. Median splits on the longest axis, up to four primitives a leaf.
#pragma once

#include "graphicsdb/viewing/AreaFrustum.h"
#include "graphicsdb/viewing/Box3.h"
#include "graphicsdb/viewing/ViewingExport.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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
    // A ball around every point of the shell: centred in its box, radius to the farthest point.
    const Vec3 &ballCentre() const { return ballCentre_; }
    double ballRadius() const { return ballRadius_; }
    // The same ball for points whose box is bounds, without building a hierarchy: a shell's box is
    // its hierarchy's.
    struct Ball {
        Vec3 centre;
        double radius;
    };
    static Ball enclosingBall(const float *points, int pointCount, const Box3 &bounds);
    std::size_t primitiveCount() const { return primitives_.size(); }
    // The primitive of a rank (its place in query's order), rank < primitiveCount().
    Primitive primitive(std::uint32_t rank) const { return primitives_[rank]; }
    const Primitive *primitives() const { return primitives_.data(); }
    // Shells of at most this many primitives, all triangles or lone points, also keep each primitive's
    // corners, so that a selection can scan them whole rather than search the hierarchy.
    static constexpr std::size_t kCornerListLimit = 256;
    // Three point indices per primitive in rank order (a lone point's index three times); null when
    // they are not kept.
    const std::uint16_t *corners() const { return corners_.empty() ? nullptr : corners_.data(); }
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

    // A node waiting in a best-first search, with its key: a lower bound of what its primitives can
    // offer (distance first, then z).
    struct Candidate {
        double distance;
        double z;
        std::uint32_t node;
    };

    // Like query, but nearest first: nodes are opened in the order of key(min, max) over the node's box (a
    // Candidate with distance and z; an infinite distance when nothing in the box can meet the area, which
    // also does the culling), and a node is dropped, before or after waiting, when skip(candidate) says
    // that nothing in it can beat what visit(primitive, rank) has found so far. The rank of a primitive is
    // its place in query's order. queue is scratch space kept by the caller.
    template <class Key, class Skip, class Visit>
    void nearestFirst(std::vector<Candidate> &queue, Key &&key, Skip &&skip, Visit &&visit) const
    {
        queue.clear();
        if (nodes_.empty()) {
            return;
        }
        const auto later = [](const Candidate &a, const Candidate &b) {
            return a.distance > b.distance || (a.distance == b.distance && a.z > b.z);
        };
        const auto offer = [&](std::uint32_t index) {
            const Node &node = nodes_[index];
            Candidate candidate = key(node.min, node.max);
            candidate.node = index;
            if (candidate.distance != std::numeric_limits<double>::infinity() && !skip(candidate)) {
                queue.push_back(candidate);
                std::push_heap(queue.begin(), queue.end(), later);
            }
        };
        offer(0);
        while (!queue.empty()) {
            std::pop_heap(queue.begin(), queue.end(), later);
            const Candidate candidate = queue.back();
            queue.pop_back();
            if (skip(candidate)) {
                continue;
            }
            const Node &node = nodes_[candidate.node];
            if (node.count > 0) {
                for (std::uint32_t i = 0; i < node.count; ++i) {
                    visit(primitives_[node.first + i], node.first + i);
                }
            } else {
                offer(node.first);
                offer(node.first + 1);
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
    struct BuildBox;

    template <class Faces> void collect(const float *points, int pointCount, int faceListLength, const Faces &faces);
    void build(std::vector<BuildItem> &items, const std::vector<BuildBox> &boxes, std::uint32_t nodeIndex,
               std::size_t begin, std::size_t end, int depth);
    void encloseInBall(const float *points, int pointCount);
    template <class Faces> void listCorners(int pointCount, const Faces &faces);

    // The ball first: a selection reads it before anything else.
    Vec3 ballCentre_;
    double ballRadius_ = 0.0;
    std::vector<Node> nodes_;
    std::vector<Primitive> primitives_;
    std::vector<std::uint16_t> corners_;
    Box3 bounds_;
};

} // namespace graphicsdb
