/*
 * An attribute that pairs a line style name with a weight, both stored unchecked. The getters
 * return references into the attribute, which end with it, for instance when a node replaces it.
 */
#include "kavlocore/AttributeLineStyle.h"

namespace KavloCore {

AttributeLineStyle::AttributeLineStyle(const std::string& styleName, float weight)
    : styleName_(styleName), weight_(weight)
{
}

AttributeType AttributeLineStyle::GetType() const
{
    return AttributeTypeLineStyle;
}

AttributeLineStyle::~AttributeLineStyle() = default;

Attribute* AttributeLineStyle::Clone() const
{
    return new AttributeLineStyle(*this);
}

const float& AttributeLineStyle::GetValue() const
{
    return weight_;
}

const std::string& AttributeLineStyle::GetStyleName() const
{
    return styleName_;
}

} // namespace KavloCore
