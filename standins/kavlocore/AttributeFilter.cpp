/*
 * An attribute that holds one integer, which AView3DAdapter's SetFilterId sets on the open node. A
 * clone belongs to the caller.
 */
#include "kavlocore/AttributeFilter.h"

namespace KavloCore {

AttributeFilter::AttributeFilter(int entityType)
    : entityType_(entityType)
{
}

AttributeType AttributeFilter::GetType() const
{
    return AttributeTypeFilter;
}

AttributeFilter::~AttributeFilter() = default;

Attribute* AttributeFilter::Clone() const
{
    return new AttributeFilter(*this);
}

const int& AttributeFilter::GetValue() const
{
    return entityType_;
}

} // namespace KavloCore
