#include "kavlocore/IView3D.h"

namespace KavloCore {

// Defined here so that the table and the type information exist once, in this library.
IView3D::~IView3D() = default;

} // namespace KavloCore
