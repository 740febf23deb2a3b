#pragma once

#include "core/Object.h"

#include <cstddef>

namespace graphicsdb {

class Segment;

// An item that lends the settings of a style segment to its owner.
class StyleRef : public Object {
public:
    StyleRef(HC_KEY native, Segment &style) : Object(Kind::Style, native), style_(&style) {}
    Segment &style() const { return *style_; }
    // Place of this reference in its style's list of stylers; the style segment keeps it, so that
    // taking a reference away costs the same however many segments the style styles.
    std::size_t stylerIndex() const { return stylerIndex_; }
    void setStylerIndex(std::size_t index) { stylerIndex_ = index; }

private:
    Segment *style_;
    std::size_t stylerIndex_ = 0;
};

} // namespace graphicsdb
