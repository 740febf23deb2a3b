#include "appearance/HighlightStrategyHoopsBridge.h"

#include "bridge/InPictureSegment.h"
#include "bridge/KeyPathParts.h"
#include "bridge/SegmentManager.h"
#include "bridge/View3DAdapterHoops.h"

#include "hoops/hc.h"
#include "kavlocore/AView3DAdapter.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/RenderingOptions.h"
#include "kavlocore/SelectionHolder.h"

#include <cstdint>
#include <vector>

namespace KavloHoops {

namespace {

// Settings of a new highlight segment, made in this order.
const char* const kNoAttributeLock = "no attribute lock";
const char* const kColorTarget = "geometry";
const char* const kColorSpace = "RGB";
const char* const kLockColor = "attribute lock = color";
const char* const kIgnoreSubsegmentColorLocks = "ignore subsegment locks = color";
const double kHighlightLineWeight = 3.0;
const char* const kDisplayName = "displayname=highlight";

const char* const kOwnerSegment = "..";
const double kChannelScale = 255.0;

// The native key of an object; a positive key is renumbered and resolves in the open segment.
long long nativeKeyOf(const long long& key)
{
    return key > 0 ? HC_Show_Original_Key(key) : key;
}

// A real graphics key is -2 or below; -1 means none.
bool isNativeKey(const long long& key)
{
    return key < -1;
}

} // namespace

HighlightStrategyHoopsBridge::HighlightStrategyHoopsBridge(KavloCore::AView3DAdapter* adapter)
    : adapter_(adapter), additive_(true), highlightKey_(-1)
{
    KavloCore::RenderingOptions* options = adapter_ != nullptr ? adapter_->GetDisplayOptions() : nullptr;
    if (options != nullptr) {
        highlightKey_ = static_cast<long long>(options->GetHighlightColor().ToPositiveInt());
    }
}

HighlightStrategyHoopsBridge::~HighlightStrategyHoopsBridge()
{
    adapter_ = nullptr;
}

bool HighlightStrategyHoopsBridge::Do(const KavloCore::RenderId& id)
{
    if (id.Length() < 3) {
        return false;
    }
    if (IsDone(id)) {
        // A mark that is there already is taken away: Do toggles.
        Undo(id);
        return true;
    }
    if (!additive_) {
        UndoAll();
    }
    SegmentManager* manager = segmentManager();
    // Checked before anything moves: a mark the holder cannot record could never be undone.
    KavloCore::SelectionHolder* holder = adapter_ != nullptr ? adapter_->GetSelectionHolder() : nullptr;
    if (manager == nullptr || holder == nullptr) {
        return false;
    }
    return InPictureSegment(*manager, OwnerPath(id), [&] {
        if (!moveToHighlightSegment(LastKey(id))) {
            return false;
        }
        holder->Add(id);
        return true;
    });
}

bool HighlightStrategyHoopsBridge::Undo(const KavloCore::RenderId& id)
{
    if (id.Length() < 2) {
        return false;
    }
    SegmentManager* manager = segmentManager();
    if (manager == nullptr) {
        return false;
    }
    KavloCore::SelectionHolder* holder = adapter_->GetSelectionHolder();
    if (holder == nullptr || !holder->Contains(id)) {
        return false;
    }
    return InPictureSegment(*manager, OwnerPath(id), [&] {
        if (!moveBackFromHighlightSegment(LastKey(id))) {
            return false;
        }
        holder->Remove(id);
        return true;
    });
}

void HighlightStrategyHoopsBridge::UndoAll()
{
    KavloCore::SelectionHolder* holder = adapter_ != nullptr ? adapter_->GetSelectionHolder() : nullptr;
    if (holder == nullptr || holder->IsEmpty()) {
        return;
    }
    // The most recent mark first; Undo changes the holder, so walk a copy.
    std::vector<KavloCore::RenderId> marks;
    marks.reserve(static_cast<size_t>(holder->Count()));
    for (int index = holder->Count() - 1; index >= 0; --index) {
        marks.push_back((*holder)[index]);
    }
    for (const KavloCore::RenderId& mark : marks) {
        Undo(mark);
    }
    // Marks whose Undo failed are dropped too.
    holder->Clear();
}

bool HighlightStrategyHoopsBridge::IsDone(const KavloCore::RenderId& id)
{
    const unsigned long long highlightValue = static_cast<unsigned long long>(highlightKey_);
    for (int index = 0; index < id.Length(); ++index) {
        if (id[index] == highlightValue) {
            return true;
        }
    }
    KavloCore::SelectionHolder* holder = adapter_ != nullptr ? adapter_->GetSelectionHolder() : nullptr;
    return holder != nullptr && holder->Contains(id);
}

void HighlightStrategyHoopsBridge::SetAdditive(bool additive)
{
    additive_ = additive;
}

long long HighlightStrategyHoopsBridge::GetHighlightKey() const
{
    return highlightKey_;
}

SegmentManager* HighlightStrategyHoopsBridge::segmentManager()
{
    auto* hoopsAdapter = dynamic_cast<View3DAdapterHoops*>(adapter_);
    return hoopsAdapter != nullptr ? hoopsAdapter->GetSegmentManager() : nullptr;
}

bool HighlightStrategyHoopsBridge::moveToHighlightSegment(const long long& itemKey)
{
    SegmentManager* manager = segmentManager();
    // Only geometry is marked by moving it: a subsegment or include moved into the highlight segment
    // would take a node's segment away from where the host tree says it is.
    if (!manager->IsGeometryKey(itemKey)) {
        return false;
    }
    const long long home = manager->GetCurrentOpenSegment();
    const long long itemNative = nativeKeyOf(itemKey);

    // A renumbered home key is local to the segment above the home.
    long long homeNative = home;
    if (home > 0) {
        HC_Open_Segment(kOwnerSegment);
        homeNative = HC_Show_Original_Key(home);
        HC_Close_Segment();
    }

    bool ok = manager->SetUserData(itemKey, homeNative);
    if (ok) {
        ok = ensureHighlightSegment();
    }
    if (ok && isNativeKey(itemNative)) {
        try {
            HC_Move_Key_By_Key(itemNative, highlightKey_);
            ok = true;
        } catch (...) {
            ok = false;
        }
    }
    return ok;
}

bool HighlightStrategyHoopsBridge::moveBackFromHighlightSegment(const long long& itemKey)
{
    SegmentManager* manager = segmentManager();
    long long itemNative = -1;
    long long homeNative = -1;

    bool ok = manager->IsSegmentKey(highlightKey_);
    if (ok) {
        ok = manager->OpenSegment(highlightKey_);
        if (ok) {
            // Inside the highlight segment the item still answers to its own key.
            ok = manager->ShowUserData(itemKey, homeNative);
            if (ok) {
                itemNative = HC_Show_Original_Key(itemKey);
            }
            manager->CloseSegment();
        }
    }
    if (!ok || !isNativeKey(itemNative) || !isNativeKey(homeNative)) {
        // Without both keys nothing goes home, so the mark must not be reported as taken away.
        return false;
    }
    try {
        HC_Move_Key_By_Key(itemNative, homeNative);
        return true;
    } catch (...) {
        return false;
    }
}

bool HighlightStrategyHoopsBridge::ensureHighlightSegment()
{
    SegmentManager* manager = segmentManager();
    if (manager->IsValidKey(highlightKey_)) {
        return true;
    }
    const auto lowBits = static_cast<std::int32_t>(static_cast<std::uint32_t>(highlightKey_ & 0xFFFFFFFFLL));
    const auto segmentId = static_cast<unsigned long long>(static_cast<long long>(lowBits));
    const bool ok = manager->OpenSegmentAndRenumber(HighlightColorName.c_str(), segmentId) != -1;
    if (!ok) {
        return false;
    }
    // The colour of the moment: a later change of the highlight colour reaches only new segments.
    const KavloCore::RGBAColor color = adapter_->GetDisplayOptions()->GetHighlightColor();
    HC_Set_Rendering_Options(kNoAttributeLock);
    HC_Set_Color_By_Value(kColorTarget, kColorSpace, color.red / kChannelScale, color.green / kChannelScale,
                          color.blue / kChannelScale);
    HC_Set_Rendering_Options(kLockColor);
    HC_Set_Rendering_Options(kIgnoreSubsegmentColorLocks);
    HC_Set_Line_Weight(kHighlightLineWeight);
    HC_Set_User_Options(kDisplayName);
    manager->CloseSegment();
    return true;
}

} // namespace KavloHoops
