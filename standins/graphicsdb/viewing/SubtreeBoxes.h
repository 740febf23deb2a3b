// Cached object-space boxes of segment subtrees: a segment's own geometry, its subsegments and its
// include targets, each placed by its own matrix. Built on demand; a change of a segment marks it dirty
// together with its owners and the owners of whatever includes them, stopping where segments are dirty
// already, so keeping the boxes in step costs amortised O(depth) per change and nothing while a scene is
// being built. Styles are never bounded through; visibility is not consulted. Under rotations, a placed
// box bounds the rotated box of the child.
#pragma once

#include "core/ChangeListener.h"
#include "graphicsdb/viewing/Box3.h"
#include "graphicsdb/viewing/CullBox.h"

#include <cstdint>
#include <vector>

namespace graphicsdb {

class Database;
class Geometry;
class Segment;

class SubtreeBoxes : public ChangeListener {
public:
    // A drawn item of a segment with its box in the segment's object coordinates: geometry with its own
    // box, a subsegment or an include (drawing target) with the target's placed box. Styles are left out.
    struct Child {
        Object *item;
        Segment *drawn; // the subsegment or the include's target; null for geometry
        CullBox box;
    };

    // A run of consecutive drawn items [begin, end) of a segment with the union of their boxes. The runs
    // of a segment form a binary tree in pre-order: a run with right == 0 is a leaf; otherwise its halves
    // are the next run and the run at right. A walk that culls by runs keeps item order.
    struct ChildRun {
        CullBox box;
        std::uint32_t begin;
        std::uint32_t end;
        std::uint32_t right;
    };
    // Segments with more drawn items than this get runs.
    static constexpr std::size_t kRunLeafSize = 4;

    explicit SubtreeBoxes(Database &database);
    ~SubtreeBoxes() override;
    SubtreeBoxes(const SubtreeBoxes &) = delete;
    SubtreeBoxes &operator=(const SubtreeBoxes &) = delete;

    // In the segment's object coordinates, without its own matrix.
    const Box3 &subtree(Segment &segment);
    // The subtree box placed by the segment's own matrix: the box in its owner's (or includer's) frame.
    const Box3 &placed(Segment &segment);
    // The segment's drawn items in item order, kept beside its box so that a walk tests them without
    // visiting each one; valid until the next change of the tree.
    const std::vector<Child> &children(Segment &segment);
    // The runs over children(segment), built at the first call; empty for segments of few items.
    const std::vector<ChildRun> &runs(Segment &segment);
    // The children as cached, without building anything: null (and count 0) when the segment has no
    // clean box. For a walk that asks for memory ahead of reading it.
    static const Child *cachedChildren(Segment &segment, std::size_t &count);
    // Asks for the memory of the segment's cached boxes (a hint: reads only the segment).
    static void prefetchCache(Segment &segment);
    // One item's object-space box.
    static const Box3 &item(Geometry &geometry);

    long long builds() const { return builds_; }
    long long invalidations() const { return invalidations_; }

    void segmentChanged(Segment &segment) override;
    void geometryChanged(Object &item) override;
    void cachesRelinquished() override;

private:
    void markDirty(Segment &segment);

    Database &database_;
    long long builds_ = 0;
    long long invalidations_ = 0;
};

} // namespace graphicsdb
