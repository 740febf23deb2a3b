/*
 * Holds a font's size, spacing and width scale, each 1 by default and stored unchecked.
 */
#include "kavlocore/FontAttr.h"

namespace KavloCore {

FontAttr::FontAttr()
    : size(1.0f), spacing(1.0f), widthScale(1.0f)
{
}

FontAttr::FontAttr(float size_, float spacing_, float widthScale_)
    : size(size_), spacing(spacing_), widthScale(widthScale_)
{
}

} // namespace KavloCore
