#pragma once

#include "KavloHoopsExport.h"

#include "bridge/View3DAdapterHoops.h"
#include "kavlocore/AView3DAdapterFactory.h"

#include <string>

namespace KavloHoops {

// Makes view adapters for one graphics driver. A plain value: copy and move work member-wise. The base
// factory names itself "View3DAdapterHoops" and gives driver DX9; the driver factories change both.
class KAVLOHOOPS_API View3DAdapterHoopsFactory : public KavloCore::AView3DAdapterFactory {
public:
    View3DAdapterHoopsFactory();
    View3DAdapterHoopsFactory(const View3DAdapterHoopsFactory&) = default;
    View3DAdapterHoopsFactory(View3DAdapterHoopsFactory&&) = default;
    View3DAdapterHoopsFactory& operator=(const View3DAdapterHoopsFactory&) = default;
    View3DAdapterHoopsFactory& operator=(View3DAdapterHoopsFactory&&) = default;
    ~View3DAdapterHoopsFactory() = default;

    std::string GetName() const;

protected:
    // A new adapter carrying this factory's driver and name; the caller owns it.
    KavloCore::AView3DAdapter* makeView3DAdapterImpl() override;

    View3DAdapterHoops::Driver driver;
    std::string name;
};

} // namespace KavloHoops
