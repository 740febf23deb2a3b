/*
 * Keeps two lists in step: each segment frame adds one entry to current_, and clearing empties
 * both but leaves the bottom frame.
 */
#include "core/OpenStack.h"

#include "core/Segment.h"

namespace graphicsdb {

void OpenStack::pushSegment(Segment &segment)
{
    frames_.emplace_back(FrameKind::Segment, &segment, -1);
    current_.push_back(&segment);
}

void OpenStack::clear()
{
    frames_.erase(frames_.begin() + 1, frames_.end());   // the bottom frame stays
    current_.clear();
}

bool OpenStack::holds(const Object &object) const
{
    for (const Frame &frame : *this)
        if (frame.object == &object)
            return true;
    return false;
}

} // namespace graphicsdb
