/*
 * Orders the entries of a selection, cuts them to the limit and steps a cursor through them.
 * Sorting comes before the cut, so the entries dropped are the last in order. Pointers from
 * current and entry hold only until the next replace or clear.
 */
#include "graphicsdb/selection/SelectionList.h"

#include <algorithm>

namespace graphicsdb {

bool SelectionList::replace(std::vector<SelectionEntry> entries)
{
    std::sort(entries.begin(), entries.end(), [](const SelectionEntry &a, const SelectionEntry &b) {
        if (a.distance != b.distance) {
            return a.distance < b.distance;
        }
        if (a.z != b.z) {
            return a.z < b.z;
        }
        return a.order < b.order;
    });
    const bool truncated = entries.size() > kMaxEntries;
    if (truncated) {
        entries.resize(kMaxEntries);
    }
    entries_ = std::move(entries);
    cursor_ = 0;
    return truncated;
}

void SelectionList::clear()
{
    entries_.clear();
    cursor_ = 0;
}

const SelectionEntry *SelectionList::current() const
{
    return cursor_ < entries_.size() ? &entries_[cursor_] : nullptr;
}

const SelectionEntry *SelectionList::entry(int i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < entries_.size() ? &entries_[static_cast<std::size_t>(i)] : nullptr;
}

bool SelectionList::next()
{
    // Adding 1 to the cursor, rather than subtracting 1 from the size, keeps an empty list from
    // wrapping round.
    if (cursor_ + 1 >= entries_.size()) {
        return false;
    }
    ++cursor_;
    return true;
}

} // namespace graphicsdb
