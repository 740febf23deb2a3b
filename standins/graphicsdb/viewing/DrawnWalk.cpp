#include "graphicsdb/viewing/DrawnWalk.h"

#include "core/AttributeSet.h"
#include "core/Database.h"
#include "core/Geometry.h"
#include "core/Segment.h"
#include "graphicsdb/viewing/SubtreeBoxes.h"

namespace graphicsdb {

void DrawnWalk::walk(Segment &start, DrawnVisitor &visitor)
{
    path_.assign(1, DrawnLevel{&start, nullptr});
    const NetState state = database_.ownershipState(start);
    visitor.enterSegment(start, state);
    if (visitor.accepts(boxes_.subtree(start))) {
        walkSegment(start, state, visitor, true);
    }
    visitor.leaveSegment(start);
    path_.clear();
}

void DrawnWalk::walkSegment(Segment &segment, const NetState &state, DrawnVisitor &visitor, bool boxAccepted)
{
    const std::vector<SubtreeBoxes::Child> &children = boxes_.children(segment);
    if (visitor.cullsRuns()) {
        const std::vector<SubtreeBoxes::ChildRun> &runs = boxes_.runs(segment);
        if (!runs.empty()) {
            walkRuns(runs, children, state, visitor, boxAccepted);
            return;
        }
    }
    for (const SubtreeBoxes::Child &child : children) {
        walkChild(child, state, visitor);
    }
}

void DrawnWalk::walkRuns(const std::vector<SubtreeBoxes::ChildRun> &runs,
                         const std::vector<SubtreeBoxes::Child> &children, const NetState &state, DrawnVisitor &visitor,
                         bool firstAccepted)
{
    // Depth first in item order, without a call per run: a run's first half follows it, so only the
    // second halves wait. A tree of n runs is at most about log2(n) deep, far below the stack's size.
    visitor.beginRuns(runs.front().box);
    std::uint32_t waiting[kRunStackSize];
    int top = 0;
    std::uint32_t run = 0;
    for (;;) {
        const SubtreeBoxes::ChildRun &r = runs[run];
        if ((run == 0 && firstAccepted) || visitor.acceptsCullBox(r.box)) {
            if (r.right != 0 && top < kRunStackSize) {
                waiting[top++] = r.right;
                ++run;
                continue;
            }
            for (std::uint32_t i = r.begin; i < r.end; ++i) {
                walkChild(children[i], state, visitor);
            }
        }
        if (top == 0) {
            return;
        }
        run = waiting[--top];
    }
}

void DrawnWalk::walkChild(const SubtreeBoxes::Child &child, const NetState &state, DrawnVisitor &visitor)
{
    if (child.drawn == nullptr) {
        if (visitor.acceptsCullBox(child.box)) {
            visitor.geometry(static_cast<Geometry &>(*child.item), state);
        }
        return;
    }
    if (static_cast<int>(path_.size()) >= kMaxLevels || !visitor.acceptsCullBox(child.box)) {
        return;
    }
    Segment &segment = *child.drawn;
    const AttributeSet &merged = database_.merged(segment);
    // A segment that sets nothing and has no matrix (a plain grouping segment) is drawn with the state
    // it is entered with: no copy of it to make.
    if (segment.matrix() == nullptr && merged.empty()) {
        walkInto(child, state, visitor);
        return;
    }
    NetState inner = state;
    inner.enter(segment, merged);
    walkInto(child, inner, visitor);
}

void DrawnWalk::walkInto(const SubtreeBoxes::Child &child, const NetState &inner, DrawnVisitor &visitor)
{
    Segment &segment = *child.drawn;
    path_.push_back(DrawnLevel{&segment, child.item->kind() == Kind::Include ? child.item : nullptr});
    visitor.enterSegment(segment, inner);
    // Without a matrix of its own, the segment's children are in the frame its box was just accepted in.
    walkSegment(segment, inner, visitor, segment.matrix() == nullptr);
    visitor.leaveSegment(segment);
    path_.pop_back();
}

} // namespace graphicsdb
