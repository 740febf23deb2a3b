/*
 * Changes only the factory's name in effect, since the base constructor has already chosen DX9.
 */
#include "bridge/View3DAdapterHoopsDX9Factory.h"

namespace KavloHoops {

namespace {
const char* const kFactoryName = "View3DAdapterHoopsDX9";
} // namespace

View3DAdapterHoopsDX9Factory::View3DAdapterHoopsDX9Factory()
{
    driver = View3DAdapterHoops::DX9;
    name = kFactoryName;
}

} // namespace KavloHoops
