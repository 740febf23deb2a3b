#pragma once

namespace graphicsdb {

class Object;
class Segment;

// Lets other modules (viewing, selection, drawing) keep caches in step with the tree. Every change of a
// segment's attributes or items calls segmentChanged on that segment; geometry edits also call
// geometryChanged. A vertex normal set through an open vertex is the exception: it changes no box,
// hierarchy or edge and is set once per vertex of a mesh, so it only bumps the change counter and the
// owner's change stamp, and calls no listener; what draws normals reads them from the item. An object
// about to be destroyed gets objectRemoved (its extension slots go with it).
class ChangeListener {
public:
    virtual ~ChangeListener() = default;
    virtual void segmentChanged(Segment &) {}
    virtual void geometryChanged(Object &) {}
    virtual void objectRemoved(Object &) {}
    virtual void cachesRelinquished() {}
};

} // namespace graphicsdb
