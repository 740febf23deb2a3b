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

private:
    std::unique_ptr<Extension> cache_;
};

} // namespace graphicsdb
