#pragma once

#include "core/Geometry.h"

#include <array>
#include <string>
#include <vector>

namespace graphicsdb {

enum class TextEncoding : unsigned char { Wcs, Utf16, Utf8, IsoLatinOne };

const char *encodingText(TextEncoding encoding);
// Bytes per code unit: 2 for "wcs" and "utf16", 1 otherwise.
int unitSize(TextEncoding encoding);

// An anchored string of code units, stored unchanged with a terminating zero unit.
class Text : public Geometry {
public:
    Text(HC_KEY native, const std::array<double, 3> &anchor, TextEncoding encoding, std::vector<unsigned char> units)
        : Geometry(Kind::Text, native), anchor_(anchor), units_(std::move(units)), encoding_(encoding)
    {
    }
    const std::array<double, 3> &anchor() const { return anchor_; }
    TextEncoding encoding() const { return encoding_; }
    // Raw bytes of the units, terminator included.
    const std::vector<unsigned char> &units() const { return units_; }
    int unitCount() const { return static_cast<int>(units_.size()) / unitSize(encoding_) - 1; }

private:
    std::array<double, 3> anchor_;
    std::vector<unsigned char> units_;
    TextEncoding encoding_;
};

} // namespace graphicsdb
