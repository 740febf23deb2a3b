#include "kavlocore/IRenderingOptions.h"

namespace KavloCore {

// Defined here so that the table and the type information exist once, in this library.
IRenderingOptions::~IRenderingOptions() = default;

} // namespace KavloCore
