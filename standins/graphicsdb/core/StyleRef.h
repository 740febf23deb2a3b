#pragma once

#include "core/Object.h"

namespace graphicsdb {

class Segment;

// An item that lends the settings of a style segment to its owner.
class StyleRef : public Object {
public:
    StyleRef(HC_KEY native, Segment &style) : Object(Kind::Style, native), style_(&style) {}
    Segment &style() const { return *style_; }

private:
    Segment *style_;
};

} // namespace graphicsdb
