#pragma once

#include "options/OptionTree.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace graphicsdb {

// A keyword of a family's table and what it stands for.
struct KeywordEntry {
    const char *word;
    int id;
};

struct KeywordMatch {
    int id;
    bool negated;   // written as "no <keyword>"
};

// Reading the values of parsed clauses: keywords against a family's table, switches, numbers.
class OptionValues {
public:
    // Exact keyword first, then "no " followed by a keyword.
    template <std::size_t N>
    static std::optional<KeywordMatch> match(std::string_view keyword, const KeywordEntry (&table)[N])
    {
        return match(keyword, table, N);
    }
    static std::optional<KeywordMatch> match(std::string_view keyword, const KeywordEntry *table, std::size_t count);

    // on/off/true/false/yes/no (any case); a missing value means on, "no X" means off.
    static std::optional<bool> switchValue(const OptionClause &clause, bool negated);
    // A C-locale decimal with optional sign and exponent; the rest (trimmed) goes to unit.
    static bool number(std::string_view text, double &value, std::string *unit = nullptr);
    // Whether a text names a switch value and which.
    static std::optional<bool> switchWord(std::string_view word);
};

} // namespace graphicsdb
