#pragma once

#include "api/Noise.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace graphicsdb {

// One entry per HC_ call while enabled: "HC_Name(args) -> result !E_CODE"; a ring of at most 1,000,000.
class Journal {
public:
    static constexpr std::size_t kCapacity = 1000000;

    bool enabled() const { return enabled_; }
    void enable(bool on)
    {
        enabled_ = on;
        Noise::set(Noise::kJournal, on);
    }
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    const std::string *entry(long long i) const;
    void record(const char *function, const std::string &arguments, const std::string &result,
                const std::vector<int> &codes);

private:
    bool enabled_ = false;
    std::deque<std::string> entries_;
};

// Canonical argument text of a journal entry: texts quoted (or NULL), doubles with "%.17g", arrays as [count].
class JournalArgs {
public:
    JournalArgs &text(const char *value);
    JournalArgs &number(double value);
    JournalArgs &integer(long long value);
    JournalArgs &array(long long count);
    JournalArgs &output();
    const std::string &str() const { return text_; }

private:
    void separate();
    std::string text_;
};

} // namespace graphicsdb
