#pragma once

#include "hoops/hc.h"
#include "core/Object.h"

#include <cstddef>
#include <vector>

namespace graphicsdb {

// Nested contents searches: each is a snapshot of (type, public key) taken when it began.
class ContentsSearch {
public:
    static constexpr std::size_t kMaxNested = 16;
    struct Entry {
        Kind kind;
        HC_KEY key;
    };

    bool full() const { return searches_.size() >= kMaxNested; }
    bool empty() const { return searches_.empty(); }
    std::size_t depth() const { return searches_.size(); }
    void begin(std::vector<Entry> entries) { searches_.push_back(Search{std::move(entries), 0}); }
    // The next entry of the innermost search, or null at its end.
    const Entry *next();
    void end() { searches_.pop_back(); }
    void clear() { searches_.clear(); }

private:
    struct Search {
        std::vector<Entry> entries;
        std::size_t cursor;
    };
    std::vector<Search> searches_;
};

} // namespace graphicsdb
