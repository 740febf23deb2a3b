#include "kavlocore/IRenderingOptionsListener.h"

namespace KavloCore {

// Defined here so that the table and the type information exist once, in this library.
IRenderingOptionsListener::~IRenderingOptionsListener() = default;

} // namespace KavloCore
