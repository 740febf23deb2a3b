#pragma once

#include "kavlocore/Export.h"
#include "kavlocore/WideString.h"

#include <cstdarg>
#include <string>

#if defined(__GNUC__) || defined(__clang__)
#  define KAVLOCORE_PRINTF_FORMAT(formatIndex, firstArgument) \
      __attribute__((format(printf, formatIndex, firstArgument)))
#else
#  define KAVLOCORE_PRINTF_FORMAT(formatIndex, firstArgument)
#endif

namespace KavloCore {
namespace Utils {

// printf formatting into a string of any length. The decimal point is always ".", whatever the
// locale. A null format or a format error throws std::invalid_argument.
KAVLOCORE_API std::string SprintfL(const char* format, ...) KAVLOCORE_PRINTF_FORMAT(1, 2);
KAVLOCORE_API std::string VSprintfL(const char* format, va_list arguments);

// As SprintfL, with a 16-bit format and result. %s takes UTF-8 text; %ls, %lc and %n throw
// std::invalid_argument.
KAVLOCORE_API WideString SWprintfL(const WideChar* format, ...);

// Lone surrogates become U+FFFD.
KAVLOCORE_API std::string ToUtf8(const WideString& text);
// Malformed sequences become U+FFFD.
KAVLOCORE_API WideString FromUtf8(const std::string& text);

} // namespace Utils
} // namespace KavloCore
