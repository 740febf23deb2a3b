/*
 * Checks how filter flags end up as settings on shared style segments. Tests change flags one by
 * one or through rendering options, then read the result two ways: the local attributes of a
 * segment show the final state, and the journal, switched on just around the call, shows the calls
 * and their order. Flags 0 to 4 are vertices, edges, faces, clouds and PMI, and the first three
 * write to one style. The last tests map entity types to style names and apply them to an open
 * node.
 */
#include "FilterFixture.h"

#include "filters/FilterManagerHoops.h"
#include "filters/FilterStyleNames.h"
#include "graphicsdb/testing/inspect.h"
#include "kavlocore/AttributeFilter.h"
#include "kavlocore/GeoNode.h"
#include "kavlocore/RenderingOptions.h"
#include "support/GraphicsTree.h"
#include "support/MarkingScene.h"

#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

const char* const kStyleNames[] = {"filter2710", "filter2714", "filter2715", "filter2716",
                                   "filter2719", "filter4e20", "filter8",    "filter9"};
const char* const kPmiStyle = "filter2715";
const char* const kTopologyStyle = "filter2710";

// The journal's HC_Set_Visibility texts, in call order.
std::vector<std::string> VisibilityCalls()
{
    std::vector<std::string> texts;
    const std::string prefix = "HC_Set_Visibility(\"";
    for (const std::string& entry : JournalEntries(prefix)) {
        // Keeps what stands between the quotes: HC_Set_Visibility("lights = on") has a prefix of
        // 19 characters and its closing quote at 30, which leaves the 11 characters of the text.
        texts.push_back(entry.substr(prefix.size(), entry.find("\")", prefix.size()) - prefix.size()));
    }
    return texts;
}

// Options with every display switch given, the rest left at their defaults.
struct Switches {
    // Tests fill this struct by position, so the field order is part of each call: {true, false,
    // true, false, false, false} shows vertices and faces.
    bool vertices;
    bool edges;
    bool faces;
    bool clouds;
    bool pmi;
    bool tessellation;
};

KavloCore::RenderingOptions MakeOptions(const Switches& on)
{
    KavloCore::RenderingOptions options;
    options.SetDisplayVertices(on.vertices);
    options.SetDisplayEdges(on.edges);
    options.SetDisplayFaces(on.faces);
    options.SetDisplayClouds(on.clouds);
    options.SetDisplayPMI(on.pmi);
    options.SetDisplayTessellation(on.tessellation);
    return options;
}

using StyleLibraryTest = FilterFixture;

TEST_F(StyleLibraryTest, HoldsTheEightFilterStylesBesideTheHiddenStyle)
{
    std::vector<std::string> expected = {"hiddenstyle"};
    expected.insert(expected.end(), std::begin(kStyleNames), std::end(kStyleNames));
    EXPECT_EQ(SubsegmentNames(StyleSegment("")), expected);
    // Runs one step past the table at both ends, so -1 and the count itself must read as not
    // displayed too.
    for (int index = -1; index <= FilterManagerHoops::FilterCount; ++index) {
        EXPECT_FALSE(Filters().IsFilterDisplayed(index)) << "filter " << index;
    }
}

struct CreationCase {
    const char* style;
    const char* userOptions;
    const char* lights;
    const char* markerSymbol;
    const char* heuristics;
};

class StyleCreationTest : public FilterFixture, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(StyleCreationTest, CarriesItsCreationSettings)
{
    const CreationCase& c = GetParam();
    const HC_KEY style = StyleSegment(c.style);
    // A missing segment ends the case here, before its key -1 is used for the attribute reads.
    ASSERT_NE(style, -1);
    // Geometry off until a filter is applied; lights, cutting planes and cut geometry on.
    for (const char* leaf : {"faces", "edges", "lines", "polygons", "markers only", "vertices", "text"}) {
        EXPECT_EQ(LocalLeaf(c.style, leaf), "off") << leaf;
    }
    EXPECT_EQ(LocalLeaf(c.style, "lights"), c.lights);
    EXPECT_EQ(LocalLeaf(c.style, "cutting planes"), "on");
    EXPECT_EQ(LocalLeaf(c.style, "cut geometry"), "on");
    EXPECT_EQ(LocalAttribute(style, "user options"), c.userOptions);
    EXPECT_EQ(LocalAttribute(style, "marker symbol"), c.markerSymbol);
    EXPECT_EQ(LocalAttribute(style, "heuristics"), c.heuristics);
    // No lock yet: the edge colour lock is expected once rendering options with tessellation are
    // applied.
    EXPECT_EQ(LocalAttribute(style, "locks"), "");
}

INSTANTIATE_TEST_SUITE_P(
    EightStyles, StyleCreationTest,
    ::testing::Values(CreationCase{"filter2710", "stylefor=topology", "on", "", ""},
                      CreationCase{"filter2714", "stylefor=clouds", "on", ".", ""},
                      CreationCase{"filter2715", "stylefor=pmi", "off", "", "culling=off"},
                      CreationCase{"filter2716", "stylefor=vis", "on", "", ""},
                      CreationCase{"filter2719", "stylefor=text", "on", "", ""},
                      CreationCase{"filter4e20", "stylefor=construction", "on", "", ""},
                      CreationCase{"filter8", "stylefor=undefined", "on", "", ""},
                      CreationCase{"filter9", "stylefor=undefined", "on", "", ""}),
    [](const ::testing::TestParamInfo<CreationCase>& info) { return std::string(info.param.style); });

using FilterSwitchTest = FilterFixture;

TEST_F(FilterSwitchTest, IndicesOutsideTheTableChangeNothing)
{
    const long long before = ChangeCounter();
    Filters().SetFilterDisplayed(10, true);
    Filters().SetFilterDisplayed(-1, true);
    EXPECT_EQ(ChangeCounter(), before);
    EXPECT_FALSE(Filters().IsFilterDisplayed(10));
    EXPECT_FALSE(Filters().IsFilterDisplayed(-1));
}

TEST_F(FilterSwitchTest, PmiFilterSwitchesItsFourCategoriesAndNothingElse)
{
    GraphicsDb_Journal_Enable(1);
    Filters().SetFilterDisplayed(4, true);
    GraphicsDb_Journal_Enable(0);

    EXPECT_TRUE(Filters().IsFilterDisplayed(4));
    // Pieces after a comma keep their leading blank.
    EXPECT_EQ(VisibilityCalls(), (std::vector<std::string>{"cutting planes = on", "cut geometry = on", "lines= on",
                                                           " polygons= on", " text= on", " markers= on"}));
    EXPECT_TRUE(JournalEntries("HC_Set_Rendering_Options").empty());
    EXPECT_TRUE(JournalEntries("HC_Set_Color").empty());
    // The single "markers" word in the journal turns up as two leaves, "markers only" and
    // "vertices".
    for (const char* leaf : {"lines", "polygons", "text", "markers only", "vertices"}) {
        EXPECT_EQ(LocalLeaf(kPmiStyle, leaf), "on") << leaf;
    }
    EXPECT_EQ(LocalLeaf(kPmiStyle, "faces"), "off");
    EXPECT_EQ(LocalLeaf(kPmiStyle, "edges"), "off");
    EXPECT_EQ(LocalLeaf(kPmiStyle, "lights"), "off");

    Filters().SetFilterDisplayed(4, false);
    EXPECT_EQ(LocalLeaf(kPmiStyle, "lines"), "off");
    EXPECT_EQ(LocalLeaf(kPmiStyle, "markers only"), "off");
}

TEST_F(FilterSwitchTest, TopologyFiltersShareOneStyleEachLeafFollowingItsOwnFlag)
{
    // Vertices drive "markers only", edges drive "lines" and faces drive "faces". All three
    // filters write the same segment, so this fails if one of them resets a leaf of another.
    Filters().ApplyRenderingOptions(MakeOptions({true, false, true, false, false, false}));
    EXPECT_EQ(LocalLeaf(kTopologyStyle, "markers only"), "on");
    EXPECT_EQ(LocalLeaf(kTopologyStyle, "lines"), "off");
    EXPECT_EQ(LocalLeaf(kTopologyStyle, "faces"), "on");
    EXPECT_EQ(LocalLeaf(kTopologyStyle, "cut geometry"), "on");

    // Cut geometry goes off exactly when the faces are hidden.
    Filters().ApplyRenderingOptions(MakeOptions({true, true, false, false, false, false}));
    // The second call works on the state left by the first: lines go from off to on and faces from
    // on to off, so both directions are covered.
    EXPECT_EQ(LocalLeaf(kTopologyStyle, "lines"), "on");
    EXPECT_EQ(LocalLeaf(kTopologyStyle, "faces"), "off");
    EXPECT_EQ(LocalLeaf(kTopologyStyle, "cut geometry"), "off");
}

TEST_F(FilterSwitchTest, RenderingOptionsSetTheFirstFiveFlagsOnly)
{
    // The options must leave this flag alone: they rewrite indices 0 to 4, giving false, true,
    // false, true, true, and 7 keeps its true.
    Filters().SetFilterDisplayed(7, true);
    Filters().ApplyRenderingOptions(MakeOptions({false, true, false, true, true, false}));
    const bool expected[FilterManagerHoops::FilterCount] = {false, true, false, true, true,
                                                            false, false, true, false, false};
    for (int index = 0; index < FilterManagerHoops::FilterCount; ++index) {
        EXPECT_EQ(Filters().IsFilterDisplayed(index), expected[index]) << "filter " << index;
    }
    EXPECT_EQ(LocalLeaf("filter4e20", "faces"), "on");
    EXPECT_EQ(LocalLeaf("filter2716", "text"), "off");
}

struct TessellationCase {
    const char* name;
    bool tessellation;
    bool faces;
    // The leaves expected afterwards. With tessellation on, lights stay on only while faces are
    // shown; mesh edges follow tessellation alone.
    const char* lights;
    const char* edges;
};

class TessellationTest : public FilterFixture, public ::testing::WithParamInterface<TessellationCase> {};

TEST_P(TessellationTest, EveryStyleButPmiShowsMeshEdgesInTheTessellationColour)
{
    const TessellationCase& c = GetParam();
    // Edges are switched on in all three cases, yet the "edges" leaf is expected off without
    // tessellation: that switch works on "lines", while "edges" means mesh edges.
    KavloCore::RenderingOptions options = MakeOptions({true, true, c.faces, true, true, c.tessellation});
    // Each channel is divided by 255: 51, 102 and 153 become 0.2, 0.4 and 0.6 in the colour text
    // read back below.
    options.SetDefaultTessEdgeColor(KavloCore::RGBAColor(51, 102, 153, 255));
    Filters().ApplyRenderingOptions(options);

    for (const char* style : kStyleNames) {
        const HC_KEY key = StyleSegment(style);
        // The PMI style keeps its creation values even though its filter is switched on: lights
        // and edges off, no edge colour.
        if (std::string(style) == kPmiStyle) {
            EXPECT_EQ(LocalLeaf(style, "lights"), "off");
            EXPECT_EQ(LocalLeaf(style, "edges"), "off");
            EXPECT_EQ(LocalAttribute(key, "color edges"), "");
            continue;
        }
        EXPECT_EQ(LocalLeaf(style, "lights"), c.lights) << style;
        EXPECT_EQ(LocalLeaf(style, "edges"), c.edges) << style;
        if (c.tessellation) {
            EXPECT_EQ(LocalAttribute(key, "color edges"), "(r=0.2 g=0.4 b=0.6)") << style;
            EXPECT_EQ(LocalAttribute(key, "locks"), "color=(edges)") << style;
        } else {
            EXPECT_EQ(LocalAttribute(key, "color edges"), "") << style;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TessellationTest,
                         ::testing::Values(TessellationCase{"Off", false, true, "on", "off"},
                                           TessellationCase{"OnWithFaces", true, true, "on", "on"},
                                           TessellationCase{"OnFacesHidden", true, false, "off", "on"}),
                         [](const ::testing::TestParamInfo<TessellationCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FilterSwitchTest, TessellationWithFacesHiddenTurnsLightsOffAfterOn)
{
    KavloCore::RenderingOptions options = MakeOptions({true, true, false, true, true, true});
    GraphicsDb_Journal_Enable(1);
    Filters().ApplyRenderingOptions(options);
    GraphicsDb_Journal_Enable(0);
    std::vector<std::string> lights;
    for (const std::string& text : VisibilityCalls()) {
        // A starts-with test: rfind limited to position 0 can match only there.
        if (text.rfind("lights", 0) == 0) {
            lights.push_back(text);
        }
    }
    // Nine filters besides the PMI one, each "lights = on" then "lights = off".
    std::vector<std::string> expected;
    // Ten filters less one make 18 entries. Filters that share a style write it repeatedly, so
    // each pair must end with off, or the last writer would leave the lights on.
    for (int i = 0; i < 9; ++i) {
        expected.push_back("lights = on");
        expected.push_back("lights = off");
    }
    EXPECT_EQ(lights, expected);
}

struct StyleNameCase {
    int entityType;
    const char* style;
};

// Needs no fixture or database: the name comes from the entity type by a static call.
class FilterStyleNameTest : public ::testing::TestWithParam<StyleNameCase> {};

TEST_P(FilterStyleNameTest, EntityTypeNamesItsStyleSegment)
{
    EXPECT_EQ(FilterStyleNames::SegmentNameForEntityType(GetParam().entityType), GetParam().style);
}

// The suffix is a number in lower-case hexadecimal: 10000 gives 2710, 20000 gives 4e20, and -1
// gives ffffffff as 32 bits. Some types share a style: 10001 and 10002 use that of 10000, while
// 10100, 10103 and 10105 use 2715, the one of 10005.
INSTANTIATE_TEST_SUITE_P(
    Mapping, FilterStyleNameTest,
    ::testing::Values(StyleNameCase{10000, "filter2710"}, StyleNameCase{10001, "filter2710"},
                      StyleNameCase{10002, "filter2710"}, StyleNameCase{20000, "filter4e20"},
                      StyleNameCase{10004, "filter2714"}, StyleNameCase{10100, "filter2715"},
                      StyleNameCase{10103, "filter2715"}, StyleNameCase{10105, "filter2715"},
                      StyleNameCase{10005, "filter2715"}, StyleNameCase{10006, "filter2716"},
                      StyleNameCase{10009, "filter2719"}, StyleNameCase{8, "filter8"},
                      StyleNameCase{-1, "filterffffffff"}));

class SetFilterIdTest : public FilterFixture, public ::testing::WithParamInterface<StyleNameCase> {};

TEST_P(SetFilterIdTest, StylesTheOpenNodeSegment)
{
    const StyleNameCase& c = GetParam();
    // Creates node 5 under node 1, hence the path ending in /1/5 in the last check.
    OpenNodes(Adapter(), 5);
    GraphicsDb_Journal_Enable(1);
    Adapter().SetFilterId(c.entityType);
    GraphicsDb_Journal_Enable(0);

    const std::string style = std::string("?style library/qlbr/") + c.style;
    const std::vector<std::string> calls = JournalEntries("HC_Style_Segment(");
    ASSERT_EQ(calls.size(), 1u);
    // Compares the beginning of the entry, up to the bracket after the style name, and ignores
    // what follows.
    EXPECT_EQ(calls[0].rfind("HC_Style_Segment(\"" + style + "\")", 0), 0u) << calls[0];

    // The host keeps the filter id on the node too.
    const auto* filter =
        dynamic_cast<const KavloCore::AttributeFilter*>(Adapter().GetCurrentOpenNode()->GetAttribute(
            KavloCore::AttributeTypeFilter));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetValue(), c.entityType);
    CloseNodes(Adapter());

    // A style segment the library does not hold styles nothing.
    const bool held = StyleSegment(c.style) != -1;
    // For -1 the call is still journaled above, but filterffffffff is not in the library, so the
    // node's styles must stay empty.
    const std::string expectedStyles = held ? std::string(kLibraryPath) + "/" + c.style : "";
    EXPECT_EQ(LocalAttribute(LookupSegment(std::string(kPicturePath) + "/1/5"), "styles"), expectedStyles);
}

// Two types that borrow the style of another number, one named by its own number, and -1, whose
// segment does not exist.
INSTANTIATE_TEST_SUITE_P(Names, SetFilterIdTest,
                         ::testing::Values(StyleNameCase{10001, "filter2710"}, StyleNameCase{10103, "filter2715"},
                                           StyleNameCase{10006, "filter2716"}, StyleNameCase{-1, "filterffffffff"}));

} // namespace
} // namespace Testing
} // namespace KavloHoops
