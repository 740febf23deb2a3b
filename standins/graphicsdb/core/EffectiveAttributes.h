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
// Results are cached on the segment for one value of the database's change counter.
class EffectiveAttributes {
public:
    const AttributeSet &merged(Segment &segment, std::uint64_t stamp);
    long long builds() const { return builds_; }

private:
    struct Track {
        bool diffuseLocked[kChannelCount] = {};
        bool transmissionLocked[kChannelCount] = {};
        LeafMask leafLocked = 0;
    };
    AttributeSet compute(Segment &segment, std::vector<const Segment *> &stack);
    static void contribute(AttributeSet &out, Track &track, const AttributeSet &from, bool fromStyle);

    long long builds_ = 0;
};

} // namespace graphicsdb
