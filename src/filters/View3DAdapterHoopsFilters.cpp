// Display filters of the adapter: the open node segment takes the filter style of an entity type.
#include "bridge/View3DAdapterHoops.h"

#include "filters/FilterStyleNames.h"
#include "hoops/hc.h"

#include <string>

namespace KavloHoops {

void View3DAdapterHoops::SetFilterId(const int& id)
{
    // Without an open node the host stores no filter, and the style would land on whatever segment is
    // open: the picture, putting the whole scene under one filter.
    if (GetCurrentOpenNode() == nullptr) {
        return;
    }
    AView3DAdapter::SetFilterId(id);
    const std::string style = FilterStyleNames::StylePathForEntityType(id);
    HC_Style_Segment(style.c_str());
}

} // namespace KavloHoops
