/*
 * Stamps the factory's driver and name onto each adapter it creates, so a derived factory only has
 * to set those two fields.
 */
#include "bridge/View3DAdapterHoopsFactory.h"

namespace KavloHoops {

namespace {
const char* const kBaseFactoryName = "View3DAdapterHoops";
} // namespace

View3DAdapterHoopsFactory::View3DAdapterHoopsFactory() : driver(View3DAdapterHoops::DX9), name(kBaseFactoryName) {}

std::string View3DAdapterHoopsFactory::GetName() const
{
    return name;
}

KavloCore::AView3DAdapter* View3DAdapterHoopsFactory::makeView3DAdapterImpl()
{
    auto* adapter = new View3DAdapterHoops();
    // Set after construction, so the adapter's constructor runs without knowing either value.
    adapter->driver_ = driver;
    adapter->name_ = name;
    return adapter;
}

} // namespace KavloHoops
