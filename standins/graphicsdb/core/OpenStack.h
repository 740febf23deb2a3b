#pragma once

#include <cstddef>
#include <vector>

namespace graphicsdb {

class Object;
class Segment;

enum class FrameKind : unsigned char { Segment = 1, Geometry, Vertex };

struct Frame {
    FrameKind kind;
    Object *object;   // the segment, or the geometry item of a geometry or vertex frame
    int vertex;       // vertex frames only
};

// The library's own stack of open segments, geometry and vertices.
class OpenStack {
public:
    static constexpr std::size_t kMaxFrames = 4096;

    bool full() const { return frames_.size() >= kMaxFrames; }
    bool empty() const { return frames_.empty(); }
    std::size_t size() const { return frames_.size(); }
    const Frame &at(std::size_t i) const { return frames_[i]; }
    const Frame *top() const { return frames_.empty() ? nullptr : &frames_.back(); }
    void push(const Frame &frame)
    {
        if (frame.kind == FrameKind::Segment)
            pushSegment(frame);
        else
            frames_.push_back(frame);
    }
    void pop()
    {
        if (frames_.back().kind == FrameKind::Segment)
            current_.pop_back();
        frames_.pop_back();
    }
    void clear();

    // The innermost segment frame's segment, or null when none is open.
    Segment *currentSegment() const { return current_.empty() ? nullptr : current_.back(); }
    // Whether a segment or geometry frame holds this very object.
    bool holds(const Object &object) const;
    const std::vector<Frame> &frames() const { return frames_; }

private:
    void pushSegment(const Frame &frame);

    std::vector<Frame> frames_;
    std::vector<Segment *> current_;   // segment frames only, for O(1) current-segment lookups
};

} // namespace graphicsdb
