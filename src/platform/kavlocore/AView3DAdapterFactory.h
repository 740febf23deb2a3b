#pragma once

#include "kavlocore/Export.h"

namespace KavloCore {

class AView3DAdapter;

// Makes view adapters. A plain value: derived factories copy member-wise. It has no virtual
// destructor, so it is never deleted through this base.
class KAVLOCORE_API AView3DAdapterFactory {
public:
    AView3DAdapterFactory() = default;
    AView3DAdapterFactory(const AView3DAdapterFactory&) = default;
    AView3DAdapterFactory(AView3DAdapterFactory&&) = default;
    AView3DAdapterFactory& operator=(const AView3DAdapterFactory&) = default;
    AView3DAdapterFactory& operator=(AView3DAdapterFactory&&) = default;

    // A new adapter, owned by the caller.
    AView3DAdapter* MakeView3DAdapter();

protected:
    ~AView3DAdapterFactory() = default;
    virtual AView3DAdapter* makeView3DAdapterImpl() = 0;
};

} // namespace KavloCore
