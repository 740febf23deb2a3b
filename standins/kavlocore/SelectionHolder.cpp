/*
 * Keeps ids in the order they were added, each at most once. Lookups are linear scans using
 * RenderId equality, which ignores the origin, so an id that differs only in origin counts as
 * already present.
 */
#include "kavlocore/SelectionHolder.h"

#include <algorithm>
#include <stdexcept>

namespace KavloCore {

namespace {
const char* const kIndexOutOfRange = "SelectionHolder index out of range";
} // namespace

SelectionHolder::SelectionHolder() = default;

bool SelectionHolder::Add(const RenderId& id)
{
    if (Contains(id)) {
        return false;
    }
    ids_.push_back(id);
    return true;
}

// Later ids move down by one index, so a loop that removes by position must allow for that.
bool SelectionHolder::Remove(const RenderId& id)
{
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found == ids_.end()) {
        return false;
    }
    ids_.erase(found);
    return true;
}

bool SelectionHolder::Contains(const RenderId& id) const
{
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

int SelectionHolder::Count() const
{
    return static_cast<int>(ids_.size());
}

bool SelectionHolder::IsEmpty() const
{
    return ids_.empty();
}

void SelectionHolder::Clear()
{
    ids_.clear();
}

// The reference is good only until the holder is next changed.
const RenderId& SelectionHolder::operator[](int index) const
{
    if (index < 0 || index >= Count()) {
        throw std::out_of_range(kIndexOutOfRange);
    }
    return ids_[static_cast<std::size_t>(index)];
}

} // namespace KavloCore
