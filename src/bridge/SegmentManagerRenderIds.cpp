#include "bridge/SegmentManager.h"

#include "bridge/KeyPathParts.h"
#include "bridge/SegmentScope.h"
#include "hoops/hc.h"
#include "kavlocore/RenderId.h"

#include <vector>

using KavloCore::RenderId;

namespace KavloHoops {

// A key path: each value is local to the segment the value before it names, the first to the open
// segment (the picture). An include is entered through its target's pathname; when the next value is
// the key the target answers to, it names the segment just entered and is stepped over.
bool SegmentManager::TryOpenSegment(const RenderId& path)
{
    SegmentScope opened(*this);
    const int length = path.Length();
    bool success = true;
    for (int i = 0; i < length && success; ++i) {
        const auto key = static_cast<long long>(path[i]);
        const PathKeyKind kind = pathKeyKind(key);
        if (kind != PathKeyKind::Include) {
            success = kind == PathKeyKind::Segment && openSegmentKey(key);
            continue;
        }
        success = false;
        std::vector<char> target(HC_TEXT_MAX, '\0');
        HC_Show_Include_Segment(key, target.data());
        const long long entered = target[0] != '\0' ? HC_Open_Segment(target.data()) : -1;
        if (entered != 0 && entered != -1) {
            Push(entered);
            success = true;
        }
        if (i + 1 < length && static_cast<long long>(path[i + 1]) == entered) {
            ++i;
        }
    }
    if (!success) {
        opened.Close();
        return false;
    }
    opened.Release();
    return true;
}

bool SegmentManager::OpenSegment(const RenderId& path)
{
    if (TryOpenSegment(path)) {
        return true;
    }
    CloseAllOpenSegments();
    return false;
}

void SegmentManager::GetCurrentRenderId(RenderId& path) const
{
    path.Clear();
    if (openSegments_.empty()) {
        return;
    }
    std::vector<long long> collected;
    for (auto it = openSegments_.rbegin(); it != openSegments_.rend() && *it != pictureKey_; ++it) {
        collected.push_back(*it);
    }
    const int count = static_cast<int>(collected.size());
    // Whatever length Clear() leaves, there is room for every collected key.
    if (path.Length() < count) {
        path.SetLength(count);
    }
    for (int i = 0; i < count; ++i) {
        path[i] = static_cast<unsigned long long>(collected[static_cast<std::size_t>(count - 1 - i)]);
    }
}

void SegmentManager::DeleteSegment(const RenderId& path)
{
    const int length = path.Length();
    if (length == 0) {
        return;
    }
    const long long last = LastKey(path);
    // Only a segment (or the include that stands for one) goes: a leaf node has no segment, and the
    // key of its id in the owner may belong to a geometry item the host still holds.
    if (length == 1) {
        if (IsSegmentKey(last)) {
            HC_Delete_By_Key(last);
        }
        return;
    }
    // Closes exactly what the owner path pushed: a stepped-over include value pushed nothing, so a
    // count of values would close a segment of the caller's.
    SegmentScope opened(*this);
    if (!OpenSegment(OwnerPath(path))) {
        return;
    }
    if (IsSegmentKey(last)) {
        HC_Delete_By_Key(last);
    }
    opened.Close();
}

} // namespace KavloHoops
