/*
 * Switches the calling thread to the "C" locale for an object's lifetime and then puts the former
 * one back. On Windows the object itself changes nothing, and callers pass CLocale() to the _l
 * functions instead.
 */
#include "NumericLocaleScope.h"

namespace KavloCore {

#if defined(_WIN32)

NumericLocaleScope::NumericLocaleScope() = default;

NumericLocaleScope::~NumericLocaleScope() = default;

_locale_t NumericLocaleScope::CLocale()
{
    static const _locale_t locale = _create_locale(LC_ALL, "C");
    return locale;
}

#else

namespace {

locale_t cLocale()
{
    // Made once and kept for the life of the process.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

} // namespace

NumericLocaleScope::NumericLocaleScope()
    : previous_(cLocale() != static_cast<locale_t>(0) ? uselocale(cLocale()) : static_cast<locale_t>(0))
{
}

NumericLocaleScope::~NumericLocaleScope()
{
    // Zero means that no switch took place, so there is nothing to restore.
    if (previous_ != static_cast<locale_t>(0)) {
        uselocale(previous_);
    }
}

#endif

} // namespace KavloCore
