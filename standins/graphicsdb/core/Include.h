#pragma once

#include "core/Object.h"

namespace graphicsdb {

class Segment;

// An item that draws its target segment as though it were a child of the include's owner.
class Include : public Object {
public:
    Include(HC_KEY native, Segment &target) : Object(Kind::Include, native), target_(&target) {}
    Segment &target() const { return *target_; }

private:
    Segment *target_;
};

} // namespace graphicsdb
