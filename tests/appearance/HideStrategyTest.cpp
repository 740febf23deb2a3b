// The hide strategy, checked in the graphics database: the hidden style, styled segments, what is no
// longer drawn or selectable, and the record of hidden segments.
#include "appearance/HideStrategyHoopsBridge.h"

#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"
#include "support/MarkingScene.h"

#include "graphicsdb/testing/inspect.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/testing/Access.h"
#include "kavlocore/SelectionHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::RenderId;

const char* const kHiddenStylePath = "?style library/qlbr/hiddenstyle";
const char* const kPicturePrefix = "/driver/view/picture/";

// Counts occurrences that do not overlap, since the search goes on behind each match: "aa" occurs
// twice in "aaaa". The part must not be empty, or the search would never move forward.
int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

// Node segments 1/5 (with polyline 77), 1/6 (with polyline 88) and 1/7.
class HideStrategyTest : public AdapterFixture {
protected:
    void SetUp() override
    {
        AdapterFixture::SetUp();
        // The two polylines lie in opposite corners, 77 around (-0.5, 0.5) and 88 around (0.5,
        // -0.5), so a selection by area can pick one without the other.
        item77_ = AddPolyline(Segments(), {1, 5}, 77, -0.5f, 0.5f);
        item88_ = AddPolyline(Segments(), {1, 6}, 88, 0.5f, -0.5f);
        AddNodeSegments(Segments(), {1, 7});
    }

    std::string StylesOf(const std::string& relative) { return LocalAttribute(NodeSegment(relative), "styles"); }
    // Each reference to the hidden style puts its path into the segment's styles text, so the
    // result is the number of references: 1 for a segment hidden once.
    int HiddenStylesOn(const std::string& relative) { return countOf(StylesOf(relative), "hiddenstyle"); }

    HC_KEY item77_ = -1;
    HC_KEY item88_ = -1;
};

TEST_F(HideStrategyTest, NewAdapterHasHiddenStyleWithItsSettings)
{
    // No strategy is made in this test: setting up the adapter must already have created the
    // style.
    const HC_KEY style = LookupSegment(kHiddenStylePath);
    ASSERT_NE(style, -1);
    // Position 0 means that the text begins with this setting; the streamed text shows the whole
    // value on failure.
    EXPECT_EQ(LocalAttribute(style, "visibility").find("faces=off"), 0u) << LocalAttribute(style, "visibility");
    EXPECT_NE(LocalAttribute(style, "visibility").find("lights=on"), std::string::npos);
    EXPECT_NE(LocalAttribute(style, "visibility").find("cutting planes=on"), std::string::npos);
    EXPECT_NE(LocalAttribute(style, "visibility").find("cut geometry=on"), std::string::npos);
    EXPECT_NE(LocalAttribute(style, "user options").find("stylefor=hiddengeometry"), std::string::npos);
    EXPECT_NE(LocalAttribute(style, "locks").find("visibility"), std::string::npos);
}

TEST_F(HideStrategyTest, SettingsAreMadeInOrderAndNothingStaysOpen)
{
    // The journal goes on before the strategy is made, because its constructor is what opens the
    // style and makes the settings. Clearing it drops anything recorded earlier.
    GraphicsDb_Journal_Enable(1);
    GraphicsDb_Journal_Clear();
    HideStrategyHoopsBridge strategy(&Adapter());
    const std::vector<std::string> calls = JournalEntries("HC_");
    // Geometry is switched off as a whole before lights, cutting planes and cut geometry are
    // switched on one by one. The last call closes the style segment again, so the constructor is
    // balanced.
    const std::vector<std::string> expected = {
        "HC_Open_Segment(\"?style library/qlbr/hiddenstyle\")",  "HC_Set_Visibility(\"geometry=off\")",
        "HC_Set_Visibility(\"lights = on\")",                      "HC_Set_Visibility(\"cutting planes = on\")",
        "HC_Set_Visibility(\"cut geometry = on\")",                "HC_Set_User_Options(\"stylefor=hiddengeometry\")",
        "HC_Set_Rendering_Options(\"attribute lock=visibility\")", "HC_Close_Segment()"};
    // Fatal on a mismatch, since the loop below indexes calls by the length of expected.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // With start position 0, rfind matches at the beginning or not at all, so this compares
        // prefixes and ignores a result recorded after the call.
        EXPECT_EQ(calls[i].rfind(expected[i], 0), 0u) << calls[i];
    }
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

TEST_F(HideStrategyTest, DoHidesSegmentOnceAndMakesItUndrawnAndUnselectable)
{
    HideStrategyHoopsBridge strategy(&Adapter());
    ASSERT_TRUE(strategy.Do(RenderId{1, 5}));
    EXPECT_TRUE(strategy.IsDone(RenderId{1, 5}));
    EXPECT_EQ(HiddenStylesOn("1/5"), 1);
    EXPECT_FALSE(InspectPart(std::string(kPicturePrefix) + "1/5", item77_, "lines").visible);
    EXPECT_TRUE(InspectPart(std::string(kPicturePrefix) + "1/6", item88_, "lines").visible);
    // The area spans x from -0.6 to -0.4 and y from 0.4 to 0.6, around polyline 77, and finds
    // nothing. The mirrored area around 88 does find something, so the empty result comes from
    // hiding and not from the selection call.
    EXPECT_EQ(HC_Compute_Selection_By_Area(kPicture, nullptr, "v", -0.6, -0.4, 0.4, 0.6), 0);
    EXPECT_GT(HC_Compute_Selection_By_Area(kPicture, nullptr, "v", 0.4, 0.6, -0.6, -0.4), 0);

    // The refused second call must not add a second style reference: one Undo would then leave the
    // segment hidden.
    EXPECT_FALSE(strategy.Do(RenderId{1, 5}));
    EXPECT_EQ(HiddenStylesOn("1/5"), 1);
    ExpectDepths({0, 0, 0});
}

TEST_F(HideStrategyTest, UndoDeletesStyleReferenceOnce)
{
    HideStrategyHoopsBridge strategy(&Adapter());
    ASSERT_TRUE(strategy.Do(RenderId{1, 5}));
    EXPECT_TRUE(strategy.Undo(RenderId{1, 5}));
    EXPECT_FALSE(strategy.IsDone(RenderId{1, 5}));
    EXPECT_EQ(StylesOf("1/5"), "");
    EXPECT_TRUE(InspectPart(std::string(kPicturePrefix) + "1/5", item77_, "lines").visible);
    // The first Undo also removed the record, so there is nothing left to show.
    EXPECT_FALSE(strategy.Undo(RenderId{1, 5}));
    ExpectDepths({0, 0, 0});
}

TEST_F(HideStrategyTest, HidingRemovesHighlightsFirst)
{
    const RenderId item = ItemPath({1, 5}, 77);
    Adapter().Highlight(item);
    // Fatal, because without a real highlight the empty holder below would prove nothing.
    ASSERT_TRUE(Adapter().GetSelectionHolder()->Contains(item));

    HideStrategyHoopsBridge strategy(&Adapter());
    ASSERT_TRUE(strategy.Do(RenderId{1, 5}));
    EXPECT_TRUE(Adapter().GetSelectionHolder()->IsEmpty());
    // Marking moves the marked geometry, so the polyline has to be back in 1/5 for the style on
    // that segment to reach it.
    EXPECT_EQ(OwnerOf(item77_), NodeSegment("1/5"));
    EXPECT_EQ(HiddenStylesOn("1/5"), 1);
    EXPECT_FALSE(InspectPart(std::string(kPicturePrefix) + "1/5", item77_, "lines").visible);
}

TEST_F(HideStrategyTest, EmptyIdDuringConstructionStylesOpenSegmentOnly)
{
    HideStrategyHoopsBridge strategy(&Adapter());
    const RenderId item = ItemPath({1, 6}, 88);
    // Selected below node 6, away from the segment that is about to be hidden, to see that the
    // selection survives.
    Adapter().Select(item);
    // Leaves 1/5 as the open segment, which the empty id then stands for. The journal starts after
    // this, so these opens are not in it.
    OpenNodePath(Segments(), {1, 5});
    const StackDepths before = Depths();
    GraphicsDb_Journal_Enable(1);
    GraphicsDb_Journal_Clear();

    EXPECT_TRUE(strategy.Do(RenderId()));
    EXPECT_TRUE(JournalEntries("HC_Open_Segment").empty());
    EXPECT_TRUE(JournalEntries("HC_Close_Segment").empty());
    ExpectDepths(before);
    // The record holds the open segment's path, so a segment hidden with the empty id is found
    // again by its full path.
    EXPECT_TRUE(strategy.IsDone(RenderId{1, 5}));
    EXPECT_TRUE(Adapter().GetSelectionHolder()->Contains(item));
    EXPECT_EQ(HiddenStylesOn("1/5"), 1);

    // Shown again the same way, still without opening or closing anything.
    EXPECT_TRUE(strategy.Undo(RenderId()));
    EXPECT_TRUE(JournalEntries("HC_Open_Segment").empty());
    // The caller still has its path open, so an extra close in the strategy would unbalance the
    // build.
    ExpectDepths(before);
    EXPECT_EQ(HiddenStylesOn("1/5"), 0);
    CloseNodePath(Segments());
}

TEST_F(HideStrategyTest, EmptyIdWithOnlyThePictureOpenHidesNothing)
{
    HideStrategyHoopsBridge strategy(&Adapter());
    // First with nothing open at all, then with the picture open but no node in it. Both must
    // refuse, as the picture itself is not to be hidden.
    EXPECT_FALSE(strategy.Do(RenderId()));
    Segments().OpenPicture();
    EXPECT_FALSE(strategy.Do(RenderId()));
    EXPECT_FALSE(strategy.Undo(RenderId()));
    Segments().ClosePicture();
    // The empty relative path names the picture, which must have received no style.
    EXPECT_EQ(StylesOf(""), "");
}

TEST_F(HideStrategyTest, UndoAllShowsEverythingWithoutOpeningSegments)
{
    HideStrategyHoopsBridge strategy(&Adapter());
    const std::vector<RenderId> paths = {RenderId{1, 5}, RenderId{1, 6}, RenderId{1, 7}};
    for (const RenderId& path : paths) {
        ASSERT_TRUE(strategy.Do(path));
    }
    GraphicsDb_Journal_Enable(1);
    GraphicsDb_Journal_Clear();
    strategy.UndoAll();
    // One delete for each hidden segment: the style reference is removed by its key, which works
    // without opening the segment it sits on.
    EXPECT_EQ(JournalEntries("HC_Delete_By_Key").size(), 3u);
    EXPECT_TRUE(JournalEntries("HC_Open_Segment").empty());
    for (const char* relative : {"1/5", "1/6", "1/7"}) {
        EXPECT_EQ(StylesOf(relative), "") << relative;
    }
    for (const RenderId& path : paths) {
        EXPECT_FALSE(strategy.IsDone(path));
    }
    ExpectDepths({0, 0, 0});
}

// The record is ordered by the values alone, each compared unsigned, a prefix before its
// extensions; UndoAll deletes the style references in that order.
TEST_F(HideStrategyTest, UndoAllShowsInTheRecordsValueOrder)
{
    HideStrategyHoopsBridge strategy(&Adapter());
    // A path may name a segment by its native key, whose value has the top bit set.
    const RenderId byNativeKey{static_cast<unsigned long long>(NodeSegment("1/7"))};
    // Hidden in exactly the reverse of the expected order, so deleting in order of hiding would
    // fail the test.
    const std::vector<RenderId> hiddenInThisOrder = {byNativeKey, RenderId{1, 6}, RenderId{1}};
    GraphicsDb_Journal_Enable(1);
    std::vector<std::string> references;
    for (const RenderId& path : hiddenInThisOrder) {
        // Cleared for each path, so that the one style call found below belongs to this Do.
        GraphicsDb_Journal_Clear();
        ASSERT_TRUE(strategy.Do(path));
        const std::vector<std::string> styled = JournalEntries("HC_Style_Segment_By_Key(");
        ASSERT_EQ(styled.size(), 1u);
        // The call's result is the key of the style reference. Adding 4 skips the characters of
        // the arrow and its two spaces, which leaves the text that the later delete takes as its
        // argument.
        references.push_back(styled[0].substr(styled[0].find(" -> ") + 4));
    }
    GraphicsDb_Journal_Clear();
    strategy.UndoAll();

    // The native key has its top bit set. Compared unsigned it is the largest value and comes
    // last; compared signed it would be negative and come first. The path (1) goes before (1, 6)
    // as its prefix.
    const std::vector<std::string> deletes = JournalEntries("HC_Delete_By_Key(");
    EXPECT_EQ(deletes, (std::vector<std::string>{"HC_Delete_By_Key(" + references[2] + ")",
                                                 "HC_Delete_By_Key(" + references[1] + ")",
                                                 "HC_Delete_By_Key(" + references[0] + ")"}))
        << "(1), then (1, 6), then the native key";
    EXPECT_EQ(StylesOf(""), "");
}

TEST_F(HideStrategyTest, SameValuesBuiltAnotherWayAreTheSameRecord)
{
    HideStrategyHoopsBridge strategy(&Adapter());
    ASSERT_TRUE(strategy.Do(RenderId{1, 5}));
    // Built from a vector and with an explicit origin: just the values decide whether two paths
    // are the same record.
    const RenderId picked(std::vector<unsigned long long>{1, 5}, RenderId::OriginVisual);
    EXPECT_TRUE(strategy.IsDone(picked));
    EXPECT_FALSE(strategy.IsDone(RenderId{1}));
    // Length counts as well: neither a prefix nor a path with an added 0 matches (1, 5).
    EXPECT_FALSE(strategy.IsDone(RenderId{1, 5, 0}));
    EXPECT_TRUE(strategy.Undo(picked));
}

// A path that does not open hides or shows nothing, and says so.
TEST_F(HideStrategyTest, PathThatDoesNotOpenReportsFailure)
{
    HideStrategyHoopsBridge strategy(&Adapter());
    // Node 1 has no child 9, so the path cannot be opened.
    EXPECT_FALSE(strategy.Do(RenderId{1, 9}));
    EXPECT_FALSE(strategy.IsDone(RenderId{1, 9}));
    // An item is not a segment: it cannot be styled.
    EXPECT_FALSE(strategy.Do(ItemPath({1, 5}, 77)));
    EXPECT_FALSE(strategy.IsDone(ItemPath({1, 5}, 77)));

    ASSERT_TRUE(strategy.Do(RenderId{1, 5}));
    // Removes the segment without the strategy's knowledge, so its recorded path no longer opens.
    HC_Delete_By_Key(NodeSegment("1/5"));
    EXPECT_FALSE(strategy.Undo(RenderId{1, 5}));
    // A failed Undo keeps the record, so IsDone goes on answering true.
    EXPECT_TRUE(strategy.IsDone(RenderId{1, 5}));
    ExpectDepths({0, 0, 0});
}

// An entity whose parent's segment is hidden cannot be hidden on its own.
TEST_F(HideStrategyTest, EntityUnderHiddenSegmentIsNotHiddenAgain)
{
    AddNodeSegments(Segments(), {1, 5, 30, 40});
    // Entity 41 of parent 30, below colour node 40; entity 40 of parent 30.
    KavloCore::Testing::Access::SetEntityConverter(Adapter(), [](const RenderId& path, KavloCore::EntityId& entity) {
        // The entity is the last value of the path and its parent is fixed at 30: (1, 5, 30, 40)
        // gives entity 40 of parent 30.
        entity = KavloCore::EntityId(path[path.Length() - 1], 30);
    });
    HideStrategyHoopsBridge strategy(&Adapter());
    // (1, 5, 30, 40, 41) without the entity and the two values up to its parent is (1, 5) ...
    ASSERT_TRUE(strategy.Do(RenderId{1, 5}));
    EXPECT_FALSE(strategy.Do(RenderId{1, 5, 30, 40, 41}));
    // ... and (1, 5, 30, 40) without the entity and its parent is (1, 5) as well.
    EXPECT_FALSE(strategy.Do(RenderId{1, 5, 30, 40}));
    // Once 1/5 is shown, the path refused just before can be hidden. The refusal therefore came
    // from the hidden segment above, not from a path that does not open.
    ASSERT_TRUE(strategy.Undo(RenderId{1, 5}));
    EXPECT_TRUE(strategy.Do(RenderId{1, 5, 30, 40}));
    EXPECT_EQ(HiddenStylesOn("1/5/30/40"), 1);
}

// Only the segment that the path names once the entity and its parent are cut off blocks a hide:
// a hidden sibling does not, nor does a hidden segment that the cut passes over.
TEST_F(HideStrategyTest, OnlyTheSegmentAboveTheEntitysParentBlocksAHide)
{
    AddNodeSegments(Segments(), {1, 5, 30, 40, 41});
    // Maps the path (1, 5, 30, 40, 41) to entity 41 of parent 30. The colour node 40 between them
    // is what the cut has to pass over.
    KavloCore::Testing::Access::SetEntityConverter(Adapter(), [](const RenderId& path, KavloCore::EntityId& entity) {
        entity = KavloCore::EntityId(path[path.Length() - 1], 30);
    });
    struct Case {
        RenderId hidden;   // empty: nothing hidden before
        bool hides;
    };
    const RenderId entity{1, 5, 30, 40, 41};
    // Cutting the entity's path from its parent 30 onwards leaves (1, 5), so just that case
    // blocks. Hiding (1) above it, (1, 5, 30) or (1, 5, 30, 40) below it, or the sibling (1, 6)
    // does not.
    const Case cases[] = {
        {RenderId(), true},          {RenderId{1, 6}, true},          {RenderId{1, 5}, false},
        {RenderId{1, 5, 30}, true},  {RenderId{1, 5, 30, 40}, true},  {RenderId{1}, true},
    };
    for (const Case& c : cases) {
        HideStrategyHoopsBridge strategy(&Adapter());
        if (!c.hidden.IsEmpty()) {
            ASSERT_TRUE(strategy.Do(c.hidden)) << c.hidden.ToString();
        }
        EXPECT_EQ(strategy.Do(entity), c.hides) << "with " << c.hidden.ToString() << " hidden";
        // A refused hide must not be recorded either.
        EXPECT_EQ(strategy.IsDone(entity), c.hides) << "with " << c.hidden.ToString() << " hidden";
        // Style references stay in the database when a strategy goes, so they are removed here;
        // otherwise the next case would start with segments still hidden.
        strategy.UndoAll();
    }
    EXPECT_EQ(HiddenStylesOn("1/5/30/40/41"), 0);
}

// Without the hidden style there is nothing to style with: nothing is hidden and nothing recorded.
TEST_F(HideStrategyTest, MissingHiddenStyleHidesNothing)
{
    HideStrategyHoopsBridge strategy(&Adapter());
    // Deleted after the strategy is made, as its constructor would open the style again.
    HC_Delete_By_Key(LookupSegment(kHiddenStylePath));
    EXPECT_FALSE(strategy.Do(RenderId{1, 5}));
    EXPECT_FALSE(strategy.IsDone(RenderId{1, 5}));
    EXPECT_EQ(StylesOf("1/5"), "");
    ExpectDepths({0, 0, 0});
}

// A style segment that cannot be opened gets no settings, and nothing else gets them instead.
TEST_F(HideStrategyTest, UnopenableHiddenStyleSetsNothingElsewhere)
{
    GraphicsDb_Journal_Enable(1);
    GraphicsDb_Journal_Clear();
    // Makes the open call in the strategy's constructor fail. It is set up after the fixture,
    // whose own adapter has already made the style.
    ASSERT_EQ(GraphicsDb_Inject("HC_Open_Segment", 1, GRAPHICSDB_INJECT_FAIL, ""), 1);
    HideStrategyHoopsBridge strategy(&Adapter());
    // Settings made after a failed open would land on whatever segment happened to be open, and a
    // close would end a segment that the strategy never opened.
    EXPECT_TRUE(JournalEntries("HC_Set_").empty());
    EXPECT_TRUE(JournalEntries("HC_Close_Segment").empty());
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
    // The style still exists from the adapter's setup, yet a strategy that could not open it hides
    // nothing.
    EXPECT_FALSE(strategy.Do(RenderId{1, 5}));
}

TEST_F(HideStrategyTest, HiddenStyleOutlivesOneOfTwoAdapters)
{
    {
        // Lives just to the closing brace. It works on the same picture and shares the style
        // library, so its destruction must leave the style that the fixture's adapter still needs.
        View3DAdapterHoops second;
        second.GetSegmentManager()->SetPicture(kPicture);
    }
    const HC_KEY style = LookupSegment(kHiddenStylePath);
    ASSERT_NE(style, -1);
    HideStrategyHoopsBridge strategy(&Adapter());
    EXPECT_TRUE(strategy.Do(RenderId{1, 5}));
    EXPECT_EQ(HiddenStylesOn("1/5"), 1);
    // Checks the drawn result as well as the reference: a reference to an emptied style would
    // still be counted, but polyline 77 would stay visible.
    EXPECT_FALSE(InspectPart(std::string(kPicturePrefix) + "1/5", item77_, "lines").visible);
    EXPECT_TRUE(InspectPart(std::string(kPicturePrefix) + "1/6", item88_, "lines").visible);
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
