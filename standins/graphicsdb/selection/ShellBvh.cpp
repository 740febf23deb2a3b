/*
 * Builds a tree of boxes over a shell's primitives: faces, named by their offset in the face list,
 * and points no face uses, named by negative numbers. Both constructors wrap their face data in a
 * small reader for collect, which boxes the primitives, has build split them recursively, and then
 * derives the ball and the corner list. That order matters: the ball needs the root's box, and the
 * corner list follows the order in which the leaves stored the primitives. Nodes refer to each
 * other by index in one array.
 */
#include "graphicsdb/selection/ShellBvh.h"

#include "core/Shell.h"

#include <algorithm>
#include <cmath>

namespace graphicsdb {

// The build keeps each primitive's box, and what the splits move about: its centre, worked out once,
// and the place of its box. Both are dropped afterwards.
struct ShellBvh::BuildBox {
    Primitive primitive;
    float min[3];
    float max[3];
};

struct ShellBvh::BuildItem {
    float mid[3];
    std::uint32_t box;
    float centre(int axis) const { return mid[axis]; }
};

namespace {

// Deep enough for any median split of 2^31 primitives, so the query stack never overflows.
constexpr int kMaxDepth = 48;

} // namespace

// faces.size(offset) and faces.index(offset, k) read the face at offset of the face list form.
template <class Faces>
void ShellBvh::collect(const float *points, int pointCount, int faceListLength, const Faces &faces)
{
    std::vector<BuildBox> boxes;
    boxes.reserve(static_cast<std::size_t>(faceListLength / 4 + 1));   // a face takes at least four entries
    std::vector<unsigned char> used(static_cast<std::size_t>(pointCount), 0);
    for (int offset = 0; offset < faceListLength;) {
        // A face is its corner count followed by its point indices. The list 3 0 1 2 4 0 1 2 3 has
        // faces at offsets 0 and 4, and the loop ends at 9.
        const int count = faces.size(offset);
        BuildBox item{offset, {0, 0, 0}, {0, 0, 0}};
        for (int k = 0; k < count; ++k) {
            const int index = faces.index(offset, k);
            // Indices are not checked here; each must lie in 0 to pointCount - 1.
            used[static_cast<std::size_t>(index)] = 1;
            const float *p = points + 3 * static_cast<std::size_t>(index);
            for (int a = 0; a < 3; ++a) {
                // The first corner sets the box; starting from the zeros above would stretch it to
                // the origin.
                item.min[a] = k == 0 ? p[a] : std::min(item.min[a], p[a]);
                item.max[a] = k == 0 ? p[a] : std::max(item.max[a], p[a]);
            }
        }
        boxes.push_back(item);
        offset += count + 1;
    }
    for (int i = 0; i < pointCount; ++i) {
        if (used[static_cast<std::size_t>(i)] == 0) {
            const float *p = points + 3 * static_cast<std::size_t>(i);
            // Point 0 becomes -1 and point 4 becomes -5, so an unused point can't be confused with
            // a face at offset 0.
            boxes.push_back(BuildBox{-(i + 1), {p[0], p[1], p[2]}, {p[0], p[1], p[2]}});
        }
    }
    // A shell with neither faces nor points gets no nodes at all, not even a root.
    if (boxes.empty()) {
        return;
    }
    std::vector<BuildItem> items(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (int a = 0; a < 3; ++a) {
            items[i].mid[a] = (boxes[i].min[a] + boxes[i].max[a]) * 0.5f;
        }
        items[i].box = static_cast<std::uint32_t>(i);
    }
    primitives_.reserve(items.size());
    nodes_.reserve(2 * (items.size() / kLeafSize + 1));
    // The root's slot must exist before build is called, because build fills a slot its caller has
    // added.
    nodes_.push_back(Node{});
    build(items, boxes, 0, 0, items.size(), 0);
    nodes_.shrink_to_fit();
    const Node &root = nodes_.front();
    bounds_ = root.box();
    encloseInBall(points, pointCount);
    listCorners(pointCount, faces);
}

// Stores three point indices per primitive, in the order of primitives_, so primitive i has its
// corners at 3i to 3i + 2. The list is made in a local vector and moved in at the end: if one face
// is not a triangle, corners_ stays empty.
template <class Faces> void ShellBvh::listCorners(int pointCount, const Faces &faces)
{
    constexpr int kLargestIndex = 65535;
    // Indices are kept in 16 bits: 65536 points still fit, as the largest index is 65535, but
    // 65537 do not.
    if (primitives_.size() > kCornerListLimit || pointCount - 1 > kLargestIndex) {
        return;
    }
    std::vector<std::uint16_t> corners;
    corners.reserve(3 * primitives_.size());
    for (const Primitive primitive : primitives_) {
        if (!isFace(primitive)) {
            // An unused point is repeated three times to keep the stride of three.
            corners.insert(corners.end(), 3, static_cast<std::uint16_t>(pointOf(primitive)));
            continue;
        }
        if (faces.size(primitive) != 3) {
            return;   // other faces are searched through the hierarchy only
        }
        for (int k = 0; k < 3; ++k) {
            corners.push_back(static_cast<std::uint16_t>(faces.index(primitive, k)));
        }
    }
    corners_ = std::move(corners);
}

// The ball is centred on the middle of the box, so it encloses the points but need not be the
// smallest. Squared distances are compared and one root is taken at the end. Points (0,0,0) and
// (2,0,0) give centre (1,0,0) and a radius just above 1; no points give radius 0.
ShellBvh::Ball ShellBvh::enclosingBall(const float *points, int pointCount, const Box3 &bounds)
{
    // Rounding of the distances is far below this relative widening, so every point stays inside.
    constexpr double kWidening = 1e-9;
    const Vec3 centre{(bounds.min().x + bounds.max().x) * 0.5, (bounds.min().y + bounds.max().y) * 0.5,
                      (bounds.min().z + bounds.max().z) * 0.5};
    double farthest = 0.0;
    for (int i = 0; i < pointCount; ++i) {
        const float *p = points + 3 * static_cast<std::size_t>(i);
        const Vec3 d = Vec3{p[0], p[1], p[2]} - centre;
        farthest = std::max(farthest, d.dot(d));
    }
    return {centre, std::sqrt(farthest) * (1.0 + kWidening)};
}

void ShellBvh::encloseInBall(const float *points, int pointCount)
{
    const Ball ball = enclosingBall(points, pointCount, bounds_);
    ballCentre_ = ball.centre;
    ballRadius_ = ball.radius;
}

ShellBvh::ShellBvh(const float *points, int pointCount, const int *faceList, int faceListLength)
{
    struct FaceArray {
        const int *list;
        int size(int offset) const { return list[offset]; }
        int index(int offset, int k) const { return list[offset + 1 + k]; }
    };
    collect(points, pointCount, faceListLength, FaceArray{faceList});
}

// Reads the faces through the shell's own accessors. The reader and its reference to the shell are
// used only during construction.
ShellBvh::ShellBvh(const Shell &shell)
{
    struct ShellFaces {
        const Shell &shell;
        int size(int offset) const { return shell.faceSize(offset); }
        int index(int offset, int k) const { return shell.faceIndex(offset, k); }
    };
    collect(shell.points().data(), shell.pointCount(), shell.faceListLength(), ShellFaces{shell});
}

// Fills the node at nodeIndex for the items in begin to end, which must not be empty, and reorders
// items within that range only.
void ShellBvh::build(std::vector<BuildItem> &items, const std::vector<BuildBox> &boxes, std::uint32_t nodeIndex,
                     std::size_t begin, std::size_t end, int depth)
{
    const std::size_t count = end - begin;
    // At the depth limit the remaining items all go into one leaf, which may then exceed
    // kLeafSize.
    if (count <= static_cast<std::size_t>(kLeafSize) || depth >= kMaxDepth) {
        const BuildBox &head = boxes[items[begin].box];
        Node node{{head.min[0], head.min[1], head.min[2]},
                  {head.max[0], head.max[1], head.max[2]},
                  static_cast<std::uint32_t>(primitives_.size()),
                  static_cast<std::uint32_t>(count)};
        for (std::size_t i = begin; i < end; ++i) {
            const BuildBox &b = boxes[items[i].box];
            for (int a = 0; a < 3; ++a) {
                node.min[a] = std::min(node.min[a], b.min[a]);
                node.max[a] = std::max(node.max[a], b.max[a]);
            }
            primitives_.push_back(b.primitive);
        }
        nodes_[nodeIndex] = node;
        return;
    }
    // An inner node's box is its children's together (the coordinates are finite, so that is exact);
    // only the spread of the centres is needed here, to choose the axis.
    float centreLo[3];
    float centreHi[3];
    for (int a = 0; a < 3; ++a) {
        centreLo[a] = centreHi[a] = items[begin].centre(a);
    }
    for (std::size_t i = begin + 1; i < end; ++i) {
        for (int a = 0; a < 3; ++a) {
            centreLo[a] = std::min(centreLo[a], items[i].centre(a));
            centreHi[a] = std::max(centreHi[a], items[i].centre(a));
        }
    }
    // The axis with the widest spread of centres is split, the lower axis winning a tie. If all
    // centres coincide, axis 0 is used and the split by count still makes progress.
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (centreHi[a] - centreLo[a] > centreHi[axis] - centreLo[axis]) {
            axis = a;
        }
    }
    // The median, moved to a multiple of the leaf size so that leaves come out full.
    const std::size_t leaf = static_cast<std::size_t>(kLeafSize);
    std::size_t half = (count / 2 + leaf / 2) / leaf * leaf;
    // With a leaf size of 4, for example, 13 items give (6 + 2) / 4 * 4 = 8, so the halves hold 8
    // and 5. The clamp keeps both halves non-empty; count is above the leaf size here, so the two
    // limits can't cross.
    half = std::min(std::max(half, leaf), count - 1);
    const std::size_t middle = begin + half;
    // Only a partition is needed, not a full sort: no centre before middle is greater than one
    // after it. Items with equal centres may fall on either side.
    std::nth_element(items.begin() + static_cast<std::ptrdiff_t>(begin),
                     items.begin() + static_cast<std::ptrdiff_t>(middle),
                     items.begin() + static_cast<std::ptrdiff_t>(end),
                     [axis](const BuildItem &a, const BuildItem &b) { return a.centre(axis) < b.centre(axis); });
    // The two children take adjacent slots, so the node stores just the first index; a count of 0
    // marks it as an inner node.
    const auto first = static_cast<std::uint32_t>(nodes_.size());
    nodes_[nodeIndex].first = first;
    nodes_[nodeIndex].count = 0;
    nodes_.push_back(Node{});
    nodes_.push_back(Node{});
    build(items, boxes, first, begin, middle, depth + 1);
    build(items, boxes, first + 1, middle, end, depth + 1);
    // References are taken only now, because the push_back calls above and in the recursion may
    // move the array.
    Node &node = nodes_[nodeIndex];
    const Node &left = nodes_[first];
    const Node &right = nodes_[first + 1];
    for (int a = 0; a < 3; ++a) {
        node.min[a] = std::min(left.min[a], right.min[a]);
        node.max[a] = std::max(left.max[a], right.max[a]);
    }
}

long long ShellBvh::bytes() const
{
    // Capacities are counted rather than sizes, so memory reserved but unused is included.
    return static_cast<long long>(sizeof(ShellBvh) + nodes_.capacity() * sizeof(Node) +
                                  primitives_.capacity() * sizeof(Primitive) +
                                  corners_.capacity() * sizeof(std::uint16_t));
}

} // namespace graphicsdb
