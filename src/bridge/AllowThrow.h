#pragma once

#include "kavlocore/Debug.h"

namespace KavloHoops {

// Failures that the host may want to see as exceptions: thrown only while the host allows it,
// otherwise the caller fails quietly with its neutral result.
template <typename Exception> void ThrowIfAllowed(const char* message)
{
    if (KavloCore::GetAllowThrow()) {
        throw Exception(message);
    }
}

} // namespace KavloHoops
