/*
 * Flattens a segment's styles, including styles of styles, and its own attributes into one set,
 * cached on the segment with a stamp. A lookup first walks the reachable style segments for newer
 * changes, and only then recomputes recursively. Both steps use the member stack_ as scratch
 * space, so one must finish before the other starts.
 */
#include "core/EffectiveAttributes.h"

#include "core/Segment.h"
#include "core/StyleRef.h"

#include <algorithm>

namespace graphicsdb {

namespace {
const AttributeSet kNothing;
}

const AttributeSet &EffectiveAttributes::merged(Segment &segment, std::uint64_t now)
{
    // Without styles there is nothing to combine, so the result refers straight to the segment's
    // own attributes, or to a shared empty set, and no cache is written.
    if (segment.styles().empty())
        return segment.attributes() ? *segment.attributes() : kNothing;
    const AttributeSet *cached = segment.mergedCache();
    if (cached && unchangedSince(segment, segment.mergedStamp()))
        return *cached;
    // The check above leaves the segments it visited in stack_; without this clear, compute would
    // take those styles for cycles and skip them.
    stack_.clear();
    segment.setMergedCache(compute(segment, stack_), now);
    ++builds_;
    return *segment.mergedCache();
}

bool EffectiveAttributes::unchangedSince(const Segment &start, std::uint64_t stamp)
{
    stack_.clear();
    stack_.push_back(&start);
    // Every segment reachable through style references, each once; its own items and attributes
    // stamp it when they change, a new or deleted style reference stamps the segment that holds it.
    for (std::size_t next = 0; next < stack_.size(); ++next) {
        const Segment &segment = *stack_[next];
        // The comparison is strict: with a cache stamp of 7, a change stamped 7 still counts as
        // covered, while 8 forces a rebuild.
        if (segment.changeStamp() > stamp)
            return false;
        for (const StyleRef *ref : segment.styles()) {
            const Segment *style = &ref->style();
            if (std::find(stack_.begin(), stack_.end(), style) == stack_.end())
                stack_.push_back(style);
        }
    }
    return true;
}

// The stack holds only the chain being expanded, not everything seen, so a style reached through
// two branches contributes both times while a cycle is cut.
AttributeSet EffectiveAttributes::compute(Segment &segment, std::vector<const Segment *> &stack)
{
    AttributeSet out;
    Track track;
    stack.push_back(&segment);
    for (StyleRef *ref : segment.styles()) {
        Segment &style = ref->style();
        if (std::find(stack.begin(), stack.end(), &style) != stack.end())
            continue;   // a style that styles itself, directly or not
        const AttributeSet lent = compute(style, stack);
        contribute(out, track, lent, true);
    }
    stack.pop_back();
    // Own attributes go last, so they override the styles except where a style has locked a value.
    if (segment.attributes())
        contribute(out, track, *segment.attributes(), false);
    return out;
}

// Later sources win, but a value set with its lock yields only to another locking source. If a
// style sets red and locks it, a later unlocked blue is ignored, while a locked blue replaces it.
// A lock bit without a value locks nothing in track.
void EffectiveAttributes::contribute(AttributeSet &out, Track &track, const AttributeSet &from, bool fromStyle)
{
    for (int c = 0; c < kChannelCount; ++c) {
        const bool locks = (from.locks & colorLockBit(c)) != 0;
        if (from.color[c].diffuse && (locks || !track.diffuseLocked[c])) {
            out.color[c].diffuse = from.color[c].diffuse;
            track.diffuseLocked[c] = track.diffuseLocked[c] || locks;
        }
        if (from.color[c].transmission && (locks || !track.transmissionLocked[c])) {
            out.color[c].transmission = from.color[c].transmission;
            track.transmissionLocked[c] = track.transmissionLocked[c] || locks;
        }
    }
    for (int l = 0; l < kLeafCount; ++l) {
        const LeafMask bit = static_cast<LeafMask>(1u << l);
        const bool locks = (from.locks & leafLockBit(l)) != 0;
        if ((from.visibilitySet & bit) && (locks || !(track.leafLocked & bit))) {
            out.setLeaves(bit, (from.visibilityOn & bit) != 0);
            if (locks)
                track.leafLocked |= bit;
        }
    }
    // Lock bits accumulate in the result, so a nested style's locks still count when its merged
    // set is lent to the segment that refers to it.
    out.locks |= from.locks;
    out.ignoreLocks |= from.ignoreLocks;
    if (from.linePattern)
        out.linePattern = from.linePattern;
    if (from.lineWeight)
        out.lineWeight = from.lineWeight;
    if (from.markerSize)
        out.markerSize = from.markerSize;
    if (from.markerSymbol)
        out.markerSymbol = from.markerSymbol;
    out.font.merge(from.font);
    if (from.textAlignment)
        out.textAlignment = from.textAlignment;
    if (from.textSpacing)
        out.textSpacing = from.textSpacing;
    if (from.culling)
        out.culling = from.culling;
    // User options come only from the segment itself; those of a style are not passed on.
    if (!fromStyle)
        out.userOptions = from.userOptions;
}

} // namespace graphicsdb
