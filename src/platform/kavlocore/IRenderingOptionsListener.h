#pragma once

#include "kavlocore/Export.h"

namespace KavloCore {

class IRenderingOptions;

// Told about every change of the options it is registered with.
class KAVLOCORE_API IRenderingOptionsListener {
public:
    virtual ~IRenderingOptionsListener();

protected:
    IRenderingOptionsListener() = default;
    IRenderingOptionsListener(const IRenderingOptionsListener&) = default;
    IRenderingOptionsListener& operator=(const IRenderingOptionsListener&) = default;

    virtual void Notify(IRenderingOptions* options) = 0;

    friend class RenderingOptions;
};

} // namespace KavloCore
