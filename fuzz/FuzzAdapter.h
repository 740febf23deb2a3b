#pragma once

#include "bridge/View3DAdapterHoops.h"

namespace KavloCore {
class AFilterManager;
class IViewDoUndoStrategy;
} // namespace KavloCore

namespace KavloFuzz {

// The adapter with the members a host reaches through its base (filters, strategies) in reach.
class FuzzAdapter : public KavloHoops::View3DAdapterHoops {
public:
    KavloCore::AFilterManager* Filters() { return filterManager; }
    KavloCore::IViewDoUndoStrategy* HideStrategy() { return hideStrategy; }
    KavloCore::IViewDoUndoStrategy* HighlightStrategy() { return highlightStrategy; }
};

} // namespace KavloFuzz
