/*
 * Gives each text encoding its name and unit size.
 */
#include "core/Text.h"

namespace graphicsdb {

namespace {
// Indexed by the enumerator's value, so the order must follow TextEncoding.
constexpr const char *kEncodingTexts[] = {"wcs", "utf16", "utf8", "iso latin one"};
}

const char *encodingText(TextEncoding encoding) { return kEncodingTexts[static_cast<int>(encoding)]; }

int unitSize(TextEncoding encoding)
{
    return encoding == TextEncoding::Wcs || encoding == TextEncoding::Utf16 ? 2 : 1;
}

} // namespace graphicsdb
