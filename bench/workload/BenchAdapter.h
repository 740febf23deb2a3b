#pragma once

#include "bridge/View3DAdapterHoops.h"

namespace KavloBench {

// The adapter as the host core reaches it: the host asks the hide strategy directly, through the
// member of its adapter base.
class BenchAdapter : public KavloHoops::View3DAdapterHoops {
public:
    KavloCore::IViewDoUndoStrategy* HideStrategy() { return hideStrategy; }
};

} // namespace KavloBench
