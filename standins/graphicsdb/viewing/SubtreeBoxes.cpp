/*
 * Keeps on each segment the boxes of what it draws and rebuilds them when they are next asked for.
 * subtree fills a cache from the segment's items, going through placed into subsegments and
 * include targets; children, runs and placed call it first and so read a clean cache. Changes
 * reported by the database travel the other way, marking caches dirty through owners and
 * includers. The references handed out point into these caches: a rebuild changes what they show,
 * and dropping the caches leaves them dangling.
 */
#include "graphicsdb/viewing/SubtreeBoxes.h"

#include "core/Database.h"
#include "core/Geometry.h"
#include "core/Include.h"
#include "core/Segment.h"
#include "graphicsdb/selection/GeometryCache.h"
#include "graphicsdb/viewing/Prefetch.h"

#include <vector>

namespace graphicsdb {
namespace {

class SegmentBoxCache : public Extension {
public:
    bool dirty = true;
    // In the segment's own object coordinates, before its matrix.
    Box3 subtree;
    // subtree taken through the segment's own matrix: the frame of the owner or include that draws
    // it.
    Box3 placed;
    std::vector<SubtreeBoxes::Child> children;
    std::vector<SubtreeBoxes::ChildRun> runs;   // built on demand, with children
};

// Appends the run over children [begin, end) and, below it, its halves; returns its box.
Box3 buildRuns(const std::vector<SubtreeBoxes::Child> &children, std::uint32_t begin, std::uint32_t end,
               std::vector<SubtreeBoxes::ChildRun> &runs)
{
    // An index, since the recursive calls append to runs and may move its storage.
    const std::size_t index = runs.size();
    runs.push_back(SubtreeBoxes::ChildRun{CullBox::enclosing(Box3()), begin, end, 0});
    Box3 box;
    if (end - begin <= SubtreeBoxes::kRunLeafSize) {
        for (std::uint32_t i = begin; i < end; ++i) {
            box.extend(children[i].box);
        }
    } else {
        const std::uint32_t middle = begin + (end - begin) / 2;
        box = buildRuns(children, begin, middle, runs);
        // The first half directly follows this run, so the second starts at the current end: if
        // run 0's first half took runs 1 to 3, right is 4. A leaf keeps 0, which cannot be a
        // second half because run 0 is the root.
        runs[index].right = static_cast<std::uint32_t>(runs.size());
        box.extend(buildRuns(children, middle, end, runs));
    }
    runs[index].box = CullBox::enclosing(box);
    return box;
}

SegmentBoxCache *existingCache(Segment &segment)
{
    return static_cast<SegmentBoxCache *>(segment.cache().get());
}

SegmentBoxCache &cacheOf(Segment &segment)
{
    std::unique_ptr<Extension> &slot = segment.cache();
    if (!slot) {
        slot = std::make_unique<SegmentBoxCache>();
    }
    return static_cast<SegmentBoxCache &>(*slot);
}

void dropAll(Segment &segment)
{
    segment.cache().reset();
    for (Object *o = segment.items().first(); o != nullptr; o = o->next()) {
        if (o->isSegment()) {
            dropAll(static_cast<Segment &>(*o));
        } else if (o->isGeometry()) {
            static_cast<Geometry &>(*o).cache().reset();
        }
    }
}

} // namespace

SubtreeBoxes::SubtreeBoxes(Database &database) : database_(database)
{
    // The database must outlive this object, whose destructor still calls it.
    database_.addListener(*this);
}

SubtreeBoxes::~SubtreeBoxes()
{
    database_.removeListener(*this);
}

const Box3 &SubtreeBoxes::item(Geometry &geometry)
{
    return GeometryCache::of(geometry).box();
}

const Box3 &SubtreeBoxes::subtree(Segment &segment)
{
    SegmentBoxCache &cache = cacheOf(segment);
    if (!cache.dirty) {
        return cache.subtree;
    }
    std::vector<Child> children;
    Box3 box;
    for (Object *o = segment.items().first(); o != nullptr; o = o->next()) {
        Segment *drawn = nullptr;
        Box3 childBox;
        if (o->isGeometry()) {
            childBox = item(static_cast<Geometry &>(*o));
        } else if (o->kind() == Kind::Segment) {
            drawn = static_cast<Segment *>(o);
            childBox = placed(*drawn);
        } else if (o->kind() == Kind::Include) {
            drawn = &static_cast<Include &>(*o).target();
            childBox = placed(*drawn);
        } else {
            continue;
        }
        children.push_back({o, drawn, CullBox::enclosing(childBox)});
        // The subtree's own box stays exact: it is what box queries report.
        box.extend(childBox);
    }
    cache.children = std::move(children);
    // Runs hold indices into the replaced child list, so they go with it; runs() builds them
    // again.
    cache.runs.clear();
    const Matrix *own = segment.matrix();
    cache.subtree = box;
    cache.placed = own != nullptr ? box.transformed(Matrix4::fromFloats(own->data())) : box;
    // By now placed has made every subsegment and include target clean, the condition that lets
    // markDirty stop at a dirty segment.
    cache.dirty = false;
    ++builds_;
    return cache.subtree;
}

const std::vector<SubtreeBoxes::Child> &SubtreeBoxes::children(Segment &segment)
{
    subtree(segment);
    return existingCache(segment)->children;
}

const std::vector<SubtreeBoxes::ChildRun> &SubtreeBoxes::runs(Segment &segment)
{
    subtree(segment);
    SegmentBoxCache &cache = *existingCache(segment);
    // A list of at most kRunLeafSize children gets no runs; DrawnWalk takes the empty result as a
    // sign to test the children one by one.
    if (cache.runs.empty() && cache.children.size() > kRunLeafSize) {
        buildRuns(cache.children, 0, static_cast<std::uint32_t>(cache.children.size()), cache.runs);
    }
    return cache.runs;
}

// Never builds, since a prefetch hint must not set off a rebuild of the subtree; a missing, dirty
// or empty cache gives null and a count of 0.
const SubtreeBoxes::Child *SubtreeBoxes::cachedChildren(Segment &segment, std::size_t &count)
{
    const SegmentBoxCache *cache = existingCache(segment);
    if (cache == nullptr || cache->dirty || cache->children.empty()) {
        count = 0;
        return nullptr;
    }
    count = cache->children.size();
    return cache->children.data();
}

void SubtreeBoxes::prefetchCache(Segment &segment)
{
    prefetchObject(existingCache(segment));
}

const Box3 &SubtreeBoxes::placed(Segment &segment)
{
    subtree(segment);
    return existingCache(segment)->placed;
}

void SubtreeBoxes::markDirty(Segment &start)
{
    // A segment without a clean box has only owners and includers without one too: every clean box was
    // built from clean boxes below it, and every change since has been propagated.
    SegmentBoxCache *first = existingCache(start);
    if (first == nullptr || first->dirty) {
        return;   // the common case while a scene is built or edited: nothing to propagate, nothing allocated
    }
    std::vector<Segment *> pending{&start};
    while (!pending.empty()) {
        Segment *segment = pending.back();
        pending.pop_back();
        for (Segment *s = segment; s != nullptr; s = s->owner()) {
            SegmentBoxCache *cache = existingCache(*s);
            if (cache == nullptr || cache->dirty) {
                break;
            }
            // Marked before the climb goes on, so a segment reached again by another way ends that
            // climb at once.
            cache->dirty = true;
            ++invalidations_;
            // An include puts this segment's placed box into its owner's subtree, which the climb
            // through owners may not reach. With S owned by A and included in B, marking S queues
            // B, then the loop climbs to A.
            for (Include *includer : s->includers()) {
                if (includer->owner() != nullptr) {
                    pending.push_back(includer->owner());
                }
            }
        }
    }
}

void SubtreeBoxes::segmentChanged(Segment &segment)
{
    if (segment.cache()) {   // nothing to propagate from a segment without a box, the case while building
        markDirty(segment);
    }
}

void SubtreeBoxes::geometryChanged(Object &item)
{
    if (item.isGeometry()) {
        // The owner's rebuild asks item() for this box again, so marking the owner alone would not
        // be enough.
        static_cast<Geometry &>(item).cache().reset();
    }
    if (item.owner() != nullptr) {
        markDirty(*item.owner());
    }
}

void SubtreeBoxes::cachesRelinquished()
{
    // Resets the slots instead of marking them dirty, which frees their memory; the next query
    // allocates anew.
    dropAll(database_.root());
}

} // namespace graphicsdb
