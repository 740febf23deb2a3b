/*
 * An item kind for a text with its font name, font attributes, position and rotation, all given at
 * construction and only read afterwards through the getters. Id and colour come from
 * AGeometryItem.
 */
#include "kavlocore/AGeometryItemText.h"

#include <algorithm>

namespace KavloCore {

namespace {
const char* const kKindName = "Text";
} // namespace

AGeometryItemText::AGeometryItemText(unsigned long long id, const WideString& text, const WideString& fontName,
                                     float* position, const FontAttr& attr, const float& rotation)
    : AGeometryItem(id),
      text_(text),
      fontName_(fontName),
      position_{0.0f, 0.0f, 0.0f},
      fontAttr_(attr),
      rotation_(rotation)
{
    // A non-null position must point to at least three floats, which are copied, so the caller's
    // array may go afterwards. Null leaves the text at the origin.
    if (position != nullptr) {
        std::copy(position, position + 3, position_);
    }
}

AGeometryItemText::~AGeometryItemText() = default;

std::string AGeometryItemText::ToString() const
{
    return std::string(kKindName) + " " + std::to_string(ID());
}

const WideString& AGeometryItemText::GetText() const
{
    return text_;
}

const WideString& AGeometryItemText::GetFontName() const
{
    return fontName_;
}

// Points to the item's own three floats, valid while the item lives.
const float* AGeometryItemText::GetPosition() const
{
    return position_;
}

const FontAttr& AGeometryItemText::GetFontAttr() const
{
    return fontAttr_;
}

float AGeometryItemText::GetRotation() const
{
    return rotation_;
}

} // namespace KavloCore
