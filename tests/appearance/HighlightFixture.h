// The scene the highlight tests mark in: polylines A = (1, 5, 77) and B = (1, 5, 78) share home segment 5;
// C = (1, 6, 88) lives in segment 6.
#pragma once

#include "support/AdapterFixture.h"
#include "support/MarkingScene.h"

#include "kavlocore/RenderId.h"
#include "kavlocore/SelectionHolder.h"

namespace KavloHoops {
namespace Testing {

class HighlightFixture : public AdapterFixture {
protected:
    void SetUp() override
    {
        AdapterFixture::SetUp();
        nativeA_ = AddPolyline(Segments(), {1, 5}, 77, -0.5f, 0.5f);
        nativeB_ = AddPolyline(Segments(), {1, 5}, 78, 0.5f, 0.5f);
        nativeC_ = AddPolyline(Segments(), {1, 6}, 88, 0.0f, -0.5f);
    }

    KavloCore::SelectionHolder& Holder() { return *Adapter().GetSelectionHolder(); }

    const KavloCore::RenderId a_ = ItemPath({1, 5}, 77);
    const KavloCore::RenderId b_ = ItemPath({1, 5}, 78);
    const KavloCore::RenderId c_ = ItemPath({1, 6}, 88);
    HC_KEY nativeA_ = -1;
    HC_KEY nativeB_ = -1;
    HC_KEY nativeC_ = -1;
};

} // namespace Testing
} // namespace KavloHoops
