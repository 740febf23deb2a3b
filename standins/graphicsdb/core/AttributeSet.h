#pragma once

#include "core/AttributeTypes.h"

#include <map>
#include <optional>
#include <string>

namespace graphicsdb {

enum class LinePattern : unsigned char { Solid, Dashed, Dotted, DashDot, Center };
enum class SizeUnit : unsigned char { Points, Wsu, Oru, Sru, Pixels };

struct ChannelColor {
    std::optional<Rgb> diffuse;
    std::optional<Rgb> transmission;
    bool isSet() const { return diffuse || transmission; }
};

struct TextFont {
    std::optional<std::string> name;
    std::optional<double> size;
    std::optional<SizeUnit> unit;
    std::optional<bool> transforms;
    std::optional<double> widthScale;
    bool isSet() const { return name || size || transforms || widthScale; }
    // Fields set in other override these.
    void merge(const TextFont &other);
};

// One horizontal mark ('<', '>' or '*') and one vertical mark ('^', 'v' or '*').
struct TextAlignment {
    char horizontal = '*';
    char vertical = '*';
    bool operator==(const TextAlignment &o) const { return horizontal == o.horizontal && vertical == o.vertical; }
};

// The attributes set on one segment, or the merged settings of a segment and its styles. Every one is
// optional: what is unset is inherited. The modelling matrix is not among them: styles never lend it, and
// most segments carry nothing else, so the segment keeps it apart (Segment::matrix).
struct AttributeSet {
    ChannelColor color[kChannelCount];
    LeafMask visibilitySet = 0;   // leaves set here
    LeafMask visibilityOn = 0;    // their values
    LockMask locks = 0;
    LockMask ignoreLocks = 0;
    std::optional<LinePattern> linePattern;
    std::optional<double> lineWeight;
    std::optional<double> markerSize;
    std::optional<std::string> markerSymbol;
    TextFont font;
    std::optional<TextAlignment> textAlignment;
    std::optional<double> textSpacing;
    std::optional<bool> culling;
    std::map<std::string, std::string> userOptions;

    bool anyColor() const;
    void setLeaves(LeafMask leaves, bool on);
    // The drawn walk passes its state through a segment whose set is empty without merging it: every
    // field a merge reads must be part of this test.
    bool empty() const;
};

const char *linePatternText(LinePattern pattern);
const char *sizeUnitText(SizeUnit unit);

} // namespace graphicsdb
