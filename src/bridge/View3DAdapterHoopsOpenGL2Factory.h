#pragma once

#include "KavloHoopsExport.h"

#include "bridge/View3DAdapterHoopsFactory.h"

namespace KavloHoops {

// Makes view adapters for the OpenGL2 driver.
class KAVLOHOOPS_API View3DAdapterHoopsOpenGL2Factory : public View3DAdapterHoopsFactory {
public:
    View3DAdapterHoopsOpenGL2Factory();
};

} // namespace KavloHoops
