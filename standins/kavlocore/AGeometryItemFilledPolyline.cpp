/*
 * An item kind that adds a closed flag and a width to the id and colour of AGeometryItem. The
 * getters return the fields as they stand, and ToString gives kind and id, such as "FilledPolyline
 * 7".
 */
#include "kavlocore/AGeometryItemFilledPolyline.h"

namespace KavloCore {

namespace {
const char* const kKindName = "FilledPolyline";
} // namespace

AGeometryItemFilledPolyline::AGeometryItemFilledPolyline(const unsigned long long& id)
    : AGeometryItem(id)
{
}

AGeometryItemFilledPolyline::~AGeometryItemFilledPolyline() = default;

std::string AGeometryItemFilledPolyline::ToString() const
{
    return std::string(kKindName) + " " + std::to_string(ID());
}

bool AGeometryItemFilledPolyline::IsClosed() const
{
    return closed;
}

float AGeometryItemFilledPolyline::GetWidth() const
{
    return width;
}

} // namespace KavloCore
