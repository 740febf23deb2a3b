/*
 * Checks the colour value type: how its constructors fill the channels, what equality covers, and
 * how a colour is encoded as an int and as hex text. Channels are kept exactly as given, even
 * above 255; the range matters to the colour queries and the encodings instead. The int encoding
 * is first pinned by exact values and then swept over thousands of colours for collisions. The
 * tests share no state, and the table-driven ones name the failing row through SCOPED_TRACE.
 */
#include "kavlocore/RGBAColor.h"

#include <gtest/gtest.h>

#include <set>

namespace KavloCore {
namespace {

TEST(RGBAColor, ConstructorsStoreChannels)
{
    const RGBAColor black;
    EXPECT_EQ(black, RGBAColor(0, 0, 0, 255));
    // The three-channel constructor sets alpha to 255 and does not clamp, so 300 is stored as 300.
    const RGBAColor unclamped(300, 2, 3);
    EXPECT_EQ(unclamped.red, 300);
    EXPECT_EQ(unclamped.alpha, 255);
    const RGBAColor none = RGBAColor::NoColor(128);
    // The marker 0xFFFF lies outside 0 to 255, which is what makes such a colour non-true later
    // on.
    EXPECT_EQ(none, RGBAColor(0xFFFF, 0xFFFF, 0xFFFF, 128));
    EXPECT_EQ(RGBAColor::NoColor().alpha, 255);
}

TEST(RGBAColor, EqualityComparesAllFourChannels)
{
    const RGBAColor base(1, 2, 3, 4);
    EXPECT_EQ(base, RGBAColor(1, 2, 3, 4));
    // Each row changes a single channel, so a comparison that skipped a channel would fail on
    // exactly that row.
    for (const RGBAColor& other : {RGBAColor(9, 2, 3, 4), RGBAColor(1, 9, 3, 4), RGBAColor(1, 2, 9, 4),
                                   RGBAColor(1, 2, 3, 9)}) {
        EXPECT_NE(base, other);
        EXPECT_FALSE(base == other);
    }
}

TEST(RGBAColor, TrueColorAndOpacity)
{
    // One colour channel at 256 is enough to lose true colour, whatever the alpha. Opaque needs
    // alpha of at least 255, so 254 fails and 300 passes.
    const struct {
        const char* name;
        RGBAColor color;
        bool trueColor;
        bool opaque;
    } cases[] = {
        {"opaque black", RGBAColor(0, 0, 0, 255), true, true},
        {"transparent white", RGBAColor(255, 255, 255, 0), true, false},
        {"alpha 254", RGBAColor(10, 20, 30, 254), true, false},
        {"alpha above scale", RGBAColor(10, 20, 30, 300), true, true},
        {"red above scale", RGBAColor(256, 0, 0, 255), false, true},
        {"blue above scale", RGBAColor(0, 0, 256, 255), false, true},
        {"no colour", RGBAColor::NoColor(128), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color.IsTrueColor(), c.trueColor);
        EXPECT_EQ(c.color.IsOpaque(), c.opaque);
    }
}

TEST(RGBAColor, EncodingsOfKnownColours)
{
    const struct {
        const char* name;
        RGBAColor color;
        // A true colour sets bit 30, puts the top six bits of alpha just below it and the three
        // channels in the low 24 bits: (255, 204, 0, 255) gives 0x7FFFCC00 = 2147470336. Otherwise
        // bit 29 is set and alpha fills the low byte: 128 gives 0x20000080 = 536871040.
        int positive;
        WideString hex;
    } cases[] = {
        {"highlight", RGBAColor(255, 204, 0, 255), 2147470336, u"ffcc00ff"},
        {"opaque black", RGBAColor(0, 0, 0, 255), 2130706432, u"000000ff"},
        {"no colour, alpha 128", RGBAColor::NoColor(128), 536871040, u"none80"},
        {"transparent black", RGBAColor(0, 0, 0, 0), 0x40000000, u"00000000"},
        {"no colour, alpha 0", RGBAColor::NoColor(0), 0x20000000, u"none00"},
        {"alpha above scale counts as 255", RGBAColor(1, 2, 3, 1000), 0x7F010203, u"010203ff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color.ToPositiveInt(), c.positive);
        // Starts with text in it so that a ToHexString that appended instead of replacing would
        // fail.
        WideString hex = u"previous content";
        c.color.ToHexString(hex);
        EXPECT_EQ(hex, c.hex);
    }
}

TEST(RGBAColor, ToPositiveIntIsPositiveAndDistinctForDistinctColours)
{
    // Alphas that differ in more than the two low bits, so that distinct colours must not collide.
    const unsigned short channels[] = {0, 1, 2, 127, 128, 200, 254, 255};
    // With the two low bits dropped these become 0, 1, 16, 32 and 63, still five different values.
    const unsigned short alphas[] = {0, 4, 64, 128, 252};
    std::set<int> seen;
    int count = 0;
    for (unsigned short r : channels) {
        for (unsigned short g : channels) {
            for (unsigned short b : channels) {
                for (unsigned short a : alphas) {
                    const int value = RGBAColor(r, g, b, a).ToPositiveInt();
                    EXPECT_GT(value, 0);
                    seen.insert(value);
                    ++count;
                }
            }
        }
    }
    for (int a = 0; a <= 255; ++a) {
        const int value = RGBAColor::NoColor(static_cast<unsigned short>(a)).ToPositiveInt();
        EXPECT_GT(value, 0);
        seen.insert(value);
        ++count;
    }
    // 8 * 8 * 8 * 5 true colours plus 256 non-true ones make 2816 values. The non-true ones may
    // use every alpha because that form keeps all eight bits.
    EXPECT_EQ(static_cast<int>(seen.size()), count);
    EXPECT_EQ(seen.count(0), 0u);
    EXPECT_EQ(seen.count(-1), 0u);
    // Never an entity-type code or a small id.
    EXPECT_GE(*seen.begin(), 1 << 29);
}

TEST(RGBAColor, SameColourSameValue)
{
    EXPECT_EQ(RGBAColor(12, 34, 56, 78).ToPositiveInt(), RGBAColor(12, 34, 56, 78).ToPositiveInt());
    // Every non-true colour with one alpha shares a value: the colour channels carry nothing.
    EXPECT_EQ(RGBAColor(300, 0, 0, 9).ToPositiveInt(), RGBAColor::NoColor(9).ToPositiveInt());
}

} // namespace
} // namespace KavloCore
