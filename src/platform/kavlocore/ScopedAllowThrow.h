#pragma once

#include "kavlocore/Export.h"

namespace KavloCore {

// Sets the throw switch and restores the previous value when it goes out of scope.
class KAVLOCORE_API ScopedAllowThrow {
public:
    explicit ScopedAllowThrow(bool allow);
    ~ScopedAllowThrow();
    ScopedAllowThrow(const ScopedAllowThrow&) = delete;
    ScopedAllowThrow& operator=(const ScopedAllowThrow&) = delete;

private:
    bool previous_;
};

} // namespace KavloCore
