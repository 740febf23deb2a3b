// Cached object-space boxes of segment subtrees: a segment's own geometry, its subsegments and its
// include targets, each placed by its own matrix. Built on demand; a change of a segment marks it dirty
// together with its owners and the owners of whatever includes them, stopping where segments are dirty
// already, so keeping the boxes in step costs amortised O(depth) per change and nothing while a scene is
// being built. Styles are never bounded through; visibility is not consulted. Under rotations, a placed
// box bounds the rotated box of the child.
#pragma once

#include "core/ChangeListener.h"
#include "graphicsdb/viewing/Box3.h"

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
        Box3 box;
    };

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
