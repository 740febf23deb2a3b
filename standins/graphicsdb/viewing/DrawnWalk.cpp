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
    for (const SubtreeBoxes::Child &child : boxes_.children(segment)) {
        if (child.drawn == nullptr) {
            if (visitor.accepts(child.box)) {
                visitor.geometry(static_cast<Geometry &>(*child.item), state);
            }
            continue;
        }
        if (static_cast<int>(path_.size()) >= kMaxLevels || !visitor.accepts(child.box)) {
            continue;
        }
        NetState inner = state;
        inner.enter(*child.drawn, database_.merged(*child.drawn));
        path_.push_back(DrawnLevel{child.drawn, child.item->kind() == Kind::Include ? child.item : nullptr});
        visitor.enterSegment(*child.drawn, inner);
        walkSegment(*child.drawn, inner, visitor);
        visitor.leaveSegment(*child.drawn);
        path_.pop_back();
    }
}

} // namespace graphicsdb
