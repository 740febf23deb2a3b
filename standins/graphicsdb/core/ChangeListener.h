#pragma once

namespace graphicsdb {

class Object;
class Segment;

// Lets other modules (viewing, selection, drawing) keep caches in step with the tree. Every change of a
// segment's attributes or items calls segmentChanged on that segment; geometry edits also call
// geometryChanged, except a vertex normal set through an open vertex, which changes no box or hierarchy
// and is set once per vertex of a mesh: it only changes the owner; an object about to be destroyed gets
// objectRemoved (its extension slots go with it).
class ChangeListener {
public:
    virtual ~ChangeListener() = default;
    virtual void segmentChanged(Segment &) {}
    virtual void geometryChanged(Object &) {}
    virtual void objectRemoved(Object &) {}
    virtual void cachesRelinquished() {}
};

} // namespace graphicsdb
