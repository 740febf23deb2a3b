/*
 * An attribute that holds one visibility flag, fixed at construction; to change it, a node is
 * given a new attribute, which replaces this one.
 */
#include "kavlocore/AttributeVisibility.h"

namespace KavloCore {

AttributeVisibility::AttributeVisibility(bool visible)
    : visible_(visible)
{
}

AttributeType AttributeVisibility::GetType() const
{
    return AttributeTypeVisibility;
}

AttributeVisibility::~AttributeVisibility() = default;

Attribute* AttributeVisibility::Clone() const
{
    return new AttributeVisibility(*this);
}

const bool& AttributeVisibility::GetValue() const
{
    return visible_;
}

} // namespace KavloCore
