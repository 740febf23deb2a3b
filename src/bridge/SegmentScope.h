#pragma once

#include "bridge/SegmentManager.h"

namespace KavloHoops {

// Keeps our own opens and closes paired: when it goes out of scope (or on Close) it closes, innermost
// first, every entry pushed on the segment manager's stack since it was made, and nothing below. On the
// normal path the calls are exactly the closes the code would have made by hand; on an early return or
// an exception nothing stays open.
class SegmentScope {
public:
    enum class Kind { Segment, Geometry };

    explicit SegmentScope(SegmentManager& manager, Kind kind = Kind::Segment)
        : manager_(manager), kind_(kind), depth_(manager.NOpenSegments())
    {
    }

    SegmentScope(const SegmentScope&) = delete;
    SegmentScope& operator=(const SegmentScope&) = delete;

    ~SegmentScope()
    {
        try {
            Close();
        } catch (...) {
            // A close that throws while unwinding must not end the process; the stack is left as is.
        }
    }

    // Closes what was opened since construction; later opens are tracked again.
    void Close()
    {
        while (manager_.NOpenSegments() > depth_) {
            const int open = manager_.NOpenSegments();
            if (kind_ == Kind::Geometry) {
                manager_.CloseGeometry();
            } else {
                manager_.CloseSegment();
            }
            // A close of the other kind closes nothing: stop rather than spin.
            if (manager_.NOpenSegments() == open) {
                break;
            }
        }
    }

    // Keeps what is open now: it is the caller's to close from here on.
    void Release()
    {
        depth_ = manager_.NOpenSegments();
    }

    int Opened() const
    {
        const int opened = manager_.NOpenSegments() - depth_;
        return opened > 0 ? opened : 0;
    }

private:
    SegmentManager& manager_;
    Kind kind_;
    int depth_;
};

} // namespace KavloHoops
