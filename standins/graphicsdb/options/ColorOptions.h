#pragma once

#include "core/AttributeSet.h"

#include <string>

namespace graphicsdb {

class ErrorChannel;

// Colour option strings: "faces = (transmission = (r=0.5 g=0.5 b=0.5))", "lines = red",
// "geometry = (diffuse = (r=1 g=0 b=0), transmission = gray)", and their canonical output.
class ColorOptions {
public:
    // HC_Set_Color: merges the diffuse and transmission parts the string names into target.
    static void apply(const char *spec, AttributeSet &target, ErrorChannel &errors);
    // A list of channels ("geometry", "faces", "lines, edges", ...) as a bit set over the channels.
    // Returns false (reported) when nothing valid is named.
    static bool channels(const char *types, unsigned &mask, ErrorChannel &errors);
    // Clamps a component to 0...1, noting whether it had to.
    static float clamp(double value, bool &clamped);

    // "(r=1 g=0.8 b=0)", "(diffuse=(...),transmission=(...))", "(transmission=(...))", or "".
    static std::string show(const ChannelColor &color);
    // "faces=(...),edges=(...)" over the channels that are set, in channel order.
    static std::string showAll(const AttributeSet &attributes);
    static std::string rgbText(const Rgb &rgb);
};

} // namespace graphicsdb
