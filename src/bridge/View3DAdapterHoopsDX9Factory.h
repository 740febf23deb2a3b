#pragma once

#include "KavloHoopsExport.h"

#include "bridge/View3DAdapterHoopsFactory.h"

namespace KavloHoops {

// Makes view adapters for the DX9 driver.
class KAVLOHOOPS_API View3DAdapterHoopsDX9Factory : public View3DAdapterHoopsFactory {
public:
    View3DAdapterHoopsDX9Factory();
};

} // namespace KavloHoops
