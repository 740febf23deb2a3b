/*
 * Copies text into a caller's buffer whole or not at all; the reporting form wraps the quiet one
 * and turns its failure into an error record.
 */
#include "core/TextOutput.h"

#include "core/ErrorChannel.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace graphicsdb {

namespace {
constexpr const char *kTextTooLong = "text of %zu bytes does not fit the %d-byte output";
}

bool writeTextQuiet(char *out, int capacity, std::string_view text)
{
    if (!out || capacity <= 0)
        return false;
    // The terminator needs a byte too: "abc" fits a capacity of 4, not 3.
    if (text.size() + 1 > static_cast<std::size_t>(capacity)) {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

bool writeTextReported(char *out, int capacity, std::string_view text, ErrorChannel &errors)
{
    if (!out) {
        errors.error(GRAPHICSDB_E_NULL_POINTER, "null output buffer");
        return false;
    }
    // Null is ruled out above, so failure means too little room, including a capacity of zero or
    // less.
    if (writeTextQuiet(out, capacity, text))
        return true;
    char message[128];
    std::snprintf(message, sizeof message, kTextTooLong, text.size(), capacity);
    errors.error(GRAPHICSDB_E_TEXT_TOO_LONG, message);
    return false;
}

} // namespace graphicsdb
