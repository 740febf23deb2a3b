#include "kavlocore/AFilterManager.h"

namespace KavloCore {

// Defined here so that the table and the type information exist once, in this library.
AFilterManager::~AFilterManager() = default;

} // namespace KavloCore
