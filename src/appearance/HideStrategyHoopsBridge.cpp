#include "appearance/HideStrategyHoopsBridge.h"

#include "bridge/InPictureSegment.h"
#include "bridge/KeyStatus.h"
#include "bridge/SegmentManager.h"
#include "bridge/View3DAdapterHoops.h"

#include "hoops/hc.h"
#include "kavlocore/AView3DAdapter.h"
#include "kavlocore/EntityId.h"

namespace KavloHoops {

namespace {

// The hidden style lives in the style library that the filter manager builds.
const char* const kHiddenStylePath = "?style library/qlbr/hiddenstyle";

// Settings of the hidden style, made in this order.
const char* const kGeometryOff = "geometry=off";
const char* const kLightsOn = "lights = on";
const char* const kCuttingPlanesOn = "cutting planes = on";
const char* const kCutGeometryOn = "cut geometry = on";
const char* const kStyleFor = "stylefor=hiddengeometry";
const char* const kLockVisibility = "attribute lock=visibility";

// The hidden style is one segment for the whole process: every adapter's hide strategy opens the same
// one, so only the last strategy alive may delete it.
int gHiddenStyleUsers = 0;

// A style reference key is native (-2 or below); -1 means none was made.
bool isStyleReference(long long key)
{
    return key < -1;
}

bool lastValueEquals(const KavloCore::RenderId& path, int fromEnd, unsigned long long value)
{
    const int index = path.Length() - 1 - fromEnd;
    return index >= 0 && path[index] == value;
}

} // namespace

bool HideStrategyHoopsBridge::ValueOrder::operator()(const KavloCore::RenderId& left,
                                                     const KavloCore::RenderId& right) const
{
    const int common = left.Length() < right.Length() ? left.Length() : right.Length();
    for (int index = 0; index < common; ++index) {
        if (left[index] != right[index]) {
            return left[index] < right[index];
        }
    }
    return left.Length() < right.Length();
}

HideStrategyHoopsBridge::HideStrategyHoopsBridge(KavloCore::AView3DAdapter* adapter)
    : adapter_(adapter), hiddenSegments_(), hiddenStyleKey_(HC_Open_Segment(kHiddenStylePath))
{
    ++gHiddenStyleUsers;
    if (hiddenStyleKey_ == -1) {
        // Nothing was opened: there is no segment to set up or close.
        return;
    }
    HC_Set_Visibility(kGeometryOff);
    HC_Set_Visibility(kLightsOn);
    HC_Set_Visibility(kCuttingPlanesOn);
    HC_Set_Visibility(kCutGeometryOn);
    HC_Set_User_Options(kStyleFor);
    HC_Set_Rendering_Options(kLockVisibility);
    HC_Close_Segment();
}

HideStrategyHoopsBridge::~HideStrategyHoopsBridge()
{
    adapter_ = nullptr;
    --gHiddenStyleUsers;
    // Usually the filter manager has deleted the style library, hidden style included, by now.
    if (gHiddenStyleUsers == 0 && KeyIsValid(hiddenStyleKey_)) {
        HC_Delete_By_Key(hiddenStyleKey_);
    }
    hiddenStyleKey_ = -1;
    hiddenSegments_.clear();
}

bool HideStrategyHoopsBridge::Do(const KavloCore::RenderId& id)
{
    KavloCore::RenderId path;
    bool current = false;
    if (!resolvePath(id, path, current) || IsDone(path) || isParentHidden(path)) {
        return false;
    }
    return current ? applyHiddenStyle(path) : applyAtPath(path, true);
}

bool HideStrategyHoopsBridge::Undo(const KavloCore::RenderId& id)
{
    KavloCore::RenderId path;
    bool current = false;
    if (!resolvePath(id, path, current) || !IsDone(path)) {
        return false;
    }
    if (current) {
        removeHiddenStyle(path);
        return true;
    }
    return applyAtPath(path, false);
}

void HideStrategyHoopsBridge::UndoAll()
{
    SegmentManager* manager = segmentManager();
    if (manager == nullptr) {
        return;
    }
    for (const auto& entry : hiddenSegments_) {
        if (manager->IsValidKey(entry.second)) {
            HC_Delete_By_Key(entry.second);
        }
    }
    hiddenSegments_.clear();
}

bool HideStrategyHoopsBridge::IsDone(const KavloCore::RenderId& id)
{
    return hiddenSegments_.find(id) != hiddenSegments_.end();
}

SegmentManager* HideStrategyHoopsBridge::segmentManager()
{
    auto* hoopsAdapter = dynamic_cast<View3DAdapterHoops*>(adapter_);
    return hoopsAdapter != nullptr ? hoopsAdapter->GetSegmentManager() : nullptr;
}

bool HideStrategyHoopsBridge::resolvePath(const KavloCore::RenderId& id, KavloCore::RenderId& path, bool& current)
{
    path = id;
    current = path.IsEmpty();
    if (current) {
        SegmentManager* manager = segmentManager();
        if (manager == nullptr) {
            return false;
        }
        manager->GetCurrentRenderId(path);
    }
    // Nothing is ever hidden at an empty path.
    return !path.IsEmpty();
}

bool HideStrategyHoopsBridge::applyAtPath(const KavloCore::RenderId& path, bool hide)
{
    if (adapter_ == nullptr) {
        return false;
    }
    // Highlighted geometry goes home first, so that it is hidden or shown with its segment.
    adapter_->UnSelect();
    SegmentManager* manager = segmentManager();
    if (manager == nullptr) {
        return false;
    }
    return InPictureSegment(*manager, path, [&] {
        if (hide) {
            return applyHiddenStyle(path);
        }
        removeHiddenStyle(path);
        return true;
    });
}

bool HideStrategyHoopsBridge::applyHiddenStyle(const KavloCore::RenderId& path)
{
    SegmentManager* manager = segmentManager();
    if (manager == nullptr || path.IsEmpty()) {
        return false;
    }
    const long long reference = HC_Style_Segment_By_Key(hiddenStyleKey_);
    if (!isStyleReference(reference)) {
        // The hidden style is gone: nothing is hidden, so nothing is recorded.
        return false;
    }
    auto found = hiddenSegments_.find(path);
    if (found == hiddenSegments_.end()) {
        hiddenSegments_.emplace(path, reference);
        return true;
    }
    if (found->second != reference && manager->IsValidKey(found->second)) {
        HC_Delete_By_Key(found->second);
    }
    found->second = reference;
    return true;
}

void HideStrategyHoopsBridge::removeHiddenStyle(const KavloCore::RenderId& path)
{
    SegmentManager* manager = segmentManager();
    if (manager == nullptr) {
        return;
    }
    auto found = hiddenSegments_.find(path);
    if (found == hiddenSegments_.end()) {
        return;
    }
    if (manager->IsValidKey(found->second)) {
        HC_Delete_By_Key(found->second);
    }
    hiddenSegments_.erase(found);
}

bool HideStrategyHoopsBridge::isPrefixHidden(const KavloCore::RenderId& path) const
{
    if (hiddenSegments_.empty()) {
        return false;
    }
    KavloCore::RenderId prefix(path);
    for (int length = path.Length() - 1; length > 0; --length) {
        prefix.SetLength(length);
        if (hiddenSegments_.find(prefix) != hiddenSegments_.end()) {
            return true;
        }
    }
    return false;
}

bool HideStrategyHoopsBridge::isParentHidden(const KavloCore::RenderId& path)
{
    // The cut-off path below is always a proper prefix of path, or path itself, which Do has found not
    // hidden: without a hidden proper prefix the answer is no, and the host's conversion, whose cost
    // grows with the number of siblings, is not needed.
    if (adapter_ == nullptr || !isPrefixHidden(path)) {
        return false;
    }
    KavloCore::EntityId entity;
    adapter_->Convert(path, entity);
    if (entity.GetParentEntity().IsEmpty()) {
        return false;
    }
    // Cut the entity and its parent off the path; what is left names the segment above them.
    KavloCore::RenderId rest(path);
    if (lastValueEquals(rest, 0, entity.id)) {
        rest.SetLength(rest.Length() - 1);
        if (lastValueEquals(rest, 0, entity.parentId)) {
            rest.SetLength(rest.Length() - 1);
        } else if (lastValueEquals(rest, 1, entity.parentId)) {
            rest.SetLength(rest.Length() - 2);
        }
    }
    return !rest.IsEmpty() && IsDone(rest);
}

} // namespace KavloHoops
