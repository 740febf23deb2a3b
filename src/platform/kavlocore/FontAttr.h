/*
 * Groups three floats for text as public fields, so writes to them go unchecked.
 */
#pragma once

#include "kavlocore/Export.h"

namespace KavloCore {

// Text attributes.
class KAVLOCORE_API FontAttr {
public:
    float size;
    float spacing;
    float widthScale;

    FontAttr();
    FontAttr(float size, float spacing, float widthScale);
};

} // namespace KavloCore
