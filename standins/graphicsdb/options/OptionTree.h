#pragma once

#include <string>
#include <vector>

namespace graphicsdb {

struct OptionClause;

// The value of a clause: nothing, an atom (trimmed text), a quoted text (raw), or a parenthesised list.
struct OptionValue {
    enum class Kind { None, Atom, Quoted, List };
    Kind kind = Kind::None;
    std::string text;                    // atom or quoted text; for a list, its raw inner text
    std::vector<OptionClause> clauses;   // list items
};

// [ "no" ] keyword [ "=" value ]. The keyword is folded to lower case with inner whitespace runs as one
// blank; the "no" is left in it, since whether it negates depends on the family's keyword table.
struct OptionClause {
    std::string keyword;
    OptionValue value;
    std::string source;                  // the clause as written, trimmed, for messages
};

} // namespace graphicsdb
