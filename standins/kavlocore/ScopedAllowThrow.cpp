/*
 * Sets the allow-throw setting for a scope and puts back the value found at construction, so
 * scopes can be nested.
 */
#include "kavlocore/ScopedAllowThrow.h"

#include "kavlocore/Debug.h"

namespace KavloCore {

ScopedAllowThrow::ScopedAllowThrow(bool allow)
    : previous_(GetAllowThrow())
{
    SetAllowThrow(allow);
}

ScopedAllowThrow::~ScopedAllowThrow()
{
    SetAllowThrow(previous_);
}

} // namespace KavloCore
