#pragma once

namespace KavloCore {

// Kinds of node attribute. Unscoped so that it converts to int.
enum AttributeType {
    AttributeTypeColor = 0,
    AttributeTypeHighlight = 1,
    AttributeTypeTransform = 2,
    AttributeTypeFilter = 3,
    AttributeTypeVisibility = 4,
    AttributeTypeLineStyle = 5
};

} // namespace KavloCore
