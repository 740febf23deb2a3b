#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace graphicsdb {

class Segment;

// A segment's subsegments by name, ASCII case folded (NameKey.h). One open-addressed table (linear
// probing, at most half full) holding each subsegment with its name's hash: adding a child costs no
// node of its own, and a lookup reads one run of slots. The names are the children's own.
class ChildNames {
public:
    ChildNames() = default;
    ChildNames(const ChildNames &) = delete;
    ChildNames &operator=(const ChildNames &) = delete;

    Segment *find(std::string_view name) const;
    // As find, given the name's FoldedHash.
    Segment *find(std::string_view name, std::size_t hash) const;
    // Adds a segment under its name; false, with nothing changed, when another has the name already.
    bool insert(Segment &segment);
    // As insert, given the name's FoldedHash.
    bool insert(Segment &segment, std::size_t nameHash);
    // As insert, for a segment whose name no child has (its caller has just looked it up): no probe
    // for the name first.
    void insertAbsent(Segment &segment, std::size_t nameHash);
    // Forgets whichever child has the name.
    void erase(std::string_view name);
    std::size_t size() const { return used_; }
    // Heap bytes, for the statistics.
    long long bytes() const;

private:
    struct Slot {
        std::size_t hash;
        Segment *segment;   // null: the slot is free
    };
    static constexpr std::uint32_t kMinimumBits = 2;   // the first table has 4 slots

    std::size_t capacity() const { return slots_ ? std::size_t{1} << bits_ : 0; }
    std::size_t mask() const { return capacity() - 1; }
    // The slot holding name, or the free slot that ends its probe run.
    std::size_t probe(std::string_view name, std::size_t hash) const;
    void rehash(std::uint32_t bits);
    void insertNew(std::size_t hash, Segment &segment);

    std::unique_ptr<Slot[]> slots_;
    std::uint32_t used_ = 0;
    std::uint32_t bits_ = 0;
};

} // namespace graphicsdb
