#include "core/OpenStack.h"

#include "core/Segment.h"

namespace graphicsdb {

void OpenStack::pushSegment(const Frame &frame)
{
    frames_.push_back(frame);
    current_.push_back(static_cast<Segment *>(frame.object));
}

void OpenStack::clear()
{
    frames_.clear();
    current_.clear();
}

bool OpenStack::holds(const Object &object) const
{
    for (const auto &frame : frames_)
        if (frame.object == &object)
            return true;
    return false;
}

} // namespace graphicsdb
