/*
 * Keeps a segment's children in a hash table that probes linearly from each name's home slot.
 * Lookup, insertion and removal all rely on unbroken runs: no free slot may lie between a child's
 * home and its place. The table stores bare pointers and reads names through them, so a child must
 * be erased before it is renamed or destroyed.
 */
#include "core/ChildNames.h"

#include "core/NameKey.h"
#include "core/Segment.h"

namespace graphicsdb {

std::size_t ChildNames::probe(std::string_view name, std::size_t hash) const
{
    const std::size_t m = mask();
    std::size_t at = hash & m;
    // The stored hash is compared first, so most mismatches never touch the segment. The loop ends
    // because the table is at most half full and so has a free slot.
    while (slots_[at].segment != nullptr &&
           !(slots_[at].hash == hash && FoldedEqual()(slots_[at].segment->name(), name)))
        at = (at + 1) & m;
    return at;
}

Segment *ChildNames::find(std::string_view name) const { return find(name, FoldedHash()(name)); }

Segment *ChildNames::find(std::string_view name, std::size_t hash) const
{
    if (!slots_)
        return nullptr;
    return slots_[probe(name, hash)].segment;
}

void ChildNames::insertNew(std::size_t hash, Segment &segment)
{
    const std::size_t m = mask();
    std::size_t at = hash & m;
    while (slots_[at].segment != nullptr)
        at = (at + 1) & m;
    slots_[at] = Slot{hash, &segment};
    ++used_;
}

void ChildNames::rehash(std::uint32_t bits)
{
    // Allocated first: should that fail, the children are all still where they were.
    auto fresh = std::make_unique<Slot[]>(std::size_t{1} << bits);
    std::unique_ptr<Slot[]> old = std::move(slots_);
    const std::size_t oldCapacity = old ? std::size_t{1} << bits_ : 0;
    slots_ = std::move(fresh);
    bits_ = bits;
    // insertNew counts each child again as it is moved. It uses the stored hashes, so no name is
    // read or hashed.
    used_ = 0;
    for (std::size_t i = 0; i < oldCapacity; ++i)
        if (old[i].segment != nullptr)
            insertNew(old[i].hash, *old[i].segment);
}

bool ChildNames::insert(Segment &segment) { return insert(segment, FoldedHash()(segment.name())); }

bool ChildNames::insert(Segment &segment, std::size_t hash)
{
    if (slots_ && slots_[probe(segment.name(), hash)].segment != nullptr)
        return false;
    insertAbsent(segment, hash);
    return true;
}

void ChildNames::insertAbsent(Segment &segment, std::size_t hash)
{
    // Counts the child about to be added: with 4 slots and 2 children, 3 * 2 exceeds 4 and the
    // table grows to 8. With no table the capacity is 0, so the first child creates one.
    if ((static_cast<std::size_t>(used_) + 1) * 2 > capacity())
        rehash(slots_ ? bits_ + 1 : kMinimumBits);
    insertNew(hash, segment);
}

void ChildNames::erase(std::string_view name)
{
    if (!slots_)
        return;
    std::size_t hole = probe(name, FoldedHash()(name));
    if (slots_[hole].segment == nullptr)
        return;
    // Removing the last child frees the table, so the loop below runs only when other children
    // remain.
    if (--used_ == 0) {
        slots_.reset();
        bits_ = 0;
        return;
    }
    // Backward-shift deletion: move later children of the run into the hole when their home slot does
    // not lie cyclically after it, so that every child stays reachable from its home without markers.
    const std::size_t m = mask();
    for (std::size_t at = (hole + 1) & m; slots_[at].segment != nullptr; at = (at + 1) & m) {
        const std::size_t wanted = slots_[at].hash & m;
        // Compares the child's distance from its home with its distance from the hole. With 8
        // slots, the hole at 7 and a child at 0, a home of 7 gives 1 >= 1 and the child moves; a
        // home of 0 gives 0 >= 1 and it stays, since a lookup starting at 0 would never reach slot
        // 7.
        const bool reachable = ((at - wanted) & m) >= ((at - hole) & m);
        if (reachable) {
            slots_[hole] = slots_[at];
            hole = at;
        }
    }
    // Only the final hole is cleared, since each earlier one was filled by the child moved into
    // it.
    slots_[hole] = Slot{};
}

long long ChildNames::bytes() const { return static_cast<long long>(capacity() * sizeof(Slot)); }

} // namespace graphicsdb
