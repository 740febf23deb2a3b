#pragma once

#include "kavlocore/Export.h"
#include "kavlocore/ScopedAllowThrow.h"

#include <ostream>
#include <streambuf>

namespace KavloCore {

// The library's debug stream; writes to standard error's buffer at first.
extern KAVLOCORE_API std::ostream dbg;

// Installs a new buffer for dbg and returns the old one. Null installs a buffer that discards
// everything.
KAVLOCORE_API std::streambuf* SetDebugStreamBuffer(std::streambuf* buffer);

// Process-wide switch: may failures throw? False unless the application or a test says otherwise.
KAVLOCORE_API bool GetAllowThrow();
KAVLOCORE_API void SetAllowThrow(bool allow);

} // namespace KavloCore
