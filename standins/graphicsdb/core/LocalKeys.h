#pragma once

#include "hoops/hc.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace graphicsdb {

class Object;

// A segment's items by local key. Most segments that have local keys have exactly one (the item of a
// node), so the first pair is kept inline and a hash map is made only from the second key on.
class LocalKeys {
public:
    Object *find(HC_KEY key) const;
    // False on a clash with another item.
    bool bind(HC_KEY key, Object &item);
    void unbind(HC_KEY key);
    std::size_t size() const;
    // Heap bytes, for the statistics.
    long long bytes(long long mapNodeBytes) const;

private:
    HC_KEY soleKey_ = 0;
    Object *sole_ = nullptr;   // the one pair while there is no map
    std::unique_ptr<std::unordered_map<HC_KEY, Object *>> many_;
};

} // namespace graphicsdb
