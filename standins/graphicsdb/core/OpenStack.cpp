#include "core/OpenStack.h"

#include "core/Segment.h"

namespace graphicsdb {

void OpenStack::push(const Frame &frame)
{
    frames_.push_back(frame);
    if (frame.kind == FrameKind::Segment)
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

namespace graphicsdb {

void OpenStack::pop()
{
    if (frames_.back().kind == FrameKind::Segment)
        current_.pop_back();
    frames_.pop_back();
}

} // namespace graphicsdb
