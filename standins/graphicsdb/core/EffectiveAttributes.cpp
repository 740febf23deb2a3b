#include "core/EffectiveAttributes.h"

#include "core/Segment.h"
#include "core/StyleRef.h"

#include <algorithm>

namespace graphicsdb {

namespace {
const AttributeSet kNothing;
}

const AttributeSet &EffectiveAttributes::merged(Segment &segment, std::uint64_t stamp)
{
    if (segment.styles().empty())
        return segment.attributes() ? *segment.attributes() : kNothing;
    if (const AttributeSet *cached = segment.mergedCache(stamp))
        return *cached;
    std::vector<const Segment *> stack;
    segment.setMergedCache(compute(segment, stack), stamp);
    ++builds_;
    return *segment.mergedCache(stamp);
}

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
    if (segment.attributes())
        contribute(out, track, *segment.attributes(), false);
    return out;
}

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
    if (!fromStyle)
        out.userOptions = from.userOptions;
}

} // namespace graphicsdb
