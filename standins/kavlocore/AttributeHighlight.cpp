/*
 * An attribute without a value: its presence on a node is all it tells. Clone returns a new object
 * that the caller owns.
 */
#include "kavlocore/AttributeHighlight.h"

namespace KavloCore {

AttributeHighlight::AttributeHighlight() = default;

AttributeType AttributeHighlight::GetType() const
{
    return AttributeTypeHighlight;
}

AttributeHighlight::~AttributeHighlight() = default;

Attribute* AttributeHighlight::Clone() const
{
    return new AttributeHighlight(*this);
}

} // namespace KavloCore
