#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace graphicsdb {

class Object;
class Segment;

// None: the bottom of the stack, below every open frame (see OpenStack). A word wide, so that a vertex
// frame's kind and its openable of 0 are written by one store.
enum class FrameKind : std::uint32_t { None = 0, Segment, Geometry, Vertex };

struct Frame {
    // Built in place on the stack: a frame assembled elsewhere and copied in stalls the copy's load.
    Frame(FrameKind frameKind, Object *frameObject, int frameVertex, int frameOpenable = 0)
        : kind(frameKind), openable(frameOpenable), object(frameObject), vertex(frameVertex)
    {
    }
    FrameKind kind;
    // Geometry frames: the offsets below this open a vertex without further checks, decided once when
    // the geometry opens (its point count, or 0 when it has no vertices or the stack has no room for a
    // vertex frame). 0 in every other frame, so that one unsigned compare stands for all of the checks.
    int openable;
    Object *object;   // the segment, or the geometry item of a geometry or vertex frame
    int vertex;       // vertex frames only
};

// The library's own stack of open segments, geometry and vertices. Below the open frames lies one frame
// of kind None that opens nothing (openable 0, no object), so that the top frame can be read without asking
// first whether there is one: the per-vertex calls read it three times for every vertex of a mesh.
class OpenStack {
public:
    static constexpr std::size_t kMaxFrames = 4096;

    OpenStack() { frames_.emplace_back(FrameKind::None, nullptr, -1); }

    bool full() const { return size() >= kMaxFrames; }
    bool empty() const { return size() == 0; }
    std::size_t size() const { return frames_.size() - 1; }
    const Frame &at(std::size_t i) const { return frames_[i + 1]; }
    const Frame *top() const { return empty() ? nullptr : &frames_.back(); }
    // The top frame, or the bottom one of kind None when nothing is open.
    const Frame &topOrBottom() const { return frames_.back(); }
    // The open frames, bottom first.
    const Frame *begin() const { return frames_.data() + 1; }
    const Frame *end() const { return frames_.data() + frames_.size(); }
    void pushSegment(Segment &segment);
    // A geometry frame (vertex -1) or a vertex frame of a geometry item.
    void pushItem(FrameKind kind, Object &item, int vertex) { frames_.emplace_back(kind, &item, vertex); }
    // A geometry frame whose vertices 0 ... pointCount - 1 the common way may open (see Frame::openable).
    void pushGeometry(Object &item, int pointCount)
    {
        const int openable = size() + 1 < kMaxFrames ? pointCount : 0;
        frames_.emplace_back(FrameKind::Geometry, &item, -1, openable);
    }
    // As pushItem while the stack has room, else false with nothing pushed: a vertex frame is pushed for
    // every vertex of a mesh, and growing belongs to the general way.
    bool tryPushItem(FrameKind kind, Object &item, int vertex)
    {
        if (frames_.size() == frames_.capacity())
            return false;
        frames_.emplace_back(kind, &item, vertex);
        return true;
    }
    // The top frame, known to be a geometry or vertex frame.
    void popItem() { frames_.pop_back(); }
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

private:
    std::vector<Frame> frames_;        // the bottom frame, then the open ones
    std::vector<Segment *> current_;   // segment frames only, for O(1) current-segment lookups
};

} // namespace graphicsdb
