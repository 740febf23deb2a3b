// Effective attributes along drawn paths: styles, locks, ignore flags, includes, matrices, and what a
// part of an item looks like.
#include "GraphicsDbFixture.h"

namespace {

// Builds small trees and asks what they look like when drawn. net() reads one effective attribute
// at the end of a path, while part() asks about a piece of an item, such as its faces or edges.
class Effective : public GraphicsDbTest {
protected:
    // The hidden style as the hide strategy builds it.
    static HC_KEY hiddenStyle()
    {
        const HC_KEY style = HC_Open_Segment("?style library/qlbr/hiddenstyle");
        // Geometry goes off first and the later calls switch on what must survive the hiding, so
        // lights still count as visible under a hidden segment.
        HC_Set_Visibility("geometry=off");
        HC_Set_Visibility("lights = on");
        HC_Set_Visibility("cutting planes = on");
        HC_Set_Visibility("cut geometry = on");
        HC_Set_User_Options("stylefor=hiddengeometry");
        // Without the lock, a subsegment that sets its own visibility would show again; the lock
        // makes the style's values hold for everything below.
        HC_Set_Rendering_Options("attribute lock=visibility");
        HC_Close_Segment();
        return style;
    }

    // The starting values of -1 lie outside any real answer. If an inspection gives none, they
    // stay in place, so "no answer" can be told from "invisible", which is 0.
    struct Look {
        int visible = -1;
        float rgb[3] = {-1, -1, -1};
    };
    // Looks at an item along the drawn path to its owner. A vertex of 0 or more asks about that
    // vertex, where vertex colours can matter; the default of -1 asks about the part as a whole.
    static Look part(const char *ownerPath, HC_KEY item, const char *name, int vertex = -1)
    {
        Look look;
        const auto path = drawnPath(ownerPath);
        if (vertex < 0)
            GraphicsDb_Inspect_Item_Part(static_cast<int>(path.size()), path.data(), item, name, &look.visible, look.rgb);
        else
            GraphicsDb_Inspect_Vertex_Part(static_cast<int>(path.size()), path.data(), item, name, vertex,
                                           &look.visible, look.rgb);
        return look;
    }
};

// Nothing is set beforehand, so these are the values that apply when no segment on a path says
// otherwise. Later tests lean on them, for example on black faces for a style that lends nothing.
TEST_F(Effective, RootDefaults)
{
    EXPECT_EQ(net("/", "color faces"), "(r=0 g=0 b=0)");
    EXPECT_EQ(net("/", "transmission faces"), "(r=0 g=0 b=0)");
    EXPECT_EQ(net("/", "visibility faces"), "on");
    EXPECT_EQ(net("/", "line pattern"), "----");
    EXPECT_EQ(net("/", "marker symbol"), "*");
    EXPECT_EQ(net("/", "text font"), "name=default,size=12 points,transforms=off,width scale=1");
    EXPECT_EQ(net("/", "text alignment"), "*");
    EXPECT_EQ(net("/", "heuristics"), "culling=on");
}

TEST_F(Effective, HiddenSegmentHidesItsSubtreeWhateverBelowSays)
{
    const HC_KEY hidden = hiddenStyle();
    HC_Open_Segment("?Picture/1");
    HC_Style_Segment_By_Key(hidden);
    HC_Open_Segment("2");
    HC_Set_Visibility("faces = on, edges = on");
    // The inner segment locks visibility too, which checks that the outer lock wins even against a
    // lock below it.
    HC_Set_Rendering_Options("attribute lock = visibility");
    const HC_KEY shell = triangle();
    HC_Close_Segment();
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(part("?Picture/1/2", shell, "faces").visible, 0);
    EXPECT_EQ(part("?Picture/1/2", shell, "vertices").visible, 0);
    // Comes from the style's "lights = on", showing that the lock carries its on values down as
    // well as its off values.
    EXPECT_EQ(net("?Picture/1/2", "visibility lights"), "on");
    // Through an include the styled segment is hidden as well.
    const HC_KEY styled = GraphicsDb_Lookup("?Picture/1");
    const HC_KEY other = HC_Open_Segment("/other");
    const HC_KEY include = HC_Include_Segment_By_Key(styled);
    HC_Close_Segment();
    // The include's key stands between the including segment and the included one, so this path
    // reaches the same inner segment by way of "/other" instead of the picture.
    const std::vector<HC_KEY> path{-2, other, include, styled, GraphicsDb_Lookup("?Picture/1/2")};
    EXPECT_EQ(net(path, "visibility faces"), "off");
}

TEST_F(Effective, HighlightColourBeatsPriorityColourAndVertexColours)
{
    const HC_KEY home = HC_Open_Segment("?Picture/1");
    HC_Set_Color_By_Value("geometry", "RGB", 0, 0, 1);
    HC_Set_Rendering_Options("attribute lock = color");   // a priority colour on the home segment
    const HC_KEY shell = triangle();
    // Green at all three vertices, a colour that neither the blue lock nor the highlight uses in
    // the same amounts, so a leak would be noticed.
    const float colors[] = {0, 1, 0, 0, 1, 0, 0, 1, 0};
    HC_MSet_Vertex_Colors_By_Value(shell, "face", 0, "rgb", 3, colors);
    // Gives the shell the number 10 within the open segment; the move below refers to it by that
    // number.
    HC_Renumber_Key(shell, 10, "local");
    // A green of 0 is enough to decide: the vertex colours would give 1 and the locked blue gives
    // 0.
    EXPECT_EQ(part("?Picture/1", shell, "faces", 0).rgb[1], 0.0f);   // locked: vertex colour ignored

    // Made inside "?Picture/1", so the locked blue lies above it on the path. Its own colour must
    // still win, which it does with both the colour lock and the ignore flag set.
    const HC_KEY highlight = HC_Open_Segment("ffcc00ff");
    HC_Set_Rendering_Options("no attribute lock");
    // 204 / 255 is 0.8, the green value checked at the end.
    HC_Set_Color_By_Value("geometry", "RGB", 1.0, static_cast<double>(204.0f / 255.0f), 0.0);
    HC_Set_Rendering_Options("attribute lock = color");
    HC_Set_Rendering_Options("ignore subsegment locks = color");
    HC_Set_Line_Weight(3.0);
    HC_Set_User_Options("displayname=highlight");
    HC_Close_Segment();
    // Done after the highlight is closed, so that 99 is numbered in "?Picture/1", the same scope
    // as the shell's 10. The move can then resolve both numbers.
    HC_Renumber_Key(highlight, 99, "local");
    HC_Move_Key_By_Key(10, 99);
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    (void)home;

    // The shell is still found by the key triangle() returned, despite the renumbering and the
    // move. Vertex 0 is asked for so that its green has a chance to win; edges and vertices must
    // follow the highlight just as faces do.
    for (const char *which : {"faces", "edges", "vertices"}) {
        const Look look = part("?Picture/1/ffcc00ff", shell, which, 0);
        EXPECT_EQ(look.visible, 1) << which;
        EXPECT_FLOAT_EQ(look.rgb[0], 1.0f) << which;
        EXPECT_FLOAT_EQ(look.rgb[1], 0.8f) << which;
        EXPECT_FLOAT_EQ(look.rgb[2], 0.0f) << which;
    }
    EXPECT_EQ(net("?Picture/1/ffcc00ff", "line weight"), "3");
}

// The opposite direction from the test above: here the competing colour is set below the
// highlight. Red would read (1, 0, 0), so the green component tells the two apart.
TEST_F(Effective, ColourBelowAHighlightCannotChangeIt)
{
    HC_Open_Segment("/h");
    HC_Set_Color_By_Value("geometry", "RGB", 1, 1, 0);
    HC_Set_Rendering_Options("attribute lock = color");
    HC_Set_Rendering_Options("ignore subsegment locks = color");
    HC_Open_Segment("below");
    HC_Set_Color("faces = red");
    HC_Close_Segment();
    HC_Close_Segment();
    EXPECT_EQ(net("/h/below", "color faces"), "(r=1 g=1 b=0)");
}

// The lock and the ignore flag on the highlight name colour only, so they do not lift the
// visibility lock that the style puts on "/home".
TEST_F(Effective, HiddenHomeKeepsHighlightedItemsHidden)
{
    const HC_KEY hidden = hiddenStyle();
    HC_Open_Segment("/home");
    HC_Style_Segment_By_Key(hidden);
    HC_Open_Segment("highlight");
    HC_Set_Color_By_Value("geometry", "RGB", 1, 1, 0);
    HC_Set_Rendering_Options("attribute lock = color");
    HC_Set_Rendering_Options("ignore subsegment locks = color");
    const HC_KEY shell = triangle();
    HC_Close_Segment();
    HC_Close_Segment();
    EXPECT_EQ(part("/home/highlight", shell, "faces").visible, 0);
}

// Shows that a lock can cover a single kind of geometry: the style's edge colour binds the child,
// while its visibility values are mere defaults the child may override.
TEST_F(Effective, FilterStyleLendsLeavesAndLocksOnlyTheEdgeColour)
{
    const HC_KEY filter = HC_Open_Segment("?style library/qlbr/filter2710");
    HC_Set_Visibility("geometry = off");
    HC_Set_Visibility("lights = on");
    HC_Set_User_Options("stylefor=topology");
    // Follows "geometry = off" because later settings win; faces and edges come back on while
    // lines stay off.
    HC_Set_Visibility("faces= on");
    HC_Set_Visibility("edges = on");
    // The nested form narrows the lock to edge colour. A plain "color" would lock the colour of
    // the other parts as well.
    HC_Set_Rendering_Options("attribute lock = ( color = edges )");
    HC_Set_Color_By_Value("edges", "RGB", 0.5, 0.5, 0.5);
    HC_Close_Segment();
    HC_Open_Segment("/node");
    HC_Style_Segment("?style library/qlbr/filter2710");
    HC_Open_Segment("child");
    // Loses to the locked 0.5 grey of the style.
    HC_Set_Color_By_Value("edges", "RGB", 1, 0, 0);
    HC_Set_Visibility("lines = on");
    const HC_KEY shell = triangle();
    const float line[] = {0, 0, 0, 1, 1, 1};
    const HC_KEY polyline = HC_Insert_Polyline(2, line);
    HC_Close_Segment();
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    (void)filter;
    // Read at the node itself, where only the style speaks; the child's "lines = on" does not
    // reach upwards.
    EXPECT_EQ(net("/node", "visibility lines"), "off");
    EXPECT_EQ(part("/node/child", shell, "faces").visible, 1);
    const Look edges = part("/node/child", shell, "edges");
    EXPECT_EQ(edges.visible, 1);
    EXPECT_FLOAT_EQ(edges.rgb[0], 0.5f);   // the locked tessellation colour
    EXPECT_EQ(part("/node/child", polyline, "lines").visible, 1);   // descendants may set their own leaves
    EXPECT_EQ(part("/node", shell, "faces").visible, -1);   // the path must end at the owner: no answer
}

// Each segment sets face colours from competing sources, using a different colour per source, so
// the colour read back names the winner.
TEST_F(Effective, StylePrecedence)
{
    HC_Open_Segment("/styles/plain");
    HC_Set_Color("faces = red");
    HC_Close_Segment();
    HC_Open_Segment("/styles/later");
    HC_Set_Color("faces = green");
    HC_Close_Segment();
    HC_Open_Segment("/styles/locking");
    HC_Set_Color("faces = blue");
    HC_Set_Rendering_Options("attribute lock = (color = faces)");
    HC_Close_Segment();

    HC_Open_Segment("/a");   // local beats a style that does not lock
    HC_Style_Segment("/styles/plain");
    HC_Set_Color("faces = white");
    HC_Close_Segment();
    HC_Open_Segment("/b");   // a later style beats an earlier one
    HC_Style_Segment("/styles/plain");
    HC_Style_Segment("/styles/later");
    HC_Close_Segment();
    HC_Open_Segment("/c");   // a locking style beats local and later styles
    HC_Style_Segment("/styles/locking");
    HC_Style_Segment("/styles/later");
    HC_Set_Color("faces = white");
    HC_Close_Segment();
    HC_Open_Segment("/d");   // a style that styles itself is cut off
    HC_Style_Segment("/d");
    HC_Close_Segment();
    EXPECT_EQ(net("/a", "color faces"), "(r=1 g=1 b=1)");
    EXPECT_EQ(net("/b", "color faces"), "(r=0 g=1 b=0)");
    EXPECT_EQ(net("/c", "color faces"), "(r=0 g=0 b=1)");
    // Black is the root default, so the self-reference added nothing and, just as important, did
    // not send the lookup round for ever.
    EXPECT_EQ(net("/d", "color faces"), "(r=0 g=0 b=0)");
    // Styles lend neither matrix nor user options.
    HC_Open_Segment("/styles/plain");
    HC_Set_User_Options("x=1");
    // A shift of 5 along x, held in element 12. If the style lent its matrix, the 13th number read
    // at "/a" would be 5 instead of 0.
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    HC_Set_Modelling_Matrix(moved);
    HC_Close_Segment();
    EXPECT_EQ(net("/a", "modelling matrix"), "1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1");
}

// Merged settings stay cached through changes elsewhere in the tree, and follow every change of the
// segment and of the styles it draws on, however deep.
TEST_F(Effective, MergedSettingsFollowTheirStylesOnly)
{
    // Running count of cache builds. A net() call that is answered from the cache leaves it
    // unchanged.
    auto builds = [] {
        GraphicsDb_Stats stats{};
        GraphicsDb_Statistics(&stats);
        return stats.cache_builds;
    };
    // Sets up a chain: "/a" is styled by outer, which is styled by inner, and only inner has a
    // colour. The red at "/a" therefore comes from two steps away.
    HC_Open_Segment("/styles/inner");
    HC_Set_Color("faces = red");
    HC_Close_Segment();
    HC_Open_Segment("/styles/outer");
    HC_Style_Segment("/styles/inner");
    HC_Close_Segment();
    HC_Open_Segment("/a");
    HC_Style_Segment("/styles/outer");
    HC_Close_Segment();
    EXPECT_EQ(net("/a", "color faces"), "(r=1 g=0 b=0)");
    // Taken after the first net() call, which fills the cache, so the counts below hold only
    // builds caused by the changes.
    const long long built = builds();

    struct Change {
        const char *segment;
        const char *color;      // set on the segment
        const char *expected;   // colour of /a's faces afterwards
        // True stands for exactly one build, even when the change is made two styles away.
        bool rebuilds;
    };
    // The order matters because the changes add up. Inner's green shows only while outer has no
    // colour, outer's white then covers it, and black set on "/a" itself beats both.
    const Change changes[] = {
        {"/elsewhere", "faces = blue", "(r=1 g=0 b=0)", false},
        {"/styles", "faces = blue", "(r=1 g=0 b=0)", false},   // owns the styles, lends nothing
        {"/styles/inner", "faces = green", "(r=0 g=1 b=0)", true},
        {"/styles/outer", "faces = white", "(r=1 g=1 b=1)", true},
        {"/a", "faces = black", "(r=0 g=0 b=0)", true},
    };
    long long expectedBuilds = built;
    for (const Change &change : changes) {
        HC_Open_Segment(change.segment);
        HC_Set_Color(change.color);
        HC_Close_Segment();
        EXPECT_EQ(net("/a", "color faces"), change.expected) << change.segment;
        // Over the five rows the expected total rises by three. A change elsewhere that dropped
        // the cache would push the count above it, and a stale cache would leave it below.
        expectedBuilds += change.rebuilds ? 1 : 0;
        EXPECT_EQ(builds(), expectedBuilds) << change.segment;
    }
    // Deleting a style takes its reference away from the segment it styled, which is seen too.
    HC_Open_Segment("/a");
    HC_Set_Color("faces = black");
    HC_Close_Segment();
    const HC_KEY extra = HC_Open_Segment("/styles/outer");
    // Up to here the local black wins. The lock lets outer's white beat it, so the style's
    // influence is visible and its loss can be seen after the delete.
    HC_Set_Rendering_Options("attribute lock = (color = faces)");
    HC_Close_Segment();
    EXPECT_EQ(net("/a", "color faces"), "(r=1 g=1 b=1)");
    HC_Delete_By_Key(extra);
    // With the style and its lock gone, the black set on "/a" counts again; a cache that missed
    // the delete would still answer white.
    EXPECT_EQ(net("/a", "color faces"), "(r=0 g=0 b=0)");
}

// The scale sits on the outer segment and the shift on the inner one, since swapping the two would
// give a different translation and so reveal the wrong order.
TEST_F(Effective, NetMatrixComposesInnermostFirst)
{
    const float scale[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    HC_Open_Segment("/outer");
    HC_Set_Modelling_Matrix(scale);
    HC_Open_Segment("inner");
    HC_Set_Modelling_Matrix(shift);
    HC_Close_Segment();
    HC_Close_Segment();
    const auto path = drawnPath("/outer/inner");
    double m[16];
    ASSERT_EQ(GraphicsDb_Inspect_Net_Matrix(static_cast<int>(path.size()), path.data(), m), 1);
    // p × shift × scale: the translation is scaled too.
    EXPECT_EQ(m[0], 2);
    // The shift of (1, 2, 3) doubled is (2, 4, 6). Composed the other way round, the translation
    // would stay (1, 2, 3).
    EXPECT_EQ(m[12], 2);
    EXPECT_EQ(m[13], 4);
    EXPECT_EQ(m[14], 6);
    // Goes straight to the inner segment and leaves out "/outer", its owner. A path with a gap
    // must be refused with 0 and not be given a matrix that lacks the scale.
    const std::vector<HC_KEY> broken{-2, path[2]};
    EXPECT_EQ(GraphicsDb_Inspect_Net_Matrix(2, broken.data(), m), 0);
}

} // namespace
