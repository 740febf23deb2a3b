#pragma once

#include "KavloHoopsExport.h"

#include "bridge/View3DAdapterHoopsFactory.h"

namespace KavloHoops {

// Makes view adapters for the DX11 driver.
class KAVLOHOOPS_API View3DAdapterHoopsDX11Factory : public View3DAdapterHoopsFactory {
public:
    View3DAdapterHoopsDX11Factory();
};

} // namespace KavloHoops
