#pragma once

#include "KavloHoopsExport.h"

#include "bridge/View3DAdapterHoopsFactory.h"

namespace KavloHoops {

// Makes view adapters for the OpenGL driver.
class KAVLOHOOPS_API View3DAdapterHoopsOpenGLFactory : public View3DAdapterHoopsFactory {
public:
    View3DAdapterHoopsOpenGLFactory();
};

} // namespace KavloHoops
