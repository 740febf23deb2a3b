#pragma once

#include "kavlocore/Export.h"
#include "kavlocore/WideString.h"

namespace KavloCore {

// Four channels on the scale 0..255. A colour whose red, green or blue exceeds 255 is not a
// true colour: it carries transparency only.
class KAVLOCORE_API RGBAColor {
public:
    unsigned short red;
    unsigned short green;
    unsigned short blue;
    unsigned short alpha;

    // Opaque black.
    RGBAColor();
    // Channels are stored as given, unclamped.
    RGBAColor(unsigned short r, unsigned short g, unsigned short b, unsigned short a = 255);

    // A colour that names no RGB value, only an alpha.
    static RGBAColor NoColor(unsigned short alpha = 255);

    bool IsTrueColor() const;
    bool IsOpaque() const;

    // Same colour, same value; always positive, never 0 or -1.
    int ToPositiveInt() const;
    // Replaces out: "rrggbbaa" for a true colour, "none" plus two alpha digits otherwise.
    void ToHexString(WideString& out) const;

    bool operator==(const RGBAColor& other) const;
    bool operator!=(const RGBAColor& other) const;
};

} // namespace KavloCore
