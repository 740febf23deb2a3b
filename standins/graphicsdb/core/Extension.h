#pragma once

namespace graphicsdb {

// Slot for data that other modules (viewing, selection, drawing) hang on segments and items:
// views, cached boxes, hierarchies. The core only owns and destroys it.
class Extension {
public:
    virtual ~Extension() = default;
};

} // namespace graphicsdb
