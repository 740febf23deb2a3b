#include "core/LocalKeys.h"

namespace graphicsdb {

namespace {
// Fibonacci hashing: the top bits of the product spread sequential ids and ids whose low bits are all
// zero (colour values) alike.
constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;
constexpr unsigned kKeyBits = 64;
} // namespace

std::size_t LocalKeys::home(HC_KEY key) const
{
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * kHashMultiplier) >> (kKeyBits - counts_.bits));
}

std::size_t LocalKeys::probe(HC_KEY key) const
{
    const std::size_t mask = capacity() - 1;
    std::size_t at = home(key);
    while (slots_[at].item != nullptr && slots_[at].key != key)
        at = (at + 1) & mask;
    return at;
}

Object *LocalKeys::find(HC_KEY key) const
{
    if (slots_)
        return slots_[probe(key)].item;
    return sole_.item != nullptr && sole_.key == key ? sole_.item : nullptr;
}

void LocalKeys::insertNew(HC_KEY key, Object &item)
{
    Slot &slot = slots_[probe(key)];
    slot.key = key;
    slot.item = &item;
    ++counts_.used;
}

void LocalKeys::rehash(std::uint32_t bits)
{
    // Allocated first: should that fail, the pairs are all still where they were.
    auto fresh = std::make_unique<Slot[]>(std::size_t{1} << bits);
    std::unique_ptr<Slot[]> old = std::move(slots_);
    const std::size_t oldCapacity = old ? capacity() : 0;
    slots_ = std::move(fresh);
    counts_ = Counts{0, bits};
    for (std::size_t i = 0; i < oldCapacity; ++i)
        if (old[i].item != nullptr)
            insertNew(old[i].key, *old[i].item);
}

bool LocalKeys::bind(HC_KEY key, Object &item)
{
    if (!slots_) {
        if (sole_.item == nullptr) {
            sole_ = Slot{key, &item};
            return true;
        }
        if (sole_.key == key)
            return sole_.item == &item;
        const Slot sole = sole_;
        rehash(kMinimumBits);
        insertNew(sole.key, *sole.item);
    }
    if (Object *bound = slots_[probe(key)].item)
        return bound == &item;
    if ((static_cast<std::size_t>(counts_.used) + 1) * 2 > capacity())
        rehash(counts_.bits + 1);
    insertNew(key, item);
    return true;
}

void LocalKeys::unbind(HC_KEY key)
{
    if (!slots_) {
        if (sole_.item != nullptr && sole_.key == key)
            sole_ = Slot{0, nullptr};
        return;
    }
    std::size_t hole = probe(key);
    if (slots_[hole].item == nullptr)
        return;
    if (--counts_.used == 0) {
        slots_.reset();
        sole_ = Slot{0, nullptr};
        return;
    }
    // Backward-shift deletion: move later pairs of the run into the hole when their home slot does
    // not lie cyclically after it, so that every pair stays reachable from its home without markers.
    const std::size_t mask = capacity() - 1;
    for (std::size_t at = (hole + 1) & mask; slots_[at].item != nullptr; at = (at + 1) & mask) {
        const std::size_t wanted = home(slots_[at].key);
        const bool reachable = ((at - wanted) & mask) >= ((at - hole) & mask);
        if (reachable) {
            slots_[hole] = slots_[at];
            hole = at;
        }
    }
    slots_[hole] = Slot{};
}

std::size_t LocalKeys::size() const
{
    if (slots_)
        return counts_.used;
    return sole_.item != nullptr ? 1 : 0;
}

long long LocalKeys::bytes() const
{
    return slots_ ? static_cast<long long>(capacity() * sizeof(Slot)) : 0;
}

} // namespace graphicsdb
