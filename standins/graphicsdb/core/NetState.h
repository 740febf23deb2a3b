#pragma once

#include "core/AttributeSet.h"

#include <string>

namespace graphicsdb {

class Segment;

// The effective settings at one point of a drawn path (root first, each step an ownership child or an
// include's target): colours and visibility with their lock state, the other attributes, and the net
// matrix (p_world = p_object × net, row vectors).
struct NetState {
    Rgb diffuse[kChannelCount];
    Rgb transmission[kChannelCount];
    LeafMask visible = kAllLeaves;
    LockMask locked = 0;
    LinePattern linePattern = LinePattern::Solid;
    double lineWeight = 1;
    double markerSize = 1;
    std::string markerSymbol;
    TextFont font;                   // every field set
    TextAlignment textAlignment;
    double textSpacing = 1;
    bool culling = true;
    MatrixD net = kIdentityD;

    // The root defaults, before the root's own settings.
    static NetState defaults();
    // One step down the path into segment, whose merged settings (styles and local) are given.
    void enter(const Segment &segment, const AttributeSet &merged);

    bool leafVisible(int leaf) const { return (visible & (1u << leaf)) != 0; }
    bool channelLocked(int channel) const { return (locked & colorLockBit(channel)) != 0; }
};

} // namespace graphicsdb
