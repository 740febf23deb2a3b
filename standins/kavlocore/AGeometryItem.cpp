/*
 * Holds an item's id and its colour in two forms: the channels as they were set, and four floats
 * derived from them for callers that want a pointer. The constructor, SetColor and RestoreColor
 * each end in updateComponents, which keeps the two forms in step. There is one saved colour, and
 * a second SaveColor overwrites it.
 */
#include "kavlocore/AGeometryItem.h"

#include <algorithm>

namespace KavloCore {

namespace {
const char* const kKindName = "GeometryItem";
const float kChannelScale = 255.0f;
} // namespace

AGeometryItem::AGeometryItem(const unsigned long long& id)
    : id_(id), color_(), savedColor_(), components_{}
{
    updateComponents();
}

AGeometryItem::~AGeometryItem() = default;

unsigned long long AGeometryItem::ID() const
{
    return id_;
}

void AGeometryItem::SetColor(const RGBAColor& color)
{
    color_ = color;
    updateComponents();
}

// Points into the item, so it is valid only while the item lives and shows later colour changes.
const float* AGeometryItem::GetColor() const
{
    return components_;
}

void AGeometryItem::GetColor(RGBAColor& color) const
{
    color = color_;
}

void AGeometryItem::SaveColor()
{
    savedColor_ = color_;
}

void AGeometryItem::RestoreColor()
{
    color_ = savedColor_;
    updateComponents();
}

std::string AGeometryItem::ToString() const
{
    return std::string(kKindName) + " " + std::to_string(id_);
}

void AGeometryItem::updateComponents()
{
    const unsigned short channels[4] = {color_.red, color_.green, color_.blue, color_.alpha};
    for (int i = 0; i < 4; ++i) {
        // Channels above 255 count as 255, so components stay within 0 to 1: 51 gives 0.2, 300
        // gives 1.0.
        components_[i] = static_cast<float>(std::min<unsigned short>(channels[i], 255)) / kChannelScale;
    }
}

} // namespace KavloCore
