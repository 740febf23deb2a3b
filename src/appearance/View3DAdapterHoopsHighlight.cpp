// Highlight and selection: both come down to the highlight strategy; hidden objects are never marked.
#include "bridge/View3DAdapterHoops.h"

#include "appearance/HighlightStrategyHoopsBridge.h"

#include "kavlocore/Debug.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/RenderId.h"

#include <exception>
#include <stdexcept>

using KavloCore::RenderId;

namespace KavloHoops {

namespace {

// What reaches the host, when it allows throwing, for a failure that is not a std::exception.
const char* const kHighlightFailed =
    "Unrecognized Exception thrown from View3DAdapterHoops::Highlight( const EntityId& )";
const char* const kHighlightListFailed =
    "Unrecognized Exception thrown from View3DAdapterHoops::Highlight( const EntityId& )";
const char* const kUnHighlightOneFailed =
    "Unrecognized Exception thrown from View3DAdapterHoops::UnHighlight( const EntityId& )";
const char* const kUnHighlightAllFailed = "Unrecognized Exception thrown from View3DAdapterHoops::UnHighlight()";
const char* const kSelectFailed = "Unrecognized Exception thrown from View3DAdapterHoops::Select()";
const char* const kUnSelectOneFailed =
    "Unrecognized Exception thrown from View3DAdapterHoops::UnSelect( const iRenderId& pick)";
const char* const kUnSelectAllFailed = "Unrecognized Exception thrown from View3DAdapterHoops::UnSelect()";

void throwIfAllowed(const char* message)
{
    if (KavloCore::GetAllowThrow()) {
        throw std::runtime_error(message);
    }
}

// Runs one operation's body. Standard exceptions are swallowed; anything else becomes the operation's
// message when the host allows throwing. Exceptions thrown by pointer (the segment manager's
// ClosePicture does so) are owned by the catcher and deleted here.
template <typename Body> void runGuarded(const char* message, Body body)
{
    try {
        body();
    } catch (const std::exception&) {
    } catch (std::exception* thrown) {
        delete thrown;
        throwIfAllowed(message);
    } catch (...) {
        throwIfAllowed(message);
    }
}

HighlightStrategyHoopsBridge* asHighlightBridge(KavloCore::IViewDoUndoStrategy* strategy)
{
    return dynamic_cast<HighlightStrategyHoopsBridge*>(strategy);
}

void setAdditive(KavloCore::IViewDoUndoStrategy* strategy, bool additive)
{
    if (HighlightStrategyHoopsBridge* bridge = asHighlightBridge(strategy)) {
        bridge->SetAdditive(additive);
    }
}

} // namespace

void View3DAdapterHoops::renewHighlightStrategy()
{
    // The new strategy inherits the marks: they live in the selection holder and in the graphics tree.
    delete highlightStrategy;
    highlightStrategy = nullptr;
    highlightStrategy = new HighlightStrategyHoopsBridge(this);
}

void View3DAdapterHoops::Highlight(const std::vector<RenderId>& ids)
{
    runGuarded(kHighlightListFailed, [&]() {
        if (highlightStrategy == nullptr) {
            return;
        }
        setAdditive(highlightStrategy, true);
        for (const RenderId& id : ids) {
            if (hideStrategy != nullptr && hideStrategy->IsDone(id)) {
                continue;
            }
            highlightStrategy->Do(id);
        }
    });
}

void View3DAdapterHoops::Highlight(const RenderId& id)
{
    runGuarded(kHighlightFailed, [&]() {
        if (highlightStrategy == nullptr || (hideStrategy != nullptr && hideStrategy->IsDone(id))) {
            return;
        }
        setAdditive(highlightStrategy, false);
        highlightStrategy->Do(id);
    });
}

void View3DAdapterHoops::UnHighlight()
{
    runGuarded(kUnHighlightAllFailed, [&]() {
        if (highlightStrategy != nullptr) {
            highlightStrategy->UndoAll();
        }
    });
}

void View3DAdapterHoops::UnHighlight(const RenderId& id)
{
    runGuarded(kUnHighlightOneFailed, [&]() {
        if (highlightStrategy != nullptr) {
            highlightStrategy->Undo(id);
        }
    });
}

void View3DAdapterHoops::Select(const RenderId& id)
{
    runGuarded(kSelectFailed, [&]() {
        if (highlightStrategy == nullptr || (hideStrategy != nullptr && hideStrategy->IsDone(id))) {
            return;
        }
        setAdditive(highlightStrategy, true);
        highlightStrategy->Do(id);
    });
}

void View3DAdapterHoops::UnSelect()
{
    runGuarded(kUnSelectAllFailed, [&]() {
        if (highlightStrategy != nullptr) {
            highlightStrategy->UndoAll();
        }
    });
}

void View3DAdapterHoops::UnSelect(const RenderId& id)
{
    runGuarded(kUnSelectOneFailed, [&]() {
        if (highlightStrategy != nullptr) {
            highlightStrategy->Undo(id);
        }
    });
}

} // namespace KavloHoops
