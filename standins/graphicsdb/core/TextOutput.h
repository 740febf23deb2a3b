#pragma once

#include <string_view>

namespace graphicsdb {

class ErrorChannel;

// Writes text into a caller's buffer of the given capacity (NUL included). A text that does not fit is
// never cut short: the buffer becomes "" and E_TEXT_TOO_LONG is reported. A null buffer reports
// E_NULL_POINTER. Returns whether the text was written.
bool writeText(char *out, int capacity, std::string_view text, ErrorChannel &errors);

// The same without reporting (inspection API).
bool writeTextQuiet(char *out, int capacity, std::string_view text);

} // namespace graphicsdb
