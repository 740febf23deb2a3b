// The snapshot of the last area selection: its entries in their defined order and a cursor. Each new
// selection replaces it.
#pragma once

#include "graphicsdb/selection/SelectionEntry.h"
#include "graphicsdb/viewing/ViewingExport.h"

#include <vector>

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API SelectionList {
public:
    static constexpr std::size_t kMaxEntries = 100000;

    // Sorts by distance from the area's centre, then by z (nearest first), then by walk order, and keeps
    // at most kMaxEntries; true when some had to be dropped. The cursor goes to entry 0.
    bool replace(std::vector<SelectionEntry> entries);
    void clear();

    int count() const { return static_cast<int>(entries_.size()); }
    // The entry under the cursor, or null when the list is empty.
    const SelectionEntry *current() const;
    const SelectionEntry *entry(int i) const;
    // Moves to the next entry; false at the last one (the cursor stays) or on an empty list.
    bool next();

private:
    std::vector<SelectionEntry> entries_;
    std::size_t cursor_ = 0;
};

} // namespace graphicsdb
