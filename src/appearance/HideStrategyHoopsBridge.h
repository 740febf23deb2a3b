#pragma once

#include "KavloHoopsExport.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/RenderId.h"

#include <map>

namespace KavloCore {
class AView3DAdapter;
} // namespace KavloCore

namespace KavloHoops {

class SegmentManager;

// Hides the content of a segment by styling it with the hidden style (geometry off, visibility
// locked), and shows it again by deleting that style reference. A non-empty id is opened whole as a
// key path below the picture; an empty id stands for the segment that is open in the segment manager.
class KAVLOHOOPS_API HideStrategyHoopsBridge : public KavloCore::IViewDoUndoStrategy {
public:
    // Opens (creating it when needed) and sets up the hidden style in the style library.
    explicit HideStrategyHoopsBridge(KavloCore::AView3DAdapter* adapter);
    // The last strategy alive deletes the hidden style, if the style library still holds it.
    ~HideStrategyHoopsBridge() override;

    HideStrategyHoopsBridge(const HideStrategyHoopsBridge&) = delete;
    HideStrategyHoopsBridge& operator=(const HideStrategyHoopsBridge&) = delete;

    // False when there is nothing to hide, it is hidden already, a parent is hidden, or nothing
    // could be hidden (the path does not open).
    bool Do(const KavloCore::RenderId& id) override;
    // Shows everything hidden, without opening any segment.
    void UndoAll() override;
    // False when id is not hidden, or nothing could be shown (the path does not open).
    bool Undo(const KavloCore::RenderId& id) override;
    bool IsDone(const KavloCore::RenderId& id) override;

private:
    // Orders ids by their values alone, each compared unsigned; a proper prefix comes first.
    struct ValueOrder {
        bool operator()(const KavloCore::RenderId& left, const KavloCore::RenderId& right) const;
    };

    SegmentManager* segmentManager();
    // The path id names: id itself, or for an empty id (current) the segment open in the segment
    // manager. False when that leaves no path.
    bool resolvePath(const KavloCore::RenderId& id, KavloCore::RenderId& path, bool& current);
    // Opens path below the picture and hides (or shows) it there; false when the path does not open
    // or, for hiding, no style reference could be made.
    bool applyAtPath(const KavloCore::RenderId& path, bool hide);
    // On the open segment; false when no style reference could be made.
    bool applyHiddenStyle(const KavloCore::RenderId& path);
    void removeHiddenStyle(const KavloCore::RenderId& path);
    bool isParentHidden(const KavloCore::RenderId& path);
    // Whether a proper prefix of path is recorded as hidden.
    bool isPrefixHidden(const KavloCore::RenderId& path) const;

    KavloCore::AView3DAdapter* adapter_;
    // For every hidden segment, the key of the style reference that hides it.
    std::map<KavloCore::RenderId, long long, ValueOrder> hiddenSegments_;
    long long hiddenStyleKey_;
};

} // namespace KavloHoops
