/*
 * Accumulates the attributes in force along a path of segments. The state starts from defaults(),
 * and enter then applies one segment's merged attributes and matrix on top of what the segments
 * above it left. Each call changes the state in place, so the order of the calls decides the
 * result.
 */
#include "core/NetState.h"

#include "core/Segment.h"

namespace graphicsdb {

namespace {
constexpr const char *kDefaultFontName = "default";
constexpr const char *kDefaultMarkerSymbol = "*";
constexpr double kDefaultFontSize = 12;
} // namespace

NetState NetState::defaults()
{
    NetState state;
    state.markerSymbol = kDefaultMarkerSymbol;
    state.font.name = kDefaultFontName;
    state.font.size = kDefaultFontSize;
    state.font.unit = SizeUnit::Points;
    state.font.transforms = false;
    state.font.widthScale = 1.0;
    return state;
}

void NetState::enter(const Segment &segment, const AttributeSet &merged)
{
    // Colour channels and visibility leaves: a lock above freezes the value unless this segment is
    // exempt from inherited locks on that setting.
    locked = static_cast<LockMask>(locked & ~merged.ignoreLocks);
    for (int c = 0; c < kChannelCount; ++c) {
        if (channelLocked(c))
            continue;
        // Diffuse and transmission are tested apart, so a segment that sets one still inherits the
        // other.
        if (merged.color[c].diffuse)
            diffuse[c] = *merged.color[c].diffuse;
        if (merged.color[c].transmission)
            transmission[c] = *merged.color[c].transmission;
    }
    for (int l = 0; l < kLeafCount; ++l) {
        const LeafMask bit = static_cast<LeafMask>(1u << l);
        // A leaf this segment does not set keeps its inherited visibility; visibilityOn is read
        // only where visibilitySet has the same bit.
        if ((locked & leafLockBit(l)) || !(merged.visibilitySet & bit))
            continue;
        visible = static_cast<LeafMask>((merged.visibilityOn & bit) ? (visible | bit) : (visible & ~bit));
    }
    // Added only after the values above are taken, so that a segment's own lock does not block its
    // own setting but does hold for the segments below it.
    locked |= merged.locks;

    if (merged.linePattern)
        linePattern = *merged.linePattern;
    if (merged.lineWeight)
        lineWeight = *merged.lineWeight;
    if (merged.markerSize)
        markerSize = *merged.markerSize;
    if (merged.markerSymbol)
        markerSymbol = *merged.markerSymbol;
    font.merge(merged.font);
    if (merged.textAlignment)
        textAlignment = *merged.textAlignment;
    if (merged.textSpacing)
        textSpacing = *merged.textSpacing;
    if (merged.culling)
        culling = *merged.culling;

    // Styles never lend their matrix, so it comes from the segment itself.
    if (const Matrix *own = segment.matrix())
        net = multiply(widen(*own), net);
}

} // namespace graphicsdb
