/*
 * Sets the inherited driver and name in the constructor body, since an initializer list cannot
 * name base-class members.
 */
#include "bridge/View3DAdapterHoops3DDriverFactory.h"

namespace KavloHoops {

namespace {
const char* const kFactoryName = "View3DAdapterHoops3DDriver";
} // namespace

View3DAdapterHoops3DDriverFactory::View3DAdapterHoops3DDriverFactory()
{
    driver = View3DAdapterHoops::Driver3D;
    name = kFactoryName;
}

} // namespace KavloHoops
