#pragma once

#include "options/OptionTree.h"

#include <string>
#include <string_view>
#include <vector>

namespace graphicsdb {

// The one parser of option strings:
//   options := [clause] { "," [clause] }      (empty clauses ignored)
//   clause  := keyword [ "=" value ]  |  "(" options ")"   (an unnamed list, as in colour components)
//   value   := atom | "(" options ")" | quoted
// Whitespace around "=", ",", "(" and ")" is insignificant. Syntax errors (unbalanced parentheses or
// quotes, "=" with nothing after it) fail the whole string.
class OptionParser {
public:
    struct Result {
        bool ok = true;
        std::string error;               // what went wrong, for E_OPTION_SYNTAX
        std::vector<OptionClause> clauses;
    };
    static Result parse(std::string_view text);

    // Lower-cased, trimmed, inner whitespace runs folded to one blank.
    static std::string normalizeWord(std::string_view text);
};

} // namespace graphicsdb
