#include "kavlocore/AReport.h"

namespace KavloCore {

// Defined here so that the table and the type information exist once, in this library.
AReport::~AReport() = default;

} // namespace KavloCore
