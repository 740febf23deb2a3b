#pragma once

#include "core/Extension.h"
#include "core/Object.h"

#include <memory>

namespace graphicsdb {

// Base of the geometry kinds: shell, polyline, polygon, marker, text.
class Geometry : public Object {
public:
    using Object::Object;
    // Slot for caches other modules build over the item (boxes, hierarchies); dropped on change.
    std::unique_ptr<Extension> &cache() { return cache_; }
    // Slot for what the renderer keeps over the item (a shell's edges); it checks it against the item
    // before use, and HC_Relinquish_Memory drops it with the other caches.
    std::unique_ptr<Extension> &drawCache() { return drawCache_; }

private:
    std::unique_ptr<Extension> cache_;
    std::unique_ptr<Extension> drawCache_;
};

} // namespace graphicsdb
