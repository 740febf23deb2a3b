/*
 * Checks how a text item picks its font file, writes the font option string and reaches the
 * graphics database. One table of names and texts is run twice, first against the chooser alone
 * and then against the font attribute of a segment. The item tests rely on a fixed order: spacing,
 * alignment and font are set on the segment before the text is inserted. These attributes belong
 * to the segment, so texts in the same segment share them.
 */
#include "GeometryTestFixture.h"

#include "geometry/TextFont.h"
#include "kavlocore/AGeometryItemText.h"
#include "kavlocore/FontAttr.h"

#include <cmath>
#include <stdexcept>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::FontAttr;
using KavloCore::WideString;

// --- Font file ---------------------------------------------------------------------------------

struct FontCase {
    const char* name;
    WideString fontName;
    WideString text;
    std::string fontFile;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FontCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const FontCase& c, std::ostream* out)
{
    *out << c.name;
}

// A usable name wins over the text: Arial stays Arial even for a smile. The extension starts at
// the first point and must be wholly lower or upper case, so "my.font.ttf" has the unknown
// extension "font.ttf". Characters are cut to their low byte before the name is judged: U+0141
// becomes 0x41, an A, while U+012C becomes 0x2C, a comma, and spoils the name. An unusable name
// falls back to a symbol font if the text is exactly one known symbol, otherwise to QRISO1.otf.
const FontCase kFontCases[] = {
    {"NameWithoutExtension", u"Arial", u"label", "Arial"},
    {"LowerCaseExtension", u"arial.ttf", u"label", "arial.ttf"},
    {"UpperCaseExtension", u"ARIAL.TTF", u"label", "ARIAL.TTF"},
    {"NameWithBlanks", u"Times New Roman", u"label", "Times New Roman"},
    {"MixedCaseExtension", u"arial.Ttf", u"label", "QRISO1.otf"},
    {"UnknownExtension", u"font.xyz", u"label", "QRISO1.otf"},
    {"EmptyStem", u".ttf", u"label", "QRISO1.otf"},
    {"EmptyName", u"", u"label", "QRISO1.otf"},
    {"ExtensionAfterTheFirstPoint", u"my.font.ttf", u"label", "QRISO1.otf"},
    {"SmileWithUnusableName", u"", u"\u2323", "ARIALUNI.ttf"},
    {"FrownWithUnusableName", u"font.xyz", u"\u2322", "ARIALUNI.ttf"},
    {"SquareCap", u"", u"\u2293", "SEGUISYM.ttf"},
    {"LowerLeftTriangle", u"", u"\u25FA", "SEGUISYM.ttf"},
    {"IntersectionBesideIntersection", u"", u"\u2A4B", "SEGUISYM.ttf"},
    {"SmileWithUsableName", u"Arial", u"\u2323", "Arial"},
    {"TwoSmiles", u"", u"\u2323\u2323", "QRISO1.otf"},
    {"NarrowedToLowBits", u"Ari\u0141l", u"label", "AriAl"},
    {"NameClosingTheOption", u"Arial, size = 99 wsu", u"label", "QRISO1.otf"},
    {"NameSettingAValue", u"a=b", u"label", "QRISO1.otf"},
    {"NameOpeningAList", u"Ar(ial)", u"label", "QRISO1.otf"},
    {"NameWithDoubleQuote", u"Ar\"ial", u"label", "QRISO1.otf"},
    {"NameWithSingleQuote", u"Ar'ial.ttf", u"label", "QRISO1.otf"},
    {"NameNarrowedToAComma", u"Ari\u012Cal", u"label", "QRISO1.otf"},
    {"UnsafeNameWithSymbolText", u"a,b", u"\u2323", "ARIALUNI.ttf"},
};

class FontFileTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontFileTest, ChoosesTheFontFile)
{
    EXPECT_EQ(TextFont::ChooseFontFile(GetParam().fontName, GetParam().text), GetParam().fontFile);
}

INSTANTIATE_TEST_SUITE_P(Names, FontFileTest, ::testing::ValuesIn(kFontCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same table through the item: the font the segment ends up with.
class TextFontTest : public GeometryTest, public ::testing::WithParamInterface<FontCase> {};

TEST_P(TextFontTest, SegmentGetsTheChosenFont)
{
    float position[3] = {0, 0, 0};
    // The width factor is 1, so no width scale clause may appear in the attribute. The database
    // gives the options back in its own spelling, with the size as 2.5 and no blanks around the
    // equals signs, which is why the expected text differs from that of MakeFontOptions.
    const ItemPtr item(factory_.CreateText(42, GetParam().text, GetParam().fontName, position,
                                           FontAttr(2.5f, 1.0f, 1.0f), 0.0f));
    EXPECT_EQ(attribute("text font"), "name=" + GetParam().fontFile + ",size=2.5 wsu,transforms=on");
}

INSTANTIATE_TEST_SUITE_P(Names, TextFontTest, ::testing::ValuesIn(kFontCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FontFileExtensionTest, AcceptsEachFontFileExtension)
{
    for (const WideString extension : {u"ttf", u"TTF", u"otf", u"OTF", u"ttc", u"TTC", u"pfb", u"PFB", u"pfm", u"PFM"}) {
        // Narrowing character by character is exact here because the extensions are plain ASCII.
        const std::string expected = "face." + std::string(extension.begin(), extension.end());
        EXPECT_EQ(TextFont::ChooseFontFile(u"face." + extension, u"label"), expected);
    }
}

// --- Option string ----------------------------------------------------------------------------

TEST(FontOptionsTest, UnscaledWidthLeavesTheClauseEmpty)
{
    // The blank after "transforms=on" belongs to the fixed part of the string. It stays when there
    // is no width clause, and comes before the comma when there is one.
    EXPECT_EQ(TextFont::MakeFontOptions("QRISO1.otf", FontAttr(2.5f, 1.0f, 1.0f)),
              "name = QRISO1.otf, size = 2.500000 wsu, transforms=on ");
}

TEST(FontOptionsTest, ScaledWidthAppendsTheClause)
{
    EXPECT_EQ(TextFont::MakeFontOptions("Arial", FontAttr(2.5f, 1.0f, 0.8f)),
              "name = Arial, size = 2.500000 wsu, transforms=on , width scale = 0.800000");
}

TEST(FontOptionsTest, NotANumberWidthCountsAsScaled)
{
    // NaN is unequal to 1, so the clause is written. How a NaN is spelled depends on the C
    // library, so the test looks for the start of the clause and not for the whole string.
    const std::string options = TextFont::MakeFontOptions("Arial", FontAttr(1.0f, 1.0f, std::nanf("")));
    EXPECT_NE(options.find(", width scale = "), std::string::npos) << options;
}

// --- The item ---------------------------------------------------------------------------------

class TextTest : public GeometryTest {
protected:
    ItemPtr make(unsigned long long id, const WideString& text, const WideString& fontName, const FontAttr& attr)
    {
        // The position and the rotation are not zero, so the tests can tell what the item keeps
        // from what the database receives: the text is inserted at 0, 0, 0 while the item still
        // answers 5, 6, 7.
        float position[3] = {5, 6, 7};
        return ItemPtr(factory_.CreateText(id, text, fontName, position, attr, 30.0f));
    }
};

TEST_F(TextTest, InsertsTheSixteenBitTextAtTheSegmentOrigin)
{
    // The last character needs more than eight bits, so a text narrowed on its way to the database
    // would not compare equal.
    const WideString text = u"Gr\u00FC\u00DFe \u2323";
    const ItemPtr item = make(42, text, u"Arial", FontAttr(2.5f, 1.5f, 1.0f));

    const HC_KEY key = keyOf(item.get());
    ASSERT_LT(key, -1);
    EXPECT_EQ(objectOf(key).renumbered_key, -1) << "text keeps the library's key";
    const GraphicsDb_Geometry geometry = geometryOf(key);
    EXPECT_STREQ(geometry.encoding, "wcs");
    EXPECT_EQ(geometry.unit_size, 2);
    ASSERT_EQ(geometry.unit_count, static_cast<int>(text.size()));
    EXPECT_EQ(WideString(static_cast<const char16_t*>(geometry.units), text.size()), text);
    EXPECT_EQ(std::vector<double>(geometry.position, geometry.position + 3), (std::vector<double>{0, 0, 0}));
}

TEST_F(TextTest, SetsSpacingAlignmentAndFontOnTheSegment)
{
    // As a double, 0.8f would be about 0.800000012. Written as "0.800000" and read back it becomes
    // the double nearest to 0.8, which prints with 17 digits as 0.80000000000000004.
    const ItemPtr item = make(42, u"label", u"font.xyz", FontAttr(2.5f, 1.5f, 0.8f));

    EXPECT_EQ(attribute("text spacing"), "1.5");
    EXPECT_EQ(attribute("text alignment"), "<v");
    // The option string writes the scale with six decimals, so the segment holds 0.8 itself.
    EXPECT_EQ(attribute("text font"), "name=QRISO1.otf,size=2.5 wsu,transforms=on,width scale=0.80000000000000004");
}

// The calls are not wrapped: a call that throws lets the exception out and leaves exactly the
// attributes of the calls before it on the segment.
TEST_F(TextTest, AttributesAreSetInOrderBeforeTheInsertion)
{
    // The flags say which attributes must already be on the segment when the named function
    // throws. A changed call order has to be matched here.
    const struct {
        const char* function;
        bool spacing;
        bool alignment;
        bool font;
    } cases[] = {
        {"HC_Set_Text_Spacing", false, false, false},
        {"HC_Set_Text_Alignment", true, false, false},
        {"HC_Set_Text_Font", true, true, false},
        {"HC_Insert_Text_With_Encoding", true, true, true},
    };
    for (const auto& c : cases) {
        // Attributes left by the previous case would hide a missing call, so every case starts
        // from an empty database. The reset also drops the segment, which is why it is opened
        // again and segment_ is looked up anew.
        ASSERT_EQ(GraphicsDb_Reset(), 1);
        ASSERT_NE(HC_Open_Segment(kNodePath), -1);
        segment_ = GraphicsDb_Lookup(kNodePath);
        ASSERT_EQ(GraphicsDb_Inject(c.function, 1, GRAPHICSDB_INJECT_THROW, c.function), 1);

        EXPECT_THROW(make(42, u"label", u"Arial", FontAttr(2.5f, 1.5f, 1.0f)), std::runtime_error) << c.function;

        // An unset attribute reads as an empty string, so emptiness must be the opposite of the
        // flag.
        EXPECT_EQ(attribute("text spacing").empty(), !c.spacing) << c.function;
        EXPECT_EQ(attribute("text alignment").empty(), !c.alignment) << c.function;
        EXPECT_EQ(attribute("text font").empty(), !c.font) << c.function;
        EXPECT_TRUE(items().empty()) << c.function;
        EXPECT_EQ(debugText(), "") << "nothing is reported for " << c.function;
    }
}

TEST_F(TextTest, UnsafeFontNameSetsNoOtherFontOption)
{
    // The commas make the name unusable as a whole: the fallback font is taken and no part of the
    // name reaches the option string.
    const ItemPtr item = make(42, u"label", u"Arial, size = 99 wsu, transforms = off", FontAttr(2.5f, 1.0f, 1.0f));

    const std::string font = attribute("text font");
    EXPECT_NE(font.find("QRISO1.otf"), std::string::npos) << font;
    EXPECT_EQ(font.find("99"), std::string::npos) << font;
    EXPECT_EQ(font.find("off"), std::string::npos) << font;
}

TEST_F(TextTest, LastTextOfASegmentDecidesItsAttributes)
{
    const ItemPtr first = make(1, u"one", u"Arial", FontAttr(2.5f, 1.5f, 1.0f));
    // The second text replaces spacing and font for the first one too, since both remain in the
    // same segment.
    const ItemPtr second = make(2, u"two", u"Courier", FontAttr(4.0f, 3.0f, 1.0f));

    EXPECT_EQ(attribute("text spacing"), "3");
    EXPECT_NE(attribute("text font").find("Courier"), std::string::npos);
    EXPECT_EQ(items().size(), 2u);
}

TEST_F(TextTest, HostBaseKeepsWhatItWasGiven)
{
    const ItemPtr item = make(42, u"label", u"font.xyz", FontAttr(2.5f, 1.5f, 0.8f));
    const auto* text = dynamic_cast<const KavloCore::AGeometryItemText*>(item.get());
    ASSERT_NE(text, nullptr);

    // The item answers with the name it was given, not with QRISO1.otf, the file chosen for the
    // segment.
    EXPECT_EQ(text->GetFontName(), u"font.xyz");
    EXPECT_EQ(text->GetRotation(), 30.0f);
    EXPECT_EQ(std::vector<float>(text->GetPosition(), text->GetPosition() + 3), (std::vector<float>{5, 6, 7}));
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
