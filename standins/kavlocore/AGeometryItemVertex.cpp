/*
 * An item kind for a single point, fixed at construction, with id and colour from AGeometryItem.
 */
#include "kavlocore/AGeometryItemVertex.h"

#include <algorithm>

namespace KavloCore {

namespace {
const char* const kKindName = "Vertex";
} // namespace

AGeometryItemVertex::AGeometryItemVertex(const unsigned long long& id, const float* position)
    : AGeometryItem(id), position_{0.0f, 0.0f, 0.0f}
{
    // A non-null position must hold three floats, which are copied; null leaves the point at the
    // origin.
    if (position != nullptr) {
        std::copy(position, position + 3, position_);
    }
}

AGeometryItemVertex::~AGeometryItemVertex() = default;

std::string AGeometryItemVertex::ToString() const
{
    return std::string(kKindName) + " " + std::to_string(ID());
}

const float* AGeometryItemVertex::GetPosition() const
{
    return position_;
}

} // namespace KavloCore
