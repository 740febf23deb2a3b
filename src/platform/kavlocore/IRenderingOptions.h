/*
 * Abstract base for options that listeners can subscribe to and leave again.
 */
#pragma once

#include "kavlocore/Export.h"

namespace KavloCore {

class IRenderingOptionsListener;

class KAVLOCORE_API IRenderingOptions {
public:
    virtual ~IRenderingOptions();
    virtual void AddListener(IRenderingOptionsListener* listener) = 0;
    virtual void RemoveListener(IRenderingOptionsListener* listener) = 0;

protected:
    // Protected, so that only derived classes can copy through this base, which prevents slicing.
    IRenderingOptions() = default;
    IRenderingOptions(const IRenderingOptions&) = default;
    IRenderingOptions& operator=(const IRenderingOptions&) = default;
};

} // namespace KavloCore
