/*
 * An attribute that carries a colour and a priority flag, both fixed at construction. Clone gives
 * an independent copy that the caller owns, so two nodes need not share one.
 */
#include "kavlocore/AttributeColor.h"

namespace KavloCore {

AttributeColor::AttributeColor(const RGBAColor& color, bool priority)
    : color_(color), priority_(priority)
{
}

AttributeType AttributeColor::GetType() const
{
    return AttributeTypeColor;
}

AttributeColor::~AttributeColor() = default;

Attribute* AttributeColor::Clone() const
{
    return new AttributeColor(*this);
}

const RGBAColor& AttributeColor::GetValue() const
{
    return color_;
}

bool AttributeColor::HasPriority() const
{
    return priority_;
}

} // namespace KavloCore
