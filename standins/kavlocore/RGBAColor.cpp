/*
 * Stores a colour as four unsigned short channels, with 0 to 255 as the true-colour range; a red,
 * green or blue above 255 makes it a no-colour value that still has an alpha. The integer and hex
 * forms both branch on IsTrueColor and clamp alpha to 255, whereas comparison uses the raw
 * channels, so two unequal colours can share one text.
 */
#include "kavlocore/RGBAColor.h"

#include <algorithm>

namespace KavloCore {

namespace {

const unsigned short kChannelMax = 255;
const unsigned short kNoColorChannel = 0xFFFF;
const unsigned int kTrueColorTag = 0x40000000u;
const unsigned int kNoColorTag = 0x20000000u;
const char16_t kNoColorPrefix[] = u"none";
const char16_t kHexDigits[] = u"0123456789abcdef";

unsigned int clampedChannel(unsigned short value)
{
    return std::min(value, kChannelMax);
}

void appendHexByte(WideString& out, unsigned int value)
{
    out += kHexDigits[(value >> 4) & 0xFu];
    out += kHexDigits[value & 0xFu];
}

} // namespace

RGBAColor::RGBAColor()
    : red(0), green(0), blue(0), alpha(kChannelMax)
{
}

RGBAColor::RGBAColor(unsigned short r, unsigned short g, unsigned short b, unsigned short a)
    : red(r), green(g), blue(b), alpha(a)
{
}

RGBAColor RGBAColor::NoColor(unsigned short alpha)
{
    return RGBAColor(kNoColorChannel, kNoColorChannel, kNoColorChannel, alpha);
}

bool RGBAColor::IsTrueColor() const
{
    return red <= kChannelMax && green <= kChannelMax && blue <= kChannelMax;
}

bool RGBAColor::IsOpaque() const
{
    return alpha >= kChannelMax;
}

int RGBAColor::ToPositiveInt() const
{
    // The tag bits keep every result in 2^29..2^31-1: positive, and never an entity type or a
    // small node id.
    const unsigned int a = clampedChannel(alpha);
    if (!IsTrueColor()) {
        return static_cast<int>(kNoColorTag | a);
    }
    // Alpha gives up its two low bits to fit below the tag: (255, 0, 0, 255) becomes 0x7FFF0000,
    // and alphas 252 to 255 give the same number.
    const unsigned int value = kTrueColorTag | ((a >> 2) << 24) | (static_cast<unsigned int>(red) << 16)
                               | (static_cast<unsigned int>(green) << 8) | static_cast<unsigned int>(blue);
    return static_cast<int>(value);
}

// Replaces what out held: (255, 0, 0, 255) gives "ff0000ff" and NoColor(128) gives "none80".
void RGBAColor::ToHexString(WideString& out) const
{
    out.clear();
    if (IsTrueColor()) {
        appendHexByte(out, red);
        appendHexByte(out, green);
        appendHexByte(out, blue);
    } else {
        out += kNoColorPrefix;
    }
    appendHexByte(out, clampedChannel(alpha));
}

bool RGBAColor::operator==(const RGBAColor& other) const
{
    return red == other.red && green == other.green && blue == other.blue && alpha == other.alpha;
}

bool RGBAColor::operator!=(const RGBAColor& other) const
{
    return !(*this == other);
}

} // namespace KavloCore
