#include "graphicsdb/viewing/DrawnWalk.h"

#include "core/AttributeSet.h"
#include "core/Database.h"
#include "core/Geometry.h"
#include "core/Segment.h"
#include "core/Shell.h"
#include "graphicsdb/viewing/AreaFrustum.h"
#include "graphicsdb/viewing/Prefetch.h"
#include "graphicsdb/viewing/SubtreeBoxes.h"

#include <algorithm>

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

namespace {

// Steps of asking for a child's memory before it is walked, one child apart (each reads what the one
// before asked for, so that a walk of many small segments does not wait for one miss after another):
// the segment, then its box cache and settings, its child list, the objects of its first items and what
// the visitor reads of them. A leaf segment of a large model is walked in about a microsecond, far
// longer than a miss takes.
constexpr int kPrefetchSteps = 5;
// Items of a segment whose memory is asked for ahead: a leaf segment of a large model holds one or two.
constexpr std::size_t kPrefetchedItems = 2;
// The lines of a geometry item's object: the largest kind, a shell, fits in three.
constexpr std::size_t kItemBytes = 3 * kCacheLine;
static_assert(sizeof(Shell) <= kItemBytes, "a shell's object is asked for whole");

// Steps 3 and 4 for a geometry item: its object, then what the visitor reads through it.
void askForItem(Object *item)
{
    prefetchBytes(item, kItemBytes);
}

void askForItemData(Object *item, DrawnVisitor &visitor)
{
    visitor.prefetchGeometry(static_cast<Geometry &>(*item));
}

// One of the steps for a child: a subsegment (or include target) takes them all, a geometry item the
// last two.
template <int Step> void askFor(const SubtreeBoxes::Child &child, DrawnVisitor &visitor)
{
    if (child.drawn == nullptr) {
        if constexpr (Step == 3) {
            askForItem(child.item);
        } else if constexpr (Step == 4) {
            askForItemData(child.item, visitor);
        }
        return;
    }
    Segment &segment = *child.drawn;
    if constexpr (Step == 0) {
        prefetchObject(&segment);
        if (child.item != child.drawn) {
            prefetchBytes(child.item, kCacheLine);   // an include: read for its kind
        }
    } else if constexpr (Step == 1) {
        SubtreeBoxes::prefetchCache(segment);
        prefetchObject(segment.attributes());
    } else {
        std::size_t count = 0;
        const SubtreeBoxes::Child *items = SubtreeBoxes::cachedChildren(segment, count);
        count = std::min(count, kPrefetchedItems);
        if constexpr (Step == 2) {
            prefetchBytes(items, count * sizeof(SubtreeBoxes::Child));
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                if (items[i].drawn == nullptr) {
                    if constexpr (Step == 3) {
                        askForItem(items[i].item);
                    } else {
                        askForItemData(items[i].item, visitor);
                    }
                }
            }
        }
    }
}

} // namespace

void DrawnWalk::walkRuns(const std::vector<SubtreeBoxes::ChildRun> &runs,
                         const std::vector<SubtreeBoxes::Child> &children, const NetState &state, DrawnVisitor &visitor,
                         bool firstAccepted)
{
    // The children to walk are known before any is walked (the visitor's answers about boxes of this
    // segment do not depend on what was walked in it), so their memory can be asked for ahead.
    visitor.beginRuns(runs.front().box);
    const std::size_t first = accepted_.size();
    // A visitor that culls by a frustum has it tested here, without a call per box.
    if (const AreaFrustum *frustum = visitor.cullingFrustum()) {
        collectAccepted(runs, children, firstAccepted,
                        [frustum](const CullBox &box) { return frustum->mayOverlap(box); });
    } else {
        collectAccepted(runs, children, firstAccepted,
                        [&visitor](const CullBox &box) { return visitor.acceptsCullBox(box); });
    }
    walkAccepted(children, first, accepted_.size(), state, visitor);
    accepted_.resize(first);
}

template <class Accepts>
void DrawnWalk::collectAccepted(const std::vector<SubtreeBoxes::ChildRun> &runs,
                                const std::vector<SubtreeBoxes::Child> &children, bool firstAccepted, Accepts &&accepts)
{
    // Depth first in item order, without a call per run: a run's first half follows it, so only the
    // second halves wait. A tree of n runs is at most about log2(n) deep, far below the stack's size.
    // Children are taken as acceptsChild takes them.
    const bool intoSegments = static_cast<int>(path_.size()) < kMaxLevels;
    std::uint32_t waiting[kRunStackSize];
    int top = 0;
    std::uint32_t run = 0;
    for (;;) {
        const SubtreeBoxes::ChildRun &r = runs[run];
        if ((run == 0 && firstAccepted) || accepts(r.box)) {
            if (r.right != 0 && top < kRunStackSize) {
                waiting[top++] = r.right;
                ++run;
                continue;
            }
            for (std::uint32_t i = r.begin; i < r.end; ++i) {
                const SubtreeBoxes::Child &child = children[i];
                if ((child.drawn == nullptr || intoSegments) && accepts(child.box)) {
                    accepted_.push_back(i);
                }
            }
        }
        if (top == 0) {
            return;
        }
        run = waiting[--top];
    }
}

void DrawnWalk::walkAccepted(const std::vector<SubtreeBoxes::Child> &children, std::size_t first, std::size_t last,
                             const NetState &state, DrawnVisitor &visitor)
{
    // At each place, each step is taken for the child as many places ahead as it has steps after it, so
    // a child has had all its steps, one child apart, when its turn comes. accepted_ is read by index:
    // the walks below append to it.
    const auto count = static_cast<std::ptrdiff_t>(last - first);
    const auto child = [&](std::ptrdiff_t k) -> const SubtreeBoxes::Child & {
        return children[accepted_[first + static_cast<std::size_t>(k)]];
    };
    // Near either end only the places that hold a child.
    const auto stepsNearEnds = [&](std::ptrdiff_t place) {
        const auto holds = [&](std::ptrdiff_t offset) { return place + offset >= 0 && place + offset < count; };
        if (holds(5)) {
            askFor<0>(child(place + 5), visitor);
        }
        if (holds(4)) {
            askFor<1>(child(place + 4), visitor);
        }
        if (holds(3)) {
            askFor<2>(child(place + 3), visitor);
        }
        if (holds(2)) {
            askFor<3>(child(place + 2), visitor);
        }
        if (holds(1)) {
            askFor<4>(child(place + 1), visitor);
        }
    };
    static_assert(kPrefetchSteps == 5, "the steps below");
    std::ptrdiff_t place = -kPrefetchSteps;
    for (; place < 0; ++place) {
        stepsNearEnds(place);
    }
    for (; place + kPrefetchSteps < count; ++place) {
        askFor<0>(child(place + 5), visitor);
        askFor<1>(child(place + 4), visitor);
        askFor<2>(child(place + 3), visitor);
        askFor<3>(child(place + 2), visitor);
        askFor<4>(child(place + 1), visitor);
        walkAcceptedChild(child(place), state, visitor);
    }
    for (; place < count; ++place) {
        stepsNearEnds(place);
        walkAcceptedChild(child(place), state, visitor);
    }
}

void DrawnWalk::walkChild(const SubtreeBoxes::Child &child, const NetState &state, DrawnVisitor &visitor)
{
    if (acceptsChild(child, visitor)) {
        walkAcceptedChild(child, state, visitor);
    }
}

bool DrawnWalk::acceptsChild(const SubtreeBoxes::Child &child, DrawnVisitor &visitor) const
{
    if (child.drawn == nullptr) {
        return visitor.acceptsCullBox(child.box);
    }
    return static_cast<int>(path_.size()) < kMaxLevels && visitor.acceptsCullBox(child.box);
}

void DrawnWalk::walkAcceptedChild(const SubtreeBoxes::Child &child, const NetState &state, DrawnVisitor &visitor)
{
    if (child.drawn == nullptr) {
        visitor.geometry(static_cast<Geometry &>(*child.item), state);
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
