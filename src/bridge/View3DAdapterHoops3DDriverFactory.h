#pragma once

#include "KavloHoopsExport.h"

#include "bridge/View3DAdapterHoopsFactory.h"

namespace KavloHoops {

// Makes view adapters for the Driver3D driver.
class KAVLOHOOPS_API View3DAdapterHoops3DDriverFactory : public View3DAdapterHoopsFactory {
public:
    View3DAdapterHoops3DDriverFactory();
};

} // namespace KavloHoops
