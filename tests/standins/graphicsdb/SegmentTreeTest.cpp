// Segment tree: names, pathnames, aliases, creation, the open context.
#include "GraphicsDbFixture.h"

#include <cstring>

namespace {

using SegmentTree = GraphicsDbTest;

TEST_F(SegmentTree, RootIsFirstNativeKeyAndOpenCreatesTheWholePath)
{
    EXPECT_EQ(GraphicsDb_Lookup("/"), -2);
    const HC_KEY qlbr = HC_Open_Segment("?style library/qlbr");
    ASSERT_LT(qlbr, -1);
    EXPECT_EQ(pathOf(qlbr), "/style library/qlbr");
    EXPECT_EQ(GraphicsDb_Lookup("/style library"), object(qlbr).owner);
    const HC_KEY hidden = HC_Open_Segment("hiddenstyle");
    EXPECT_EQ(pathOf(hidden), "/style library/qlbr/hiddenstyle");
    HC_Close_Segment();
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
}

TEST_F(SegmentTree, PictureAliasLiesThreeLevelsDown)
{
    const HC_KEY picture = HC_Create_Segment("?Picture");
    EXPECT_EQ(pathOf(picture), "/display/view0/picture");
    EXPECT_EQ(GraphicsDb_Drawn_Path("?picture", nullptr, 0), 0);
    EXPECT_EQ(drawnPath("?Picture").size(), 4u);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);   // create pushes nothing
}

TEST_F(SegmentTree, NamesCompareIgnoringAsciiCaseAndKeepTheirSpelling)
{
    const HC_KEY a = HC_Create_Segment("/Model Part");
    EXPECT_EQ(HC_Create_Segment("/model part"), a);
    EXPECT_EQ(HC_Create_Segment("/  MODEL PART  "), a);
    EXPECT_EQ(pathOf(a), "/Model Part");
    // Bytes of 0x80 and above compare exactly.
    const HC_KEY upper = HC_Create_Segment("/\xc3\x89t\xc3\xa9");
    EXPECT_NE(upper, HC_Create_Segment("/\xc3\xa9t\xc3\xa9"));
    EXPECT_NE(HC_Create_Segment("/-2147483648"), -1);   // decimal names are ordinary names
}

TEST_F(SegmentTree, RelativeDotAndDotDotFollowTheOpenSegment)
{
    const HC_KEY a = HC_Open_Segment("/a");
    const HC_KEY b = HC_Open_Segment("b");
    EXPECT_EQ(pathOf(b), "/a/b");
    EXPECT_EQ(HC_Open_Segment(".."), a);
    HC_Close_Segment();
    EXPECT_EQ(HC_Open_Segment("."), b);
    HC_Close_Segment();
    const HC_KEY d = HC_Create_Segment("../c//d/");
    EXPECT_EQ(d, GraphicsDb_Lookup("/a/c/d"));
    HC_Close_Segment();
    HC_Close_Segment();
}

TEST_F(SegmentTree, BadPathsFailAndCreateNothing)
{
    const struct {
        const char *path;
        int code;
    } cases[] = {
        {"", GRAPHICSDB_E_BAD_PATH},
        {"   ", GRAPHICSDB_E_BAD_PATH},
        {"/a/..", -1},   // legal: the root
        {"/..", GRAPHICSDB_E_BAD_PATH},
        {"/a/?b", GRAPHICSDB_E_BAD_PATH},
        {"?nowhere/x", GRAPHICSDB_E_UNKNOWN_ALIAS},
        {nullptr, GRAPHICSDB_E_NULL_POINTER},
    };
    for (const auto &c : cases) {
        GraphicsDb_Clear_Errors();
        GraphicsDb_Stats before{}, after{};
        GraphicsDb_Statistics(&before);
        const HC_KEY key = HC_Open_Segment(c.path);
        GraphicsDb_Statistics(&after);
        if (c.code < 0) {
            EXPECT_EQ(key, -2);
            HC_Close_Segment();
            continue;
        }
        EXPECT_EQ(key, -1) << (c.path ? c.path : "null");
        EXPECT_EQ(lastCode(), c.code) << (c.path ? c.path : "null");
        EXPECT_EQ(after.segments, before.segments);
        EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
    }
}

TEST_F(SegmentTree, NameLimitsAndPathLengthLimit)
{
    const std::string longest(255, 'n');
    EXPECT_NE(HC_Create_Segment(("/" + longest).c_str()), -1);
    EXPECT_EQ(HC_Create_Segment(("/" + longest + "x").c_str()), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_PATH);
    // Four components of 255 bytes give 1024 bytes: one too many; nothing of it is created.
    const std::string path = "/" + longest + "/" + longest + "/" + longest + "/" + longest;
    EXPECT_EQ(HC_Create_Segment(("/q" + path.substr(2)).c_str()), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_PATH_TOO_LONG);
    EXPECT_EQ(GraphicsDb_Lookup(("/q" + longest.substr(1)).c_str()), -1);
    EXPECT_NE(HC_Create_Segment(path.substr(0, 1023).c_str()), -1);
}

// Plain names below the open segment (what a scene builder opens per node) take a short way through the
// resolver; they must keep every rule of the long one.
TEST_F(SegmentTree, PlainRelativeNamesKeepCaseFoldingAndLimits)
{
    const std::string longest(255, 'n');
    const HC_KEY top = HC_Open_Segment(("/" + longest).c_str());
    const HC_KEY node = HC_Open_Segment("Node_7-a");
    HC_Close_Segment();
    EXPECT_EQ(HC_Open_Segment("NODE_7-A"), node);
    HC_Close_Segment();
    EXPECT_EQ(pathOf(node), "/" + longest + "/Node_7-a");
    EXPECT_EQ(object(node).owner, top);
    EXPECT_EQ(HC_Open_Segment((longest + "x").c_str()), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_PATH);
    // Three more levels of 255 bytes make 1024: the last one is refused and nothing is made for it.
    HC_Open_Segment(longest.c_str());
    HC_Open_Segment(longest.c_str());
    const long long items = object(GraphicsDb_Lookup(("/" + longest + "/" + longest + "/" + longest).c_str())).item_count;
    EXPECT_EQ(HC_Open_Segment(longest.c_str()), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_PATH_TOO_LONG);
    EXPECT_EQ(object(GraphicsDb_Lookup(("/" + longest + "/" + longest + "/" + longest).c_str())).item_count, items);
    HC_Close_Segment();
    HC_Close_Segment();
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Lookup("Node_7-a"), -1);   // relative to the root: not there
}

// A plain name is hashed as it is scanned, a name the resolver parses is hashed afterwards: each must find
// the segment the other made, under any case of its name, and names that are not plain (a byte of 0x80 or
// above, a space, a dot inside) still go the long way and come back as they were made.
struct SpellingCase {
    const char *name;
    const char *made;    // as created
    const char *asked;   // as looked up again
};

const SpellingCase kSpellingCases[] = {
    {"lower made, upper asked", "node", "NODE"},
    {"mixed case", "AbCxYz", "aBcXyZ"},
    {"digits", "0123456789", "0123456789"},
    {"dash and underscore", "a-_Z9", "A-_z9"},
    {"one letter", "x", "X"},
    {"bytes above ascii", "caf\xc3\xa9", "CAF\xc3\xa9"},
    {"a space", "two words", "TWO Words"},
    {"a dot inside", "a.b", "A.B"},
    {"an at sign", "@home", "@HOME"},
};

class PlainAndParsedNames : public GraphicsDbTest, public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(PlainAndParsedNames, FindWhatTheOtherWayMade)
{
    const SpellingCase &c = GetParam();
    const std::string made(c.made);
    const std::string asked(c.asked);
    HC_Open_Segment("/plain");
    const HC_KEY byPlain = HC_Open_Segment(made.c_str());   // made relative to the open segment
    HC_Close_Segment();
    HC_Close_Segment();
    const HC_KEY byParsed = HC_Create_Segment(("/parsed/" + made).c_str());
    ASSERT_NE(byPlain, -1);
    ASSERT_NE(byParsed, -1);
    EXPECT_EQ(GraphicsDb_Lookup(("/plain/" + asked).c_str()), byPlain);
    HC_Open_Segment("/parsed");
    EXPECT_EQ(HC_Open_Segment(asked.c_str()), byParsed);
    HC_Close_Segment();
    HC_Close_Segment();
    HC_Open_Segment("/plain");
    EXPECT_EQ(HC_Open_Segment(asked.c_str()), byPlain);
    HC_Close_Segment();
    HC_Close_Segment();
    EXPECT_EQ(pathOf(byPlain), "/plain/" + made);
    EXPECT_EQ(pathOf(byParsed), "/parsed/" + made);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Names, PlainAndParsedNames, ::testing::ValuesIn(kSpellingCases),
                         [](const ::testing::TestParamInfo<SpellingCase> &info) { return TestNameOf(info.param.name); });

// The last absolute or alias pathname is remembered between calls; the tree and the aliases changing
// under it must show at once.
TEST_F(SegmentTree, RepeatedLookupsFollowRedefinedAliasesAndDeletions)
{
    const HC_KEY a = HC_Create_Segment("/a/picture");
    const HC_KEY b = HC_Create_Segment("/b/picture");
    ASSERT_EQ(GraphicsDb_Define_Alias("?View", "/a/picture"), 1);
    EXPECT_EQ(GraphicsDb_Lookup("?View"), a);
    EXPECT_EQ(GraphicsDb_Lookup("?View"), a);
    ASSERT_EQ(GraphicsDb_Define_Alias("?View", "/b/picture"), 1);
    EXPECT_EQ(GraphicsDb_Lookup("?View"), b);
    EXPECT_EQ(GraphicsDb_Lookup("/b/picture"), b);
    HC_Delete_By_Key(b);
    EXPECT_EQ(GraphicsDb_Lookup("/b/picture"), -1);
    EXPECT_EQ(GraphicsDb_Lookup("?View"), -1);
    const HC_KEY again = HC_Create_Segment("?View");
    EXPECT_NE(again, -1);
    EXPECT_EQ(GraphicsDb_Lookup("/b/picture"), again);
}

TEST_F(SegmentTree, DefinedAliasesExpandAndLookupsCreateNothing)
{
    EXPECT_EQ(GraphicsDb_Define_Alias("?Model", "/scene/model"), 1);
    const HC_KEY part = HC_Create_Segment("?model/part");
    EXPECT_EQ(pathOf(part), "/scene/model/part");
    EXPECT_EQ(GraphicsDb_Define_Alias("bad", "relative"), 0);
    EXPECT_EQ(HC_Style_Segment("/nowhere"), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_NO_SUCH_SEGMENT);
    EXPECT_EQ(GraphicsDb_Lookup("/nowhere"), -1);
}

TEST_F(SegmentTree, PathnameExpansionIsPurelyTextual)
{
    char out[HC_TEXT_MAX];
    HC_Open_Segment("/a/b");
    HC_Show_Pathname_Expansion("../c/./d", out);
    EXPECT_STREQ(out, "/a/c/d");
    EXPECT_EQ(GraphicsDb_Lookup("/a/c"), -1);
    HC_Show_Pathname_Expansion("?Picture/1", out);
    EXPECT_STREQ(out, "/display/view0/picture/1");
    HC_Show_Pathname_Expansion("/..", out);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_PATH);
    HC_Close_Segment();
}

TEST_F(SegmentTree, ClosingTooOftenOrTheWrongFrameLeavesTheStack)
{
    HC_Close_Segment();
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_NOTHING_OPEN);
    HC_Open_Segment("/a");
    const HC_KEY shell = triangle();
    HC_Open_Geometry(shell);
    HC_Close_Segment();
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_FRAME);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 2);
    // Only queries and the user-data calls work inside an open geometry.
    EXPECT_EQ(HC_Open_Segment("/b"), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_FRAME);
    HC_Set_Color("faces=red");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_FRAME);
    EXPECT_EQ(keyStatus(shell), "valid");
    HC_Close_Geometry();
    HC_Close_Geometry();
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_FRAME);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 1);
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

TEST_F(SegmentTree, OpenByKeyTakesSegmentsAndIncludeTargetsButNotGeometry)
{
    const HC_KEY shared = HC_Create_Segment("/lib/shared");
    HC_Open_Segment("/a");
    const HC_KEY include = HC_Include_Segment_By_Key(shared);
    const HC_KEY shell = triangle();
    HC_Open_Segment_By_Key(include);
    GraphicsDb_Frame frame{};
    ASSERT_EQ(GraphicsDb_Inspect_Frame(1, &frame), 1);
    EXPECT_EQ(frame.key, shared);
    HC_Close_Segment();
    HC_Open_Segment_By_Key(shell);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_KIND);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 1);
    HC_Close_Segment();
}

TEST_F(SegmentTree, StackDepthIsBounded)
{
    for (int i = 0; i < 4096; ++i)
        HC_Open_Segment_By_Key(-2);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(HC_Open_Segment("/x"), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_TOO_DEEP);
    EXPECT_EQ(GraphicsDb_Lookup("/x"), -1);
    for (int i = 0; i < 4096; ++i)
        HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

} // namespace
