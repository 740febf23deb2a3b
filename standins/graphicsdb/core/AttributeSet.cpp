/*
 * Gives the texts of two enums and the operations that combine or test optional attributes. Unset
 * fields matter throughout: merging skips them, and the emptiness test looks for their absence.
 */
#include "core/AttributeSet.h"

namespace graphicsdb {

namespace {
// Indexed by the enum's value, so the order must follow LinePattern.
constexpr const char *kLinePatternTexts[] = {"----", "- -", ". . .", "-.-.", "center"};
constexpr const char *kSizeUnitTexts[] = {"points", "wsu", "oru", "sru", "pixels"};
} // namespace

const char *linePatternText(LinePattern pattern) { return kLinePatternTexts[static_cast<int>(pattern)]; }
const char *sizeUnitText(SizeUnit unit) { return kSizeUnitTexts[static_cast<int>(unit)]; }

void TextFont::merge(const TextFont &other)
{
    if (other.name)
        name = other.name;
    // The unit travels with the size: merging a size of 3 without a unit over 12 points leaves the
    // unit unset, not 3 points. A unit without a size is ignored.
    if (other.size) {
        size = other.size;
        unit = other.unit;
    }
    if (other.transforms)
        transforms = other.transforms;
    if (other.widthScale)
        widthScale = other.widthScale;
}

bool AttributeSet::anyColor() const
{
    for (const auto &c : color)
        if (c.isSet())
            return true;
    return false;
}

void AttributeSet::setLeaves(LeafMask leaves, bool on)
{
    // Recording the leaves as set even when turning them off is what tells "off here" from
    // "inherited".
    visibilitySet |= leaves;
    if (on)
        visibilityOn |= leaves;
    else
        visibilityOn &= static_cast<LeafMask>(~leaves);
}

bool AttributeSet::empty() const
{
    return !anyColor() && visibilitySet == 0 && locks == 0 && ignoreLocks == 0 && !linePattern &&
           !lineWeight && !markerSize && !markerSymbol && !font.isSet() && !textAlignment && !textSpacing &&
           !culling && userOptions.empty();
}

} // namespace graphicsdb
