#pragma once

#include <string>

namespace KavloHoops {
namespace Testing {

// "" when text is a well-formed XML document (an optional declaration and exactly one root element)
// or, with fragment true, a sequence of well-formed elements; otherwise what is wrong and where.
// Checks what the report writer promises: names, quoting, escaping, nesting, unique attributes.
std::string XmlProblem(const std::string& text, bool fragment);

} // namespace Testing
} // namespace KavloHoops
