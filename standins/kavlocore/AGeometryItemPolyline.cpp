/*
 * An item kind with a closed flag and a width on top of AGeometryItem's id and colour.
 * AView3DAdapter reports it as an edge, unlike the filled polyline, which counts as a face.
 */
#include "kavlocore/AGeometryItemPolyline.h"

namespace KavloCore {

namespace {
const char* const kKindName = "Polyline";
} // namespace

AGeometryItemPolyline::AGeometryItemPolyline(const unsigned long long& id)
    : AGeometryItem(id)
{
}

AGeometryItemPolyline::~AGeometryItemPolyline() = default;

std::string AGeometryItemPolyline::ToString() const
{
    return std::string(kKindName) + " " + std::to_string(ID());
}

bool AGeometryItemPolyline::IsClosed() const
{
    return closed;
}

float AGeometryItemPolyline::GetWidth() const
{
    return width;
}

} // namespace KavloCore
