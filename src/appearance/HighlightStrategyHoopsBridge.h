#pragma once

#include "KavloHoopsExport.h"
#include "kavlocore/IViewDoUndoStrategy.h"

namespace KavloCore {
class AView3DAdapter;
class RenderId;
} // namespace KavloCore

namespace KavloHoops {

class SegmentManager;

// Marks one rendered object as highlighted by moving its geometry into the highlight segment of its
// home segment (a child that forces the highlight colour), and takes the mark away by moving it home.
// The object is named by a key path whose last value is the item's key in its home segment. While
// marked, the item carries its home's native key as user data and its id is in the adapter's
// selection holder; the highlight segment stays behind, empty, once nothing is marked.
class KAVLOHOOPS_API HighlightStrategyHoopsBridge : public KavloCore::IViewDoUndoStrategy {
public:
    // The highlight key is fixed here from the adapter's highlight colour.
    explicit HighlightStrategyHoopsBridge(KavloCore::AView3DAdapter* adapter);
    // Changes nothing in the graphics database: highlighted geometry stays where it is.
    ~HighlightStrategyHoopsBridge() override;

    HighlightStrategyHoopsBridge(const HighlightStrategyHoopsBridge&) = delete;
    HighlightStrategyHoopsBridge& operator=(const HighlightStrategyHoopsBridge&) = delete;

    // Marks id, or unmarks it when it is marked already. With additive off, every other mark goes
    // first.
    bool Do(const KavloCore::RenderId& id) override;
    // Unmarks everything, the most recent mark first, and empties the selection holder.
    void UndoAll() override;
    bool Undo(const KavloCore::RenderId& id) override;
    // True when id is recorded or runs through a highlight segment (a pick on a highlighted item).
    bool IsDone(const KavloCore::RenderId& id) override;

    void SetAdditive(bool additive);
    // The local key of the highlight segment in every home segment.
    long long GetHighlightKey() const;

private:
    SegmentManager* segmentManager();
    // Each works on the home segment, which is the innermost open segment.
    bool moveToHighlightSegment(const long long& itemKey);
    bool moveBackFromHighlightSegment(const long long& itemKey);
    bool ensureHighlightSegment();

    KavloCore::AView3DAdapter* adapter_;
    bool additive_;
    long long highlightKey_;
};

} // namespace KavloHoops
