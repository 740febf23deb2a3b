#pragma once

#include <cstring>
#include <string_view>

namespace graphicsdb {

class ErrorChannel;

// Writes text into a caller's buffer of the given capacity (NUL included). A text that does not fit is
// never cut short: the buffer becomes "" and E_TEXT_TOO_LONG is reported. A null buffer reports
// E_NULL_POINTER. Returns whether the text was written. writeTextReported is the whole of it, out of line.
bool writeTextReported(char *out, int capacity, std::string_view text, ErrorChannel &errors);

// Key queries write a short word several times per box or pick: the text that fits is copied in line,
// everything else takes the reporting way.
inline bool writeText(char *out, int capacity, std::string_view text, ErrorChannel &errors)
{
    if (out != nullptr && capacity > 0 && text.size() < static_cast<std::size_t>(capacity)) {
        std::memcpy(out, text.data(), text.size());
        out[text.size()] = '\0';
        return true;
    }
    return writeTextReported(out, capacity, text, errors);
}

// The same without reporting (inspection API).
bool writeTextQuiet(char *out, int capacity, std::string_view text);

} // namespace graphicsdb
