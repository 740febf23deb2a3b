/*
 * Formats printf-style text independently of the application's locale and converts between UTF-8
 * and UTF-16. The public formatting functions all go through formatChecked, which validates the
 * format, measures the result and then writes it; problems found on the way are thrown as
 * std::invalid_argument. The 16-bit form converts its format to UTF-8, formats in bytes and
 * converts the result back. The converters do not fail on malformed text but put U+FFFD in its
 * place.
 */
#include "kavlocore/Utils.h"

#include "NumericLocaleScope.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace KavloCore {
namespace Utils {

namespace {

const char* const kNullFormat = "format is null";
const char* const kFormatError = "format error";
const char* const kUnsupportedConversion = "conversion not supported: %n, %ls and %lc are refused";
const char32_t kReplacement = 0xFFFD;

const char* const kFlags = "-+ #0'";
const char* const kLengthModifiers = "hlLqjzt";
const char* const kConversions = "diouxXeEfFgGaAcsp";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Walks the conversions of a printf format. %n would write through an argument, so it is always
// refused; the 16-bit form also refuses wide strings and characters, which it cannot pass on.
void checkFormat(const char* format, bool refuseWide)
{
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        // Leading digits can be an argument number, as in %2$s, or a width, as in %10d. Only a
        // following '$' settles it, so without one the scan goes back and reads them as a width.
        const char* start = p;
        while (isDigit(*p)) {
            ++p;
        }
        if (*p != '$') {
            p = start;
        } else {
            ++p;
        }
        // strchr also finds the terminating zero of its list, so the end of the format must be
        // tested first, or the scan would run past it.
        while (*p != '\0' && std::strchr(kFlags, *p) != nullptr) {
            ++p;
        }
        while (isDigit(*p) || *p == '*') {
            ++p;
        }
        if (*p == '.') {
            ++p;
            while (isDigit(*p) || *p == '*') {
                ++p;
            }
        }
        std::string length;
        while (*p != '\0' && std::strchr(kLengthModifiers, *p) != nullptr) {
            length += *p;
            ++p;
        }
        const char conversion = *p;
        if (conversion == 'n' || conversion == 'S' || conversion == 'C') {
            throw std::invalid_argument(kUnsupportedConversion);
        }
        // A format that ends inside a conversion, such as "100%", arrives here with the
        // terminator. Throwing also keeps the outer loop from stepping over the end of the string.
        if (conversion == '\0' || std::strchr(kConversions, conversion) == nullptr) {
            throw std::invalid_argument(kFormatError);
        }
        if (refuseWide && length == "l" && (conversion == 's' || conversion == 'c')) {
            throw std::invalid_argument(kUnsupportedConversion);
        }
    }
}

// A null buffer asks for the needed length without the terminator; otherwise the text is written
// and its length returned. A negative result means failure. The argument list is used up by either
// call.
int formatInto(char* buffer, std::size_t size, const char* format, va_list arguments)
{
#if defined(_WIN32)
    // There, the bounded form reports truncation rather than the needed length.
    if (buffer == nullptr) {
        return _vscprintf_l(format, NumericLocaleScope::CLocale(), arguments);
    }
    return _vsnprintf_l(buffer, size, format, NumericLocaleScope::CLocale(), arguments);
#else
    return std::vsnprintf(buffer, size, format, arguments);
#endif
}

std::string formatChecked(const char* format, va_list arguments, bool refuseWide)
{
    if (format == nullptr) {
        throw std::invalid_argument(kNullFormat);
    }
    checkFormat(format, refuseWide);
    // Must cover both passes: a decimal point of another length in one of them would make the
    // measured size wrong.
    NumericLocaleScope numericLocale;
    // Measure first, then format into a buffer of exactly that size.
    va_list measuring;
    // Measuring consumes its list, so it works on a copy and leaves the original for the second
    // pass.
    va_copy(measuring, arguments);
    const int length = formatInto(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0) {
        throw std::invalid_argument(kFormatError);
    }
    // The extra byte is for the terminator: "%d" with 42 measures 2 and gets 3 bytes.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1, '\0');
    if (formatInto(buffer.data(), buffer.size(), format, arguments) != length) {
        throw std::invalid_argument(kFormatError);
    }
    // The explicit length keeps zero characters that %c may have written into the text.
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

// Each branch puts the length marker in the first byte and six bits in each further one: U+20AC
// takes the third branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(WideString& out, char32_t c)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The remaining 20 bits are split in two halves of ten: U+1F600 leaves 0xF600, which gives
        // D83D and DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Decodes one UTF-8 sequence at text[i], advancing i; malformed input gives U+FFFD.
char32_t decodeUtf8(const std::string& text, std::size_t& i)
{
    // At least one byte is consumed whatever follows, which is what makes the loop in FromUtf8
    // end. The caller must make sure that i is inside the text.
    const unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int continuation = 0;
    char32_t c = 0;
    // The smallest value that needs this many bytes. It exposes overlong forms: C0 80 decodes to
    // 0, which is below 0x80, and is replaced.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1;
        c = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2;
        c = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3;
        c = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < continuation; ++k) {
        // The offending byte is not consumed, so it starts the next sequence: C3 41 gives U+FFFD
        // followed by "A".
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return kReplacement;
    }
    return c;
}

} // namespace

std::string SprintfL(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    try {
        std::string text = formatChecked(format, arguments, false);
        va_end(arguments);
        return text;
    } catch (...) {
        // formatChecked throws on a bad format, and va_end must run on that path too.
        va_end(arguments);
        throw;
    }
}

std::string VSprintfL(const char* format, va_list arguments)
{
    // Works on a copy, so the caller's list is not advanced and remains the caller's to end.
    va_list copy;
    va_copy(copy, arguments);
    try {
        std::string text = formatChecked(format, copy, false);
        va_end(copy);
        return text;
    } catch (...) {
        va_end(copy);
        throw;
    }
}

// Arguments for %s are still narrow strings, and their bytes are read as UTF-8 when the result is
// converted back.
WideString SWprintfL(const WideChar* format, ...)
{
    // Checked before the format is converted, since a string cannot be built from a null pointer.
    if (format == nullptr) {
        throw std::invalid_argument(kNullFormat);
    }
    const std::string narrowFormat = ToUtf8(WideString(format));
    va_list arguments;
    va_start(arguments, format);
    try {
        const std::string text = formatChecked(narrowFormat.c_str(), arguments, true);
        va_end(arguments);
        return FromUtf8(text);
    } catch (...) {
        va_end(arguments);
        throw;
    }
}

std::string ToUtf8(const WideString& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // Only a high unit directly followed by a low one forms a pair. A surrogate on its own,
        // including a high one at the very end, becomes U+FFFD.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            const char32_t low = text[++i];
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

WideString FromUtf8(const std::string& text)
{
    WideString out;
    // Enough for the whole result, because no sequence yields more units than it has bytes; four
    // bytes give two.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        appendUtf16(out, decodeUtf8(text, i));
    }
    return out;
}

} // namespace Utils
} // namespace KavloCore
