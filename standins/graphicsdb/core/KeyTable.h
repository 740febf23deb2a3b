#pragma once

#include "hoops/hc.h"

#include <unordered_map>
#include <vector>

namespace graphicsdb {

class Object;

// Native keys index a dense table at -key - 2 (keys are never reused; deleted entries become null).
// Global renumbered keys live in one hash map. Local keys live in their owner segments.
class KeyTable {
public:
    HC_KEY nextNative() const { return -static_cast<HC_KEY>(natives_.size()) - 2; }
    // Registers an object under the next native key, which the object must already carry.
    void addNative(Object &object);
    void removeNative(HC_KEY key);
    Object *native(HC_KEY key) const
    {
        if (key > -2)
            return nullptr;
        const unsigned long long index = static_cast<unsigned long long>(-(key + 2));
        return index < natives_.size() ? natives_[index] : nullptr;
    }
    long long issued() const { return static_cast<long long>(natives_.size()); }

    Object *global(HC_KEY key) const
    {
        auto it = globals_.find(key);
        return it == globals_.end() ? nullptr : it->second;
    }
    bool bindGlobal(HC_KEY key, Object &object);   // false on a clash with another object
    void unbindGlobal(HC_KEY key) { globals_.erase(key); }
    std::size_t globalCount() const { return globals_.size(); }
    const std::unordered_map<HC_KEY, Object *> &globals() const { return globals_; }

    long long bytes() const;

private:
    std::vector<Object *> natives_;
    std::unordered_map<HC_KEY, Object *> globals_;
};

} // namespace graphicsdb
