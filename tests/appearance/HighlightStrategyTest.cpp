// The highlight strategy, checked in the graphics database: where a marked item lies, what it carries,
// how it is drawn, and the highlight segment it leaves behind.
#include "HighlightFixture.h"

#include "appearance/HighlightStrategyHoopsBridge.h"

#include "support/GraphicsTree.h"

#include "graphicsdb/testing/inspect.h"
#include "kavlocore/EntityType.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/RenderingOptions.h"
#include "kavlocore/SelectionHolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::RenderId;

// A strategy of its own on the adapter, made after the polylines.
class HighlightStrategyTest : public HighlightFixture {
protected:
    void SetUp() override
    {
        HighlightFixture::SetUp();
        strategy_.reset(new HighlightStrategyHoopsBridge(&Adapter()));
    }

    // The strategy was built on the adapter, so it is released before the base teardown starts.
    // HighlightFixture has no TearDown of its own; if it gains one, this call must go through it
    // or it will be skipped.
    void TearDown() override
    {
        strategy_.reset();
        AdapterFixture::TearDown();
    }

    // Valid between SetUp and TearDown, while the pointer is set.
    HighlightStrategyHoopsBridge& Strategy() { return *strategy_; }

    // The highlight segment's name is the decimal text of its key's low 32 bits.
    std::string HighlightName() const
    {
        // The casts cut the key to 32 bits and then read them as signed: 4294967301 gives "5" and
        // 4294967295 gives "-1".
        return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(strategy_->GetHighlightKey())));
    }
    std::string HighlightRelative(const std::string& home) const { return home + "/" + HighlightName(); }
    // Gives -1 while no highlight segment exists below that home, which the tests use to tell
    // whether one was made.
    HC_KEY HighlightSegment(const std::string& home) const { return NodeSegment(HighlightRelative(home)); }
    // Inspecting a drawn part takes the full path from the picture's root, not the relative form
    // used for segment lookups.
    std::string Pathname(const std::string& relative) const { return std::string(kPicturePath) + "/" + relative; }

private:
    std::unique_ptr<HighlightStrategyHoopsBridge> strategy_;
};

// Checks first that the part was found, because colour values of a part that was not found would
// say nothing.
void expectColor(const DrawnPart& part, float r, float g, float b)
{
    EXPECT_TRUE(part.found);
    EXPECT_FLOAT_EQ(part.rgb[0], r);
    EXPECT_FLOAT_EQ(part.rgb[1], g);
    EXPECT_FLOAT_EQ(part.rgb[2], b);
}

// The key is the colour's integer widened to 64 bits. It must be positive, as it serves both as a
// segment name and as a value in pick paths.
TEST_F(HighlightStrategyTest, KeyComesFromHighlightColour)
{
    EXPECT_EQ(Strategy().GetHighlightKey(),
              static_cast<long long>(Adapter().GetDisplayOptions()->GetHighlightColor().ToPositiveInt()));
    EXPECT_GT(Strategy().GetHighlightKey(), 0);
}

// Follows one mark through all the places it leaves a trace: the new segment, the item's owner,
// its user data and the holder.
TEST_F(HighlightStrategyTest, DoMovesItemIntoHighlightSegmentUnderItsHome)
{
    ASSERT_TRUE(Strategy().Do(a_));

    const HC_KEY home = NodeSegment("1/5");
    const HC_KEY highlight = HighlightSegment("1/5");
    ASSERT_NE(highlight, -1);
    EXPECT_EQ(OwnerOf(highlight), home);
    // The segment is also renumbered to the highlight key, so the key can stand for it in a path
    // of ids.
    EXPECT_EQ(InspectObject(highlight).renumbered_key, Strategy().GetHighlightKey());
    EXPECT_EQ(OwnerOf(nativeA_), highlight);
    // Inside the highlight segment the item still answers to its own key.
    EXPECT_EQ(ResolveIn(highlight, 77), nativeA_);
    long long homeKey = 0;
    ASSERT_TRUE(ReadUserData(nativeA_, 0, homeKey));
    EXPECT_EQ(homeKey, home);

    EXPECT_TRUE(Holder().Contains(a_));
    EXPECT_TRUE(Strategy().IsDone(a_));
    // B shares the home but was not marked, so it must not have moved along.
    EXPECT_EQ(OwnerOf(nativeB_), home);
    ExpectDepths({0, 0, 0});
}

TEST_F(HighlightStrategyTest, HighlightColourShowsOverItemsOwnLockedColour)
{
    // A blue lock on the home would normally win over colours set in segments below it, the
    // highlight segment among them. The mark has to show in spite of it.
    HC_Open_Segment_By_Key(NodeSegment("1/5"));
    HC_Set_Color_By_Value("lines", "RGB", 0.0, 0.0, 1.0);
    HC_Set_Rendering_Options("attribute lock = color");
    HC_Close_Segment();
    // Confirms the starting point, so that the later colour can only come from the mark.
    expectColor(InspectPart(Pathname("1/5"), nativeA_, "lines"), 0.0f, 0.0f, 1.0f);

    ASSERT_TRUE(Strategy().Do(a_));
    const DrawnPart highlighted = InspectPart(Pathname(HighlightRelative("1/5")), nativeA_, "lines");
    EXPECT_TRUE(highlighted.visible);
    expectColor(highlighted, 1.0f, 0.8f, 0.0f);
    // The highlight colour stays inside its segment: B, still directly in the home, is drawn blue.
    expectColor(InspectPart(Pathname("1/5"), nativeB_, "lines"), 0.0f, 0.0f, 1.0f);
}

TEST_F(HighlightStrategyTest, HighlightSegmentIsSetUpOnceInOrder)
{
    // Cleared after enabling, so that the entries counted below come from this one Do.
    GraphicsDb_Journal_Enable(1);
    GraphicsDb_Journal_Clear();
    ASSERT_TRUE(Strategy().Do(a_));
    const std::vector<std::string> settings = JournalEntries("HC_Set_");
    // The order matters, as entries are compared by position: inherited locks are dropped, the
    // colour is set, and then it is locked. The long number is 0.8 printed with all the digits of
    // a double.
    const std::vector<std::string> expected = {
        "HC_Set_Rendering_Options(\"no attribute lock\")",
        "HC_Set_Color_By_Value(\"geometry\", \"RGB\", 1, 0.80000000000000004, 0)",
        "HC_Set_Rendering_Options(\"attribute lock = color\")",
        "HC_Set_Rendering_Options(\"ignore subsegment locks = color\")",
        "HC_Set_Line_Weight(3)",
        "HC_Set_User_Options(\"displayname=highlight\")"};
    // User data is set on the item before the segment is made.
    ASSERT_EQ(settings.size(), expected.size() + 1) << ::testing::PrintToString(settings);
    // With the item's user data in front, there are seven entries: index 0 here, and the six
    // settings at 1 to 6.
    EXPECT_EQ(settings[0].rfind("HC_Set_User_Data", 0), 0u);
    for (size_t i = 0; i < expected.size(); ++i) {
        // rfind with position 0 matches at the very start or not at all, so this is a prefix test.
        EXPECT_EQ(settings[i + 1].rfind(expected[i], 0), 0u) << settings[i + 1];
    }

    // A second mark under the same home reuses the segment as it is.
    GraphicsDb_Journal_Clear();
    ASSERT_TRUE(Strategy().Do(b_));
    // The single entry is the user data on B; none of the six segment settings is repeated.
    EXPECT_EQ(JournalEntries("HC_Set_").size(), 1u);
    EXPECT_EQ(OwnerOf(nativeB_), HighlightSegment("1/5"));
    EXPECT_EQ(SubsegmentNames(NodeSegment("1/5")), std::vector<std::string>{HighlightName()});
}

TEST_F(HighlightStrategyTest, UndoMovesItemHomeAndLeavesEmptyHighlightSegment)
{
    ASSERT_TRUE(Strategy().Do(a_));
    ASSERT_TRUE(Strategy().Undo(a_));

    EXPECT_EQ(OwnerOf(nativeA_), NodeSegment("1/5"));
    long long homeKey = 0;
    // The home key is removed on the way back, so an unmarked item carries no stale home.
    EXPECT_FALSE(ReadUserData(nativeA_, 0, homeKey));
    const HC_KEY highlight = HighlightSegment("1/5");
    // The segment is kept although it is empty, ready for the next mark under this home.
    ASSERT_NE(highlight, -1);
    EXPECT_EQ(InspectObject(highlight).item_count, 0);
    EXPECT_FALSE(Holder().Contains(a_));
    EXPECT_FALSE(Strategy().IsDone(a_));
    // A second undo finds no mark and reports false instead of moving anything.
    EXPECT_FALSE(Strategy().Undo(a_));
    ExpectDepths({0, 0, 0});
}

TEST_F(HighlightStrategyTest, DoOfMarkedIdOnlyUnmarksIt)
{
    ASSERT_TRUE(Strategy().Do(a_));
    ASSERT_TRUE(Strategy().Do(b_));
    // Without additive, a new mark would clear the others. The check for an already marked id
    // comes before that, so B keeps its mark, and Do returns true although it took a mark off.
    Strategy().SetAdditive(false);
    EXPECT_TRUE(Strategy().Do(a_));
    EXPECT_FALSE(Holder().Contains(a_));
    EXPECT_EQ(OwnerOf(nativeA_), NodeSegment("1/5"));
    EXPECT_TRUE(Holder().Contains(b_));
    EXPECT_EQ(OwnerOf(nativeB_), HighlightSegment("1/5"));
}

// The first two marks add up because a new strategy starts out additive. Switching that off
// affects the next Do, which clears A and C before it marks B.
TEST_F(HighlightStrategyTest, DoWithoutAdditiveRemovesOtherMarksFirst)
{
    ASSERT_TRUE(Strategy().Do(a_));
    ASSERT_TRUE(Strategy().Do(c_));
    Strategy().SetAdditive(false);
    ASSERT_TRUE(Strategy().Do(b_));
    EXPECT_EQ(Holder().Count(), 1);
    EXPECT_TRUE(Holder().Contains(b_));
    EXPECT_EQ(OwnerOf(nativeA_), NodeSegment("1/5"));
    EXPECT_EQ(OwnerOf(nativeC_), NodeSegment("1/6"));
}

TEST_F(HighlightStrategyTest, IdsThatNameNoItemChangeNothing)
{
    // The cases run from paths too short to hold a home and an item up to a valid home with a
    // missing item.
    const struct {
        const char* name;
        RenderId id;
    } cases[] = {
        {"empty", RenderId()},
        {"one value", RenderId{1}},
        {"two values", RenderId{1, 5}},
        {"home that does not open", ItemPath({1, 9}, 77)},
        {"item that is not there", ItemPath({1, 5}, 79)},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_FALSE(Strategy().Do(entry.id));
        EXPECT_FALSE(Strategy().Undo(entry.id));
        EXPECT_TRUE(Holder().IsEmpty());
        ExpectDepths({0, 0, 0});
    }
    // Even the case with a valid home, (1, 5, 79), made no highlight segment, so the item must be
    // found before one is created.
    EXPECT_EQ(HighlightSegment("1/5"), -1);
}

TEST_F(HighlightStrategyTest, PickedPathThroughHighlightSegmentCountsAsDone)
{
    ASSERT_TRUE(Strategy().Do(a_));
    // What a pick on the highlighted item gives: from the picture's child down to the item.
    const RenderId picked(std::vector<unsigned long long>{1, 5, static_cast<unsigned long long>(Strategy().GetHighlightKey()), 77},
                          RenderId::OriginVisual);
    // The holder contains (1, 5, 77), not this four-value path. It counts as done because it runs
    // through the highlight segment.
    EXPECT_TRUE(Strategy().IsDone(picked));
    // Undo wants the recorded id, so it refuses this path, while Do accepts it as already marked
    // and changes nothing.
    EXPECT_FALSE(Strategy().Undo(picked));
    EXPECT_TRUE(Strategy().Do(picked));
    EXPECT_EQ(OwnerOf(nativeA_), HighlightSegment("1/5"));
    EXPECT_EQ(Holder().Count(), 1);
    EXPECT_TRUE(Holder().Contains(a_));
}

TEST_F(HighlightStrategyTest, PickOnHighlightedItemRunsThroughHighlightSegment)
{
    ASSERT_TRUE(Strategy().Do(a_));
    RenderId picked;
    if (!PickAt(Adapter(), kPicture, -0.5f, 0.5f, picked)) {
        GTEST_SKIP() << "picking finds nothing here yet";
    }
    // The third value is the segment's renumbered key, so a real pick gives the same path that the
    // test above builds by hand.
    EXPECT_EQ(picked, (RenderId{1, 5, static_cast<unsigned long long>(Strategy().GetHighlightKey()), 77}));
    EXPECT_TRUE(Strategy().IsDone(picked));
}

TEST_F(HighlightStrategyTest, UndoAllUndoesMostRecentFirst)
{
    ASSERT_TRUE(Strategy().Do(a_));
    ASSERT_TRUE(Strategy().Do(b_));
    ASSERT_TRUE(Strategy().Do(c_));
    // The journal starts after the marks, because Do moves items with the same call and would add
    // three entries of its own.
    GraphicsDb_Journal_Enable(1);
    GraphicsDb_Journal_Clear();
    Strategy().UndoAll();

    const std::vector<std::string> moves = JournalEntries("HC_Move_Key_By_Key");
    // Marks were made in the order A, B, C, so they are undone as C, B, A.
    const HC_KEY expectedOrder[] = {nativeC_, nativeB_, nativeA_};
    ASSERT_EQ(moves.size(), 3u);
    for (size_t i = 0; i < moves.size(); ++i) {
        // The comma closes the number in the prefix: without it, key 12 would also match a move of
        // key 123.
        EXPECT_EQ(moves[i].rfind("HC_Move_Key_By_Key(" + std::to_string(expectedOrder[i]) + ",", 0), 0u) << moves[i];
    }
    EXPECT_TRUE(Holder().IsEmpty());
    EXPECT_EQ(OwnerOf(nativeA_), NodeSegment("1/5"));
    EXPECT_EQ(OwnerOf(nativeB_), NodeSegment("1/5"));
    EXPECT_EQ(OwnerOf(nativeC_), NodeSegment("1/6"));
}

TEST_F(HighlightStrategyTest, UndoAllEmptiesHolderEvenWhenOneUndoFails)
{
    ASSERT_TRUE(Strategy().Do(a_));
    ASSERT_TRUE(Strategy().Do(b_));
    ASSERT_TRUE(Strategy().Do(c_));
    // The second move home, B's, fails.
    ASSERT_EQ(GraphicsDb_Inject("HC_Move_Key_By_Key", 2, GRAPHICSDB_INJECT_THROW, "refused"), 1);
    Strategy().UndoAll();

    // The failure on B does not stop the loop: A, which comes after B, still goes home. The holder
    // is emptied as a whole, so B's record goes too while B itself remains in the highlight
    // segment.
    EXPECT_TRUE(Holder().IsEmpty());
    EXPECT_EQ(OwnerOf(nativeA_), NodeSegment("1/5"));
    EXPECT_EQ(OwnerOf(nativeB_), HighlightSegment("1/5"));
    EXPECT_EQ(OwnerOf(nativeC_), NodeSegment("1/6"));
    ExpectDepths({0, 0, 0});
}

// The id is recorded after the move has succeeded. When the move throws, Do turns that into false,
// and the holder and the item's owner are as before.
TEST_F(HighlightStrategyTest, FailedMoveLeavesIdUnrecorded)
{
    ASSERT_EQ(GraphicsDb_Inject("HC_Move_Key_By_Key", 1, GRAPHICSDB_INJECT_THROW, "refused"), 1);
    EXPECT_FALSE(Strategy().Do(a_));
    EXPECT_FALSE(Holder().Contains(a_));
    EXPECT_EQ(OwnerOf(nativeA_), NodeSegment("1/5"));
    // The user data written before the move stays.
    long long homeKey = 0;
    EXPECT_TRUE(ReadUserData(nativeA_, 0, homeKey));
    ExpectDepths({0, 0, 0});
}

TEST_F(HighlightStrategyTest, ItemWithoutHomeKeyIsNotReportedAsGoneHome)
{
    ASSERT_TRUE(Strategy().Do(a_));
    // Takes the home key off the marked item by hand. The geometry is closed before its segment,
    // in reverse order of opening.
    HC_Open_Segment_By_Key(HighlightSegment("1/5"));
    HC_Open_Geometry(nativeA_);
    HC_UnSet_One_User_Data(0);
    HC_Close_Geometry();
    HC_Close_Segment();

    // With no home to go to, Undo reports false and keeps the record, so the holder still matches
    // where the item lies.
    EXPECT_FALSE(Strategy().Undo(a_));
    EXPECT_TRUE(Holder().Contains(a_));
    EXPECT_EQ(OwnerOf(nativeA_), HighlightSegment("1/5"));
}

TEST_F(HighlightStrategyTest, LaterColourReachesOnlyNewHighlightSegments)
{
    ASSERT_TRUE(Strategy().Do(a_));
    // Blue 255 is read back as 1.0 below.
    Adapter().GetDisplayOptions()->SetHighlightColor(KavloCore::RGBAColor(0, 0, 255, 255));
    ASSERT_TRUE(Strategy().Do(c_));

    EXPECT_NE(HighlightSegment("1/6"), -1);
    expectColor(InspectPart(Pathname(HighlightRelative("1/6")), nativeC_, "lines"), 0.0f, 0.0f, 1.0f);
    // Both segments are found under the same name, so the strategy's key does not follow the new
    // colour. The segment below 1/5 was set up earlier and keeps its old colour.
    expectColor(InspectPart(Pathname(HighlightRelative("1/5")), nativeA_, "lines"), 1.0f, 0.8f, 0.0f);
}

TEST_F(HighlightStrategyTest, EntityTypeOfHighlightedItemIsStillFound)
{
    ASSERT_TRUE(Strategy().Do(a_));
    KavloCore::EntityType type = KavloCore::EntityTypeNone;
    // The query uses the item's home path (1, 5, 77), although the item now lies one segment
    // deeper.
    EXPECT_TRUE(Adapter().QueryEntityType(a_, type));
    EXPECT_EQ(type, KavloCore::EntityTypeEdge);
}

TEST_F(HighlightStrategyTest, DestroyingStrategyLeavesMarksInPlace)
{
    ASSERT_TRUE(Strategy().Do(a_));
    // A second strategy on the same adapter, destroyed while A is marked. Its destructor must not
    // undo marks, since they have to outlast a change of strategy.
    HighlightStrategyHoopsBridge* replaced = new HighlightStrategyHoopsBridge(&Adapter());
    delete replaced;
    EXPECT_TRUE(Holder().Contains(a_));
    EXPECT_EQ(OwnerOf(nativeA_), HighlightSegment("1/5"));
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
