#pragma once

#if defined(_WIN32)
#  include <locale.h>
#else
#  include <clocale>
#  include <locale.h>
#  if defined(__APPLE__)
#    include <xlocale.h>
#  endif
#endif

namespace KavloCore {

// While it lives, this thread formats numbers with the "C" locale, so that the decimal point is
// always ".", whatever locale the application has set.
class NumericLocaleScope {
public:
    NumericLocaleScope();
    ~NumericLocaleScope();
    NumericLocaleScope(const NumericLocaleScope&) = delete;
    NumericLocaleScope& operator=(const NumericLocaleScope&) = delete;

#if defined(_WIN32)
    // The locale to pass to the _l functions.
    static _locale_t CLocale();
#endif

private:
#if !defined(_WIN32)
    locale_t previous_;
#endif
};

} // namespace KavloCore
