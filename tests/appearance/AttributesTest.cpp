/*
 * Checks what the adapter does to the open node's graphics segment when an attribute is set, and
 * when attributes or geometry are taken over from another node. The tests start from the fixture's
 * running construction with node 5 open, make the call, then read the segment's local attributes
 * back. The journal, switched on around the call under test, shows which graphics calls were made
 * and in what order; an unchanged change counter shows that there were none. TearDown switches the
 * journal off and ends the construction before the base fixture is torn down.
 */
#include "geometry/GeometryItemHoops.h"
#include "graphicsdb/testing/inspect.h"
#include "kavlocore/AGeometryItem.h"
#include "kavlocore/AGeometryItemFactory.h"
#include "kavlocore/AGeometryItemTriangleSet.h"
#include "kavlocore/AttributeColor.h"
#include "kavlocore/AttributeLineStyle.h"
#include "kavlocore/AttributeTransform.h"
#include "kavlocore/AttributeVisibility.h"
#include "kavlocore/GeoNode.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/RenderingOptions.h"
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"
#include "support/MarkingScene.h"

#include <clocale>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::RGBAColor;

// Relative to the picture: node 5 below top node 1, as SetUp builds it.
const char* const kNodeSegment = "1/5";
const char* const kHiddenStyle = "/style library/qlbr/hiddenstyle";

// The argument texts of the journal's calls of one function, in call order.
std::vector<std::string> CallArguments(const std::string& function)
{
    std::vector<std::string> arguments;
    const std::string prefix = function + "(";
    for (const std::string& entry : JournalEntries(prefix)) {
        // "HC_Name(arguments)", then " -> result" for a function with one.
        const std::string rest = entry.substr(prefix.size());
        // Looking for the parenthesis together with the arrow skips those inside the arguments, as
        // in "faces = (transmission = (...))". A call without a result has no arrow, so its last
        // parenthesis ends the arguments.
        const std::size_t result = rest.find(") -> ");
        arguments.push_back(rest.substr(0, result != std::string::npos ? result : rest.rfind(')')));
    }
    return arguments;
}

// A build is running with node 5 open below node 1: its segment is the open one.
class AttributesTest : public AdapterFixture {
protected:
    void SetUp() override
    {
        AdapterFixture::SetUp();
        OpenRootOnTopNode();
        // The view's hook must be set before this call, because starting the build is what makes
        // the view open node 1, and node 5 is created below it.
        Adapter().StartConstruction(nullptr);
        ASSERT_TRUE(Adapter().CreateNode(5, u"node"));
        segment_ = NodeSegment(kNodeSegment);
        // -1 means that no segment was found. A fatal failure in SetUp keeps GoogleTest from
        // running the test body, so no test reads attributes through a bad key.
        ASSERT_NE(segment_, -1);
    }

    void TearDown() override
    {
        // Some tests leave the journal on. It goes off first, so that ending the construction is
        // not recorded.
        GraphicsDb_Journal_Enable(0);
        Adapter().EndConstruction();
        AdapterFixture::TearDown();
    }

    std::string Local(const std::string& name) const { return LocalAttribute(segment_, name); }
    // Needs an open node: the pointer is null once nodes 5 and 1 are closed.
    KavloCore::GeoNode& OpenNode() { return *Adapter().GetCurrentOpenNode(); }

    HC_KEY segment_ = -1;
};

// One colour and what it must leave on the segment. An empty text means that nothing is set
// locally; transmissionTexts lists the arguments of the expected HC_Set_Color calls in call order.
// The name becomes part of the test's name, so it must be unique and without spaces.
struct ColorCase {
    const char* name;
    RGBAColor color;
    bool priority;
    const char* faces;
    const char* lines;
    const char* markers;
    std::vector<std::string> transmissionTexts;
};

// Each channel is divided by 255: 255, 204 and 0 give 1, 0.8 and 0.
const char* const kOpaqueFaces = "(r=1 g=0.8 b=0)";
const char* const kEdgeBlue = "(r=0 g=0 b=1)";

// Transmission is 1 - alpha / 255, so alpha 128 gives 0.498039 and alpha 0 gives 1. Faces get it
// whenever alpha is below 255, lines just at alpha 0, and markers in none of these cases. NoColor
// sets no diffuse part, so with alpha 255 nothing is left to set.
const ColorCase kColorCases[] = {
    {"Opaque", RGBAColor(255, 204, 0, 255), false, kOpaqueFaces, kOpaqueFaces, kOpaqueFaces, {}},
    {"Alpha128", RGBAColor(255, 204, 0, 128), false,
     "(diffuse=(r=1 g=0.8 b=0),transmission=(r=0.498039 g=0.498039 b=0.498039))", kOpaqueFaces, kOpaqueFaces,
     {"\"faces = (transmission = (r=0.498039 g=0.498039 b=0.498039))\""}},
    {"Alpha0", RGBAColor(255, 204, 0, 0), false, "(diffuse=(r=1 g=0.8 b=0),transmission=(r=1 g=1 b=1))",
     "(diffuse=(r=1 g=0.8 b=0),transmission=(r=1 g=1 b=1))", kOpaqueFaces,
     {"\"faces = (transmission = (r=1.000000 g=1.000000 b=1.000000))\"",
      "\"lines = (transmission = (r=1.000000 g=1.000000 b=1.000000))\""}},
    {"NotTrueColorOpaque", RGBAColor::NoColor(255), false, "", "", "", {}},
    {"NotTrueColorAlpha128", RGBAColor::NoColor(128), false, "(transmission=(r=0.498039 g=0.498039 b=0.498039))",
     "", "", {"\"faces = (transmission = (r=0.498039 g=0.498039 b=0.498039))\""}},
    {"Priority", RGBAColor(255, 204, 0, 255), true, kOpaqueFaces, kEdgeBlue, kEdgeBlue, {}},
};

class ColorAttributeTest : public AttributesTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorAttributeTest, SetsColourAndTransparencyOfTheOpenSegment)
{
    const ColorCase& c = GetParam();
    // Blue differs from the attribute's own colour, so the Priority case can tell which of the two
    // reached the lines and markers.
    Adapter().GetDisplayOptions()->SetDefaultEdgeColor(RGBAColor(0, 0, 255, 255));
    // Read after the edge colour is set, so that the difference measures SetAttribute alone.
    const long long before = ChangeCounter();
    GraphicsDb_Journal_Enable(1);
    // The open node keeps the attribute, so the test does not delete it.
    Adapter().SetAttribute(new KavloCore::AttributeColor(c.color, c.priority));
    GraphicsDb_Journal_Enable(0);

    EXPECT_EQ(Local("color faces"), c.faces);
    EXPECT_EQ(Local("color lines"), c.lines);
    EXPECT_EQ(Local("color markers"), c.markers);
    // Text has no column of its own: it gets the same colour as the markers in each case.
    EXPECT_EQ(Local("color text"), c.markers);
    EXPECT_EQ(CallArguments("HC_Set_Color"), c.transmissionTexts);
    // The node keeps the attribute even where the segment gets nothing from it.
    EXPECT_NE(OpenNode().GetAttribute(KavloCore::AttributeTypeColor), nullptr);
    // True for NotTrueColorOpaque alone: neither a colour nor a transparency to set, so the
    // graphics library must not be called.
    if (std::string(c.faces).empty()) {
        EXPECT_EQ(ChangeCounter(), before) << "no graphics call";
        EXPECT_EQ(GraphicsDb_Journal_Size(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Colors, ColorAttributeTest, ::testing::ValuesIn(kColorCases),
                         [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

TEST_F(AttributesTest, ColourValuesAreComputedInSinglePrecision)
{
    GraphicsDb_Journal_Enable(1);
    Adapter().SetAttribute(new KavloCore::AttributeColor(RGBAColor(255, 204, 0, 255)));
    // 204 / 255 as a float, widened to double, prints as 0.80000001192092896; a division in double
    // would give 0.8 to that precision.
    EXPECT_EQ(CallArguments("HC_Set_Color_By_Value"),
              (std::vector<std::string>{"\"geometry\", \"RGB\", 1, 0.80000001192092896, 0"}));
}

// The transmission text is the graphics library's own syntax: its decimal point stays a point
// whatever numeric locale the host process runs in.
TEST_F(AttributesTest, TransmissionTextKeepsItsDecimalPointInAnyLocale)
{
    // A null locale just asks for the current one. The name is copied, because a later setlocale
    // call may overwrite the returned buffer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool commaLocale = false;
    // Locale names are spelled differently from system to system; the first one installed is used.
    // A failed setlocale changes nothing, so the skip below needs no restoring.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            commaLocale = true;
            break;
        }
    }
    if (!commaLocale) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    GraphicsDb_Journal_Enable(1);
    // Alpha 0 makes both a faces and a lines text, so both are formatted under the comma locale.
    Adapter().SetAttribute(new KavloCore::AttributeColor(RGBAColor(255, 204, 0, 0)));
    GraphicsDb_Journal_Enable(0);
    const std::vector<std::string> texts = CallArguments("HC_Set_Color");
    // The numeric locale belongs to the whole process, so it is put back for the tests that
    // follow. The texts were already copied.
    std::setlocale(LC_NUMERIC, previous.c_str());

    EXPECT_EQ(texts, (std::vector<std::string>{"\"faces = (transmission = (r=1.000000 g=1.000000 b=1.000000))\"",
                                               "\"lines = (transmission = (r=1.000000 g=1.000000 b=1.000000))\""}));
}

TEST_F(AttributesTest, PriorityColourLocksColourThenGivesOutlinesTheDefaultEdgeColour)
{
    Adapter().GetDisplayOptions()->SetDefaultEdgeColor(RGBAColor(0, 0, 255, 255));
    GraphicsDb_Journal_Enable(1);
    Adapter().SetAttribute(new KavloCore::AttributeColor(RGBAColor(255, 204, 0, 255), true));
    GraphicsDb_Journal_Enable(0);

    std::vector<std::string> calls;
    for (const std::string& entry : JournalEntries("HC_")) {
        // Cuts the entry before its colour values, so just the function and the geometry type are
        // compared. An entry without "RGB" is kept whole, since find then gives npos.
        calls.push_back(entry.substr(0, entry.find(", \"RGB\"")));
    }
    // The geometry colour has to come first: it covers lines, markers and text too, and the last
    // three calls replace it there with the edge colour. In the reverse order the attribute's
    // colour would win everywhere.
    EXPECT_EQ(calls, (std::vector<std::string>{"HC_Set_Color_By_Value(\"geometry\"",
                                               "HC_Set_Rendering_Options(\"attribute lock = color\")",
                                               "HC_Set_Rendering_Options(\"ignore subsegment locks = color\")",
                                               "HC_Set_Color_By_Value(\"lines\"", "HC_Set_Color_By_Value(\"markers\"",
                                               "HC_Set_Color_By_Value(\"text\""}));
    EXPECT_NE(Local("locks"), "");
    EXPECT_NE(Local("ignore locks"), "");
}

// A style, the pattern it must select and whether it is refused. With unhandled set, the pattern
// is empty because none is set.
struct LineStyleCase {
    const char* name;
    const char* style;
    const char* pattern;
    bool unhandled;
};

// The style is searched for known parts, and case counts: "a - -b" contains "- -" and "centerline"
// contains "center". The spaced ". . ." is the pattern chosen for "...", but is not accepted as a
// style itself. An empty style is no error: it sets no pattern, and the weight is still applied.
const LineStyleCase kLineStyleCases[] = {
    {"ThreeDashes", "---", "----", false},
    {"FourDashes", "----", "----", false},
    {"SpacedDashesAnywhere", "a - -b", "- -", false},
    {"Dashed", "dashed", "- -", false},
    {"ThreeDots", "...", ". . .", false},
    {"DashDot", "-.-.", "-.-.", false},
    {"ShortDashDot", "-.", "-.-.", false},
    {"CenterStartsALongerWord", "centerline", "center", false},
    {"Empty", "", "", false},
    {"PatternNameItself", ". . .", "", true},
    {"Solid", "solid", "", true},
    {"OtherCase", "DASHED", "", true},
};

class LineStyleAttributeTest : public AttributesTest, public ::testing::WithParamInterface<LineStyleCase> {};

TEST_P(LineStyleAttributeTest, ChoosesThePatternBySubstring)
{
    const LineStyleCase& c = GetParam();
    auto* attribute = new KavloCore::AttributeLineStyle(c.style, 2.0f);
    if (c.unhandled) {
        try {
            Adapter().SetAttribute(attribute);
            // FAIL returns from the test, so the checks below run just after the expected
            // exception. An exception of another type is not caught here and fails the test as
            // well.
            FAIL() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Unhandled line style");
        }
        EXPECT_EQ(Local("line weight"), "") << "nothing is set after an unhandled style";
    } else {
        Adapter().SetAttribute(attribute);
        EXPECT_EQ(Local("line weight"), "2");
    }
    EXPECT_EQ(Local("line pattern"), c.pattern);
    // Holds after the exception too: the node took the attribute before the style was refused, so
    // deleting it here would leave the node with a dangling pointer.
    EXPECT_EQ(OpenNode().GetAttribute(KavloCore::AttributeTypeLineStyle), attribute) << "the node keeps it";
}

INSTANTIATE_TEST_SUITE_P(Styles, LineStyleAttributeTest, ::testing::ValuesIn(kLineStyleCases),
                         [](const ::testing::TestParamInfo<LineStyleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(AttributesTest, NegativeWeightSetsNoWeightAndZeroIsAWeight)
{
    // The steps build on one another: no weight is set until the last one, so each empty reading
    // shows that the value before it was skipped. With 0 first, the later checks would read "0".
    Adapter().SetAttribute(new KavloCore::AttributeLineStyle("", -1.0f));
    EXPECT_EQ(Local("line weight"), "");
    Adapter().SetAttribute(new KavloCore::AttributeLineStyle("", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(Local("line weight"), "") << "a NaN is no weight";
    Adapter().SetAttribute(new KavloCore::AttributeLineStyle("", 0.0f));
    EXPECT_EQ(Local("line weight"), "0");
    EXPECT_EQ(Local("line pattern"), "");
}

TEST_F(AttributesTest, TransformReplacesTheMatrixUnlessFlagged)
{
    // The translation (1.5, -2, 3) stands in elements 12 to 14, the last row of a matrix that
    // multiplies row vectors.
    const double translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.5, -2, 3, 1};
    Adapter().SetAttribute(new KavloCore::AttributeTransform(translation, true));
    EXPECT_EQ(Local("modelling matrix"), "") << "a flagged matrix is already in the geometry";

    Adapter().SetAttribute(new KavloCore::AttributeTransform(translation, false));
    HC_KEY path[16] = {};
    const int length = GraphicsDb_Drawn_Path((std::string(kPicturePath) + "/" + kNodeSegment).c_str(), path, 16);
    ASSERT_GT(length, 0);
    double net[16] = {};
    ASSERT_EQ(GraphicsDb_Inspect_Net_Matrix(length, path, net), 1);
    // Compares all 16 elements exactly, which works because the input values have exact float
    // representations.
    EXPECT_EQ(std::vector<double>(net, net + 16), std::vector<double>(translation, translation + 16));
}

TEST_F(AttributesTest, VisibilityHidesAndShowsTheOpenSegment)
{
    Adapter().SetAttribute(new KavloCore::AttributeVisibility(false));
    // Hiding refers the segment to the shared hidden style and does not change its own visibility
    // settings, so showing it again just has to take that reference away.
    EXPECT_EQ(Local("styles"), kHiddenStyle);
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), 5) << "the open segment stays open";

    Adapter().SetAttribute(new KavloCore::AttributeVisibility(true));
    EXPECT_EQ(Local("styles"), "");
}

TEST_F(AttributesTest, NullAttributeOrNoOpenNodeDoesNothing)
{
    const long long before = ChangeCounter();
    Adapter().SetAttribute(nullptr);
    EXPECT_EQ(ChangeCounter(), before);
    // Two closes, for node 5 and then for node 1 above it.
    Adapter().CloseNode();
    Adapter().CloseNode();
    ASSERT_EQ(Adapter().GetCurrentOpenNode(), nullptr);
    auto* attribute = new KavloCore::AttributeColor(RGBAColor(255, 0, 0, 255));
    Adapter().SetAttribute(attribute);
    delete attribute;  // not taken: nothing was open to keep it
    // The counter was read before the two closes, so this also shows that closing the nodes
    // changed nothing in the database.
    EXPECT_EQ(ChangeCounter(), before);
}

TEST_F(AttributesTest, CopyNodeAttributesAppliesTheColourOnly)
{
    // This node stands outside the adapter's tree, so its attributes can reach the open segment
    // through the copy alone.
    KavloCore::GeoNode source(99);
    source.SetAttribute(new KavloCore::AttributeColor(RGBAColor(255, 0, 0, 255)));
    source.SetAttribute(new KavloCore::AttributeVisibility(false));
    source.SetAttribute(new KavloCore::AttributeLineStyle("dashed", 3.0f));

    Adapter().CopyNodeAttributesFrom(source);

    EXPECT_EQ(Local("color faces"), "(r=1 g=0 b=0)");
    EXPECT_EQ(Local("styles"), "") << "visibility is not applied";
    EXPECT_EQ(Local("line pattern"), "");
    EXPECT_EQ(Local("line weight"), "");
    // The host's copy puts all three on the open node.
    EXPECT_NE(OpenNode().GetAttribute(KavloCore::AttributeTypeVisibility), nullptr);
    // Kept on the node although the segment shows neither the dashed pattern nor the weight of 3:
    // node and segment differ on purpose after a copy.
    EXPECT_NE(OpenNode().GetAttribute(KavloCore::AttributeTypeLineStyle), nullptr);
}

TEST_F(AttributesTest, TransferMovesOwnedShellsAndAppliesEachItemsColour)
{
    std::vector<float> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    std::vector<int> triangles = {0, 1, 2};
    // The corners are listed around the unit square: (0,0), (1,0), (1,1), (0,1). In the order 0,
    // 1, 2, 3 the outline would cross itself.
    std::vector<int> quad = {0, 1, 3, 2};
    KavloCore::AGeometryItemFactory* factory = Adapter().GetGeometryItemFactory();
    ASSERT_NE(factory, nullptr);
    KavloCore::AGeometryItem* triangleSet =
        factory->CreateTriangleSet(71, positions.data(), nullptr, triangles.data(), 12, 0, 3, 1);
    KavloCore::AGeometryItem* quadSet = factory->CreateQuadSet(72, positions.data(), quad.data(), 12, 4, nullptr, 0);
    ASSERT_NE(triangleSet, nullptr);
    ASSERT_NE(quadSet, nullptr);
    // Two different colours, one of them with alpha 128, so that the result shows which item was
    // applied last.
    triangleSet->SetColor(RGBAColor(255, 0, 0, 255));
    quadSet->SetColor(RGBAColor(0, 0, 255, 128));
    Adapter().AddGeometryItem(triangleSet);
    Adapter().AddGeometryItem(quadSet);
    const HC_KEY shell = dynamic_cast<GeometryItemHoops*>(triangleSet)->GetKey();
    // The quad set's shell is found through its id 72 in the segment, whereas the triangle set
    // hands out its key itself.
    const HC_KEY quadShell = ResolveIn(segment_, 72);
    ASSERT_NE(quadShell, -1);
    // Fetched before the close, since afterwards node 5 is no longer the current one. The transfer
    // below reads from it while node 6 is open.
    KavloCore::GeoNode* source = Adapter().GetCurrentOpenNode();
    Adapter().CloseNode();

    ASSERT_TRUE(Adapter().CreateNode(6, u"target"));
    const HC_KEY target = NodeSegment("1/6");
    GraphicsDb_Journal_Enable(1);
    Adapter().TransferNodeGeometryFrom(*source);
    GraphicsDb_Journal_Enable(0);

    EXPECT_EQ(OwnerOf(shell), target) << "the triangle set's shell moves";
    EXPECT_EQ(OwnerOf(quadShell), segment_) << "the quad set's shell stays";
    // One call per item, in the order the items were added: red, then blue. The quad set's colour
    // is applied although its shell stays behind.
    EXPECT_EQ(CallArguments("HC_Set_Color_By_Value"),
              (std::vector<std::string>{"\"geometry\", \"RGB\", 1, 0, 0", "\"geometry\", \"RGB\", 0, 0, 1"}));
    // The last item's colour and transparency remain; no lines transmission, whatever the alpha.
    EXPECT_EQ(LocalAttribute(target, "color faces"),
              "(diffuse=(r=0 g=0 b=1),transmission=(r=0.498039 g=0.498039 b=0.498039))");
    EXPECT_EQ(LocalAttribute(target, "color lines"), "(r=0 g=0 b=1)");
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
