#include "kavlocore/IViewDoUndoStrategy.h"

namespace KavloCore {

// Defined here so that the table and the type information exist once, in this library.
IViewDoUndoStrategy::~IViewDoUndoStrategy() = default;

} // namespace KavloCore
