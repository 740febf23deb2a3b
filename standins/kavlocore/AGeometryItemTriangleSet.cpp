/*
 * An item kind that adds only its name in ToString to what AGeometryItem does; AView3DAdapter
 * tells it by its class and reports a face.
 */
#include "kavlocore/AGeometryItemTriangleSet.h"

namespace KavloCore {

namespace {
const char* const kKindName = "TriangleSet";
} // namespace

AGeometryItemTriangleSet::AGeometryItemTriangleSet(const unsigned long long& id)
    : AGeometryItem(id)
{
}

AGeometryItemTriangleSet::~AGeometryItemTriangleSet() = default;

std::string AGeometryItemTriangleSet::ToString() const
{
    return std::string(kKindName) + " " + std::to_string(ID());
}

} // namespace KavloCore
