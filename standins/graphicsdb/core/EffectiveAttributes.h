#pragma once

#include "core/AttributeSet.h"

#include <cstdint>
#include <vector>

namespace graphicsdb {

class Segment;

// A segment's own setting of each attribute: its style references (each expanded, in order) and then its
// local attributes. Among contributors that set a colour part or a visibility leaf, one that locks it
// beats one that does not; otherwise the later one wins. Locks and ignore flags are the union of all
// contributors. Styles lend neither matrix nor user options; cycles among styles are cut off.
// Results are cached on the segment until it or a style it draws on, however deep, changes: a change
// elsewhere in the tree (hiding or highlighting another segment) leaves them valid.
class EffectiveAttributes {
public:
    // now: the database's change counter.
    const AttributeSet &merged(Segment &segment, std::uint64_t now);
    long long builds() const { return builds_; }

private:
    // Whether segment and the styles it draws on all carry change stamps no later than stamp.
    bool unchangedSince(const Segment &segment, std::uint64_t stamp);
    struct Track {
        bool diffuseLocked[kChannelCount] = {};
        bool transmissionLocked[kChannelCount] = {};
        LeafMask leafLocked = 0;
    };
    AttributeSet compute(Segment &segment, std::vector<const Segment *> &stack);
    static void contribute(AttributeSet &out, Track &track, const AttributeSet &from, bool fromStyle);

    long long builds_ = 0;
    std::vector<const Segment *> stack_;   // segments being visited, kept to spare an allocation a call
};

} // namespace graphicsdb
