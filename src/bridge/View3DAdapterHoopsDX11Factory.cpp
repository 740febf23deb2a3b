/*
 * Swaps the base factory's DX9 default for DX11, with a matching name, before any adapter is made.
 */
#include "bridge/View3DAdapterHoopsDX11Factory.h"

namespace KavloHoops {

namespace {
const char* const kFactoryName = "View3DAdapterHoopsDX11";
} // namespace

View3DAdapterHoopsDX11Factory::View3DAdapterHoopsDX11Factory()
{
    driver = View3DAdapterHoops::DX11;
    name = kFactoryName;
}

} // namespace KavloHoops
