/*
 * Defines the destructor of the attributes' common base, through which GeoNode deletes them.
 */
#include "kavlocore/Attribute.h"

namespace KavloCore {

Attribute::~Attribute() = default;

} // namespace KavloCore
