#pragma once

#include "hoops/hc.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace graphicsdb {

class Object;

// A segment's items by local key. Most segments that have local keys have exactly one (the item of a
// node), so the first pair is kept inline; from the second key on the pairs live in one open-addressed
// table (linear probing), so that a lookup in a segment of many children reads one run of slots
// instead of a bucket, a chain and a node scattered over the heap.
class LocalKeys {
public:
    LocalKeys() = default;
    LocalKeys(const LocalKeys &) = delete;
    LocalKeys &operator=(const LocalKeys &) = delete;

    Object *find(HC_KEY key) const;
    // False on a clash with another item.
    bool bind(HC_KEY key, Object &item);
    void unbind(HC_KEY key);
    std::size_t size() const;
    // Heap bytes, for the statistics.
    long long bytes() const;

private:
    struct Slot {
        HC_KEY key;
        Object *item;   // null: the slot is free
    };
    struct Counts {
        std::uint32_t used;   // pairs in the table
        std::uint32_t bits;   // the table has 2^bits slots
    };
    static constexpr std::uint32_t kMinimumBits = 2;   // the first table has 4 slots

    std::size_t capacity() const { return std::size_t{1} << counts_.bits; }
    std::size_t home(HC_KEY key) const;
    // The slot holding key, or the free slot that ends its probe run.
    std::size_t probe(HC_KEY key) const;
    // Moves the pairs into a new table of 2^bits slots; at most half of them are ever used, so that
    // probe runs stay short.
    void rehash(std::uint32_t bits);
    void insertNew(HC_KEY key, Object &item);

    // Without a table, the one pair (item null when there is none); with one, its counts. Sharing the
    // place keeps plain node segments as small as before.
    union {
        Slot sole_ = {0, nullptr};
        Counts counts_;
    };
    std::unique_ptr<Slot[]> slots_;
};

} // namespace graphicsdb
