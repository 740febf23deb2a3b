#include "kavlocore/AGeometryItemFactory.h"

namespace KavloCore {

// Defined here so that the table and the type information exist once, in this library.
AGeometryItemFactory::~AGeometryItemFactory() = default;

} // namespace KavloCore
