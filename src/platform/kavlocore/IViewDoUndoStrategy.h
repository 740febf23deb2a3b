#pragma once

#include "kavlocore/Export.h"
#include "kavlocore/RenderId.h"

namespace KavloCore {

// Marks rendered objects and takes the marks away again. The destructor comes last in the table.
class KAVLOCORE_API IViewDoUndoStrategy {
public:
    virtual bool Do(const RenderId& id) = 0;
    virtual void UndoAll() = 0;
    virtual bool Undo(const RenderId& id) = 0;
    virtual bool IsDone(const RenderId& id) = 0;
    virtual ~IViewDoUndoStrategy();

protected:
    IViewDoUndoStrategy() = default;
    IViewDoUndoStrategy(const IViewDoUndoStrategy&) = default;
    IViewDoUndoStrategy& operator=(const IViewDoUndoStrategy&) = default;
};

} // namespace KavloCore
