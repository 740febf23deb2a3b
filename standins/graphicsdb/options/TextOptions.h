#pragma once

#include "core/AttributeSet.h"

#include <optional>
#include <string>

namespace graphicsdb {

class ErrorChannel;

// Text font ("name = QRISO1.otf, size = 12.000000 wsu, transforms=on , width scale = 0.5") and text
// alignment ("<v").
class TextOptions {
public:
    static void applyFont(const char *options, TextFont &target, ErrorChannel &errors);
    static std::optional<TextAlignment> alignment(const char *text, ErrorChannel &errors);

    static std::string showFont(const TextFont &font);
    static std::string showAlignment(const TextAlignment &alignment);
};

} // namespace graphicsdb
