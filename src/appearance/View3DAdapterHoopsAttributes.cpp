// Node attributes: the host keeps them on its nodes, the open segment gets their graphics settings.
#include "bridge/View3DAdapterHoops.h"

#include "geometry/GeometryItemHoops.h"
#include "hoops/hc.h"
#include "kavlocore/AGeometryItem.h"
#include "kavlocore/Attribute.h"
#include "kavlocore/AttributeColor.h"
#include "kavlocore/AttributeLineStyle.h"
#include "kavlocore/AttributeTransform.h"
#include "kavlocore/AttributeVisibility.h"
#include "kavlocore/GeoNode.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/RenderingOptions.h"
#include "kavlocore/Utils.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace KavloHoops {

namespace {

const char* const GeometryChannel = "geometry";
const char* const ColorSpace = "RGB";
const char* const PriorityLineChannels[] = {"lines", "markers", "text"};
const char* const PriorityColorLock = "attribute lock = color";
const char* const PriorityIgnoreLocks = "ignore subsegment locks = color";
// Each format has three placeholders, and setTransmission fills them with one shared factor. A
// format with more or fewer would no longer match that call.
const char* const FacesTransmission = "faces = (transmission = (r=%f g=%f b=%f))";
const char* const LinesTransmission = "lines = (transmission = (r=%f g=%f b=%f))";
const char* const UnhandledLineStyle = "Unhandled line style";
const char* const OpenSegmentOwner = ".";
constexpr unsigned short OpaqueAlpha = 255;

// The first row whose text occurs anywhere in the style name decides the pattern.
struct LineStyleRule {
    // Plain text, not a pattern: it is compared with its case, so "dashed" is found in "long
    // dashed" but not in "Dashed".
    const char* sought;
    const char* pattern;
};

// Order matters where a name fits several rows. "----" contains "---" and stops at the first row,
// while "-..-" contains both ".." and "-." and becomes dotted because ".." stands earlier.
const LineStyleRule LineStyleRules[] = {
    {"---", "----"}, {"- -", "- -"}, {"dashed", "- -"}, {"..", ". . ."}, {"-.", "-.-."}, {"center", "center"},
};

// Computed in single precision, then widened: 204 gives 0.800000011920929, not 0.8.
double channelValue(const unsigned short channel)
{
    return static_cast<double>(static_cast<float>(channel) / 255.0f);
}

// The inverse of opacity: alpha 255 gives 0 (nothing shines through), 204 gives about 0.2 and 0
// gives 1.
float transmissionFactor(const unsigned short alpha)
{
    return 1.0f - static_cast<float>(alpha) / 255.0f;
}

void setColorByValue(const char* channel, const KavloCore::RGBAColor& color)
{
    HC_Set_Color_By_Value(channel, ColorSpace, channelValue(color.red), channelValue(color.green),
                          channelValue(color.blue));
}

// The same factor goes to red, green and blue, so transparency dims all three alike and adds no
// tint.
void setTransmission(const char* format, const float factor)
{
    const std::string text = KavloCore::Utils::SprintfL(format, factor, factor, factor);
    HC_Set_Color(text.c_str());
}

// A null result means that no row matched; applyLineStyle turns it into an exception.
const char* linePatternFor(const std::string& styleName)
{
    for (const LineStyleRule& rule : LineStyleRules) {
        if (styleName.find(rule.sought) != std::string::npos) {
            return rule.pattern;
        }
    }
    return nullptr;
}

} // namespace

// Does nothing without an attribute or an open node. The type tag alone selects the cast below,
// and the casts are unchecked, so GetType must agree with the object's real class.
void View3DAdapterHoops::SetAttribute(KavloCore::Attribute* attribute)
{
    KavloCore::GeoNode* node = GetCurrentOpenNode();
    if (attribute == nullptr || node == nullptr) {
        return;
    }
    // The node gets the attribute before the graphics do. When applyLineStyle throws for an
    // unknown style, the node has therefore been given it already.
    node->SetAttribute(attribute);
    switch (static_cast<int>(attribute->GetType())) {
    case KavloCore::AttributeTypeTransform:
        applyTransform(static_cast<KavloCore::AttributeTransform*>(attribute));
        break;
    case KavloCore::AttributeTypeColor:
        applyColor(static_cast<KavloCore::AttributeColor*>(attribute));
        break;
    case KavloCore::AttributeTypeVisibility:
        applyVisibility(static_cast<KavloCore::AttributeVisibility*>(attribute));
        break;
    case KavloCore::AttributeTypeLineStyle:
        applyLineStyle(static_cast<KavloCore::AttributeLineStyle*>(attribute));
        break;
    // Other types are handed to the node only and set nothing in the open segment.
    default:
        break;
    }
}

void View3DAdapterHoops::applyTransform(KavloCore::AttributeTransform* attribute)
{
    // A flagged matrix is already part of the geometry.
    if (attribute == nullptr || attribute->GetFlag()) {
        return;
    }
    const double* values = attribute->GetValue();
    // The graphics call takes single precision, so the sixteen values are narrowed one by one, in
    // unchanged order.
    float matrix[16];
    for (int i = 0; i < 16; ++i) {
        matrix[i] = static_cast<float>(values[i]);
    }
    HC_Set_Modelling_Matrix(matrix);
}

// Colour and transparency are decided separately: a value that is not a true colour sets no RGB,
// yet can still set a transmission if it is not opaque.
void View3DAdapterHoops::applyColor(KavloCore::AttributeColor* attribute)
{
    if (attribute == nullptr) {
        return;
    }
    const KavloCore::RGBAColor color = attribute->GetValue();
    if (color.IsTrueColor()) {
        setColorByValue(GeometryChannel, color);
        if (attribute->HasPriority()) {
            // A priority colour wins over whatever the subsegments set; lines, markers and text
            // keep the default edge colour so that outlines stay readable.
            HC_Set_Rendering_Options(PriorityColorLock);
            HC_Set_Rendering_Options(PriorityIgnoreLocks);
            // Without rendering options there is no edge colour to ask for, and the three channels
            // get no colour of their own here.
            if (renderingOptions_ != nullptr) {
                const KavloCore::RGBAColor edge = renderingOptions_->GetDefaultEdgeColor();
                // This has to follow the "geometry" colour above, which covers lines, markers and
                // text as well and would overwrite these settings if it came later.
                for (const char* channel : PriorityLineChannels) {
                    setColorByValue(channel, edge);
                }
            }
        }
    }
    if (!color.IsOpaque()) {
        const float factor = transmissionFactor(color.alpha);
        setTransmission(FacesTransmission, factor);
        // Lines turn transparent only at full transparency. Alpha 0 gives factor 1 for faces and
        // lines; alpha 128 gives about 0.498 for faces alone.
        if (color.alpha == 0) {
            setTransmission(LinesTransmission, factor);
        }
    }
}

void View3DAdapterHoops::applyVisibility(KavloCore::AttributeVisibility* attribute)
{
    if (attribute == nullptr || hideStrategy == nullptr) {
        return;
    }
    // An empty id makes the hide strategy work on the open segment.
    const KavloCore::RenderId openSegment;
    // The value means visible, whereas the strategy's Do means hide, hence the negation.
    if (!attribute->GetValue()) {
        hideStrategy->Do(openSegment);
    } else {
        hideStrategy->Undo(openSegment);
    }
}

// Pattern and weight are independent: an empty name leaves the pattern alone, and a negative
// weight leaves the weight alone. An unknown name throws before the weight is looked at.
void View3DAdapterHoops::applyLineStyle(KavloCore::AttributeLineStyle* attribute)
{
    if (attribute == nullptr) {
        return;
    }
    const std::string styleName = attribute->GetStyleName();
    if (!styleName.empty()) {
        const char* pattern = linePatternFor(styleName);
        if (pattern == nullptr) {
            throw std::invalid_argument(UnhandledLineStyle);
        }
        HC_Set_Line_Pattern(pattern);
    }
    const float weight = attribute->GetValue();
    // Zero counts as a weight to set; only values below it are skipped.
    if (weight >= 0.0f) {
        HC_Set_Line_Weight(static_cast<double>(weight));
    }
}

void View3DAdapterHoops::CopyNodeAttributesFrom(KavloCore::GeoNode& source)
{
    AView3DAdapter::CopyNodeAttributesFrom(source);
    if (GetCurrentOpenNode() == nullptr) {
        return;
    }
    // The list read here is the source's, not the open node's, and it may be null.
    const std::vector<KavloCore::Attribute*>* attributes = source.Attributes();
    if (attributes == nullptr) {
        return;
    }
    // Only colour and transform reach the graphics here; visibility and line style stay on the node.
    for (std::size_t i = 0; i < attributes->size(); ++i) {
        KavloCore::Attribute* attribute = (*attributes)[i];
        if (attribute == nullptr) {
            continue;
        }
        switch (static_cast<int>(attribute->GetType())) {
        case KavloCore::AttributeTypeColor:
            applyColor(static_cast<KavloCore::AttributeColor*>(attribute));
            break;
        case KavloCore::AttributeTypeTransform:
            applyTransform(static_cast<KavloCore::AttributeTransform*>(attribute));
            break;
        default:
            break;
        }
    }
}

// The base class call comes first, because the loop below walks the open node's geometry and not
// the source's.
void View3DAdapterHoops::TransferNodeGeometryFrom(KavloCore::GeoNode& source)
{
    AView3DAdapter::TransferNodeGeometryFrom(source);
    KavloCore::GeoNode* node = GetCurrentOpenNode();
    if (node == nullptr) {
        return;
    }
    // Each item's colour goes onto the whole open segment, so the last item's colour remains.
    for (KavloCore::AGeometryItem* item : node->Geometry()) {
        if (item == nullptr) {
            continue;
        }
        // An item that inserted nothing (key 0) has nothing to move.
        const auto* owned = dynamic_cast<const GeometryItemHoops*>(item);
        // An item of another class fails the cast and is not moved, but its colour is still
        // applied below.
        if (owned != nullptr && owned->GetKey() != 0) {
            HC_Move_By_Key(owned->GetKey(), OpenSegmentOwner);
        }
        KavloCore::RGBAColor color;
        item->GetColor(color);
        setColorByValue(GeometryChannel, color);
        // Alpha 255 writes no transmission. Unlike applyColor, this touches faces only, even at
        // alpha 0.
        if (color.alpha != OpaqueAlpha) {
            setTransmission(FacesTransmission, transmissionFactor(color.alpha));
        }
    }
}

} // namespace KavloHoops
