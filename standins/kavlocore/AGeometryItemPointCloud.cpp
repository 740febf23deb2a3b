/*
 * An item kind that adds a point size and an enlarged flag to AGeometryItem. The two values are
 * independent: setting the flag leaves the stored size as it is.
 */
#include "kavlocore/AGeometryItemPointCloud.h"

namespace KavloCore {

namespace {
const char* const kKindName = "PointCloud";
} // namespace

AGeometryItemPointCloud::AGeometryItemPointCloud(const unsigned long long& id)
    : AGeometryItem(id)
{
}

AGeometryItemPointCloud::~AGeometryItemPointCloud() = default;

std::string AGeometryItemPointCloud::ToString() const
{
    return std::string(kKindName) + " " + std::to_string(ID());
}

// The size is stored unchecked, so zero and negative values come back from GetPointSize unchanged.
void AGeometryItemPointCloud::SetPointSize(const double& size)
{
    pointSize = size;
}

void AGeometryItemPointCloud::SetEnlarged(const bool& value)
{
    enlarged = value;
}

double AGeometryItemPointCloud::GetPointSize() const
{
    return pointSize;
}

bool AGeometryItemPointCloud::IsEnlarged() const
{
    return enlarged;
}

} // namespace KavloCore
