#include "graphicsdb/viewing/DrawnWalk.h"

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
        walkSegment(start, state, visitor);
    }
    visitor.leaveSegment(start);
    path_.clear();
}

void DrawnWalk::walkSegment(Segment &segment, const NetState &state, DrawnVisitor &visitor)
{
    const std::vector<SubtreeBoxes::Child> &children = boxes_.children(segment);
    if (visitor.cullsRuns()) {
        const std::vector<SubtreeBoxes::ChildRun> &runs = boxes_.runs(segment);
        if (!runs.empty()) {
            walkRun(runs, 0, children, state, visitor);
            return;
        }
    }
    for (const SubtreeBoxes::Child &child : children) {
        walkChild(child, state, visitor);
    }
}

void DrawnWalk::walkRun(const std::vector<SubtreeBoxes::ChildRun> &runs, std::size_t run,
                        const std::vector<SubtreeBoxes::Child> &children, const NetState &state, DrawnVisitor &visitor)
{
    const SubtreeBoxes::ChildRun &r = runs[run];
    if (!visitor.acceptsCullBox(r.box)) {
        return;
    }
    if (r.right == 0) {
        for (std::uint32_t i = r.begin; i < r.end; ++i) {
            walkChild(children[i], state, visitor);
        }
        return;
    }
    walkRun(runs, run + 1, children, state, visitor);
    walkRun(runs, r.right, children, state, visitor);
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
    NetState inner = state;
    inner.enter(*child.drawn, database_.merged(*child.drawn));
    path_.push_back(DrawnLevel{child.drawn, child.item->kind() == Kind::Include ? child.item : nullptr});
    visitor.enterSegment(*child.drawn, inner);
    walkSegment(*child.drawn, inner, visitor);
    visitor.leaveSegment(*child.drawn);
    path_.pop_back();
}

} // namespace graphicsdb
