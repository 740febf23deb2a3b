/*
 * Handles the clearing of the model and the opening of its top node, both through the fixed root
 * key 1.
 */
#include "workload/BenchView3D.h"

#include "bridge/SegmentManager.h"
#include "bridge/View3DAdapterHoops.h"
#include "hoops/hc.h"

namespace KavloBench {

namespace {
constexpr unsigned long long kRootId = 1;
const KavloCore::WideString kRootName = u"ROOT";
} // namespace

void BenchView3D::OnClearAll()
{
    KavloHoops::SegmentManager* segments = adapter_.GetSegmentManager();
    HC_Open_Segment_By_Key(segments->GetPictureKey());
    char status[HC_KEY_STATUS_MAX] = {};
    HC_Show_Key_Status(static_cast<HC_KEY>(kRootId), status);
    // HOOPS reports "invalid" for a key that is not in use, so clearing without a root deletes
    // nothing.
    if (status[0] != 'i') {
        HC_Delete_By_Key(static_cast<HC_KEY>(kRootId));
    }
    HC_Close_Segment();
}

void BenchView3D::OnOpenTopNode()
{
    if (!adapter_.OpenNode(kRootId)) {
        adapter_.CreateNode(kRootId, kRootName);
    }
}

} // namespace KavloBench
