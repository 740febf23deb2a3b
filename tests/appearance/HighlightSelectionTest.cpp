// The adapter's highlight and selection operations: replacing and accumulating marks, skipping hidden
// objects, and turning failures into the host's messages only when it allows throwing.
#include "HighlightFixture.h"

#include "bridge/View3DAdapterHoops.h"

#include "support/GraphicsTree.h"

#include "graphicsdb/testing/inspect.h"
#include "kavlocore/AGeometryItemFactory.h"
#include "kavlocore/AGeometryItemPolyline.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/RenderingOptions.h"
#include "kavlocore/ScopedAllowThrow.h"
#include "kavlocore/SelectionHolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::RenderId;

// Polylines A, B and C; segment 9 below 5 holds polyline 99, so (1, 5, 9) names a segment that can be
// hidden.
class HighlightSelectionTest : public HighlightFixture {
protected:
    // The base goes first: it builds the adapter scene and places A, B and C. Polyline 99 sits at
    // (0.5, -0.5), away from the other three.
    void SetUp() override
    {
        HighlightFixture::SetUp();
        AddPolyline(Segments(), {1, 5, 9}, 99, 0.5f, -0.5f);
    }

    // Compares owners: an item lies directly in its home when unmarked and in the highlight
    // segment below it when marked. So a false result is how these tests see a mark in the
    // database, apart from what the holder records.
    bool IsHome(HC_KEY native, const char* home) { return OwnerOf(native) == NodeSegment(home); }
    // Hides segment 9 through the hide strategy the host reaches through the base.
    void HideSegment9() { ASSERT_TRUE(HideStrategy().Do(hidden_)); }

    // Finds the highlight segment below a home given as a relative path such as "1/5".
    HC_KEY HighlightSegment(const std::string& home);

    // As long as an item path such as (1, 5, 77), but its last value names a segment, so marking
    // it would mean moving a whole segment.
    const RenderId hidden_ = RenderId{1, 5, 9};
};

HC_KEY HighlightSelectionTest::HighlightSegment(const std::string& home)
{
    // The name is the decimal text of the current highlight colour's integer. It is read at call
    // time, so changing the colour after a mark would make this look for a different segment.
    const int key = Adapter().GetDisplayOptions()->GetHighlightColor().ToPositiveInt();
    return NodeSegment(home + "/" + std::to_string(key));
}

// A single Highlight of an unmarked id first takes off the marks already there: A must be back
// home and the count must be 1, not 2.
TEST_F(HighlightSelectionTest, HighlightReplacesPreviousHighlight)
{
    Adapter().Highlight(a_);
    Adapter().Highlight(b_);
    EXPECT_EQ(Holder().Count(), 1);
    EXPECT_TRUE(Holder().Contains(b_));
    EXPECT_TRUE(IsHome(nativeA_, "1/5"));
    EXPECT_FALSE(IsHome(nativeB_, "1/5"));
    ExpectDepths({0, 0, 0});
}

// Select keeps earlier marks. A and C have different homes, so two highlight segments are
// involved, one below 1/5 and one below 1/6.
TEST_F(HighlightSelectionTest, SelectAccumulates)
{
    Adapter().Select(a_);
    Adapter().Select(c_);
    EXPECT_EQ(Holder().Count(), 2);
    EXPECT_TRUE(Adapter().IsHighlighted(a_));
    EXPECT_TRUE(Adapter().IsHighlighted(c_));
    EXPECT_FALSE(IsHome(nativeA_, "1/5"));
    EXPECT_FALSE(IsHome(nativeC_, "1/6"));
}

// Highlight of an id that is already marked acts as a toggle and skips the clearing of other
// marks. B is marked beforehand to show this: it must still be marked after A has gone home.
TEST_F(HighlightSelectionTest, HighlightOfSelectedObjectOnlyUnmarksIt)
{
    Adapter().Select(b_);
    Adapter().Select(a_);
    Adapter().Highlight(a_);
    EXPECT_FALSE(Holder().Contains(a_));
    EXPECT_TRUE(IsHome(nativeA_, "1/5"));
    EXPECT_TRUE(Holder().Contains(b_));
    EXPECT_FALSE(IsHome(nativeB_, "1/5"));
}

// B is marked before the two calls on the hidden id so that both mistakes would show: clearing
// first would leave a count of 0, and marking the hidden segment would raise it to 2.
TEST_F(HighlightSelectionTest, HiddenObjectIsNeitherMarkedNorClearsMarks)
{
    HideSegment9();
    Adapter().Select(b_);
    Adapter().Highlight(hidden_);
    Adapter().Select(hidden_);
    EXPECT_EQ(Holder().Count(), 1);
    EXPECT_TRUE(Holder().Contains(b_));
    // The segment itself must not have been moved into a highlight segment below 1/5.
    EXPECT_EQ(OwnerOf(NodeSegment("1/5/9")), NodeSegment("1/5"));
}

// Unlike the single form, the list form adds to what is marked: C from before plus A and B from
// the list make 3, with the hidden entry passed over and not ending the loop.
TEST_F(HighlightSelectionTest, ListSkipsHiddenEntriesAndKeepsEarlierMarks)
{
    HideSegment9();
    Adapter().Select(c_);
    Adapter().Highlight(std::vector<RenderId>{a_, hidden_, b_});
    EXPECT_EQ(Holder().Count(), 3);
    EXPECT_TRUE(Holder().Contains(a_));
    EXPECT_TRUE(Holder().Contains(b_));
    EXPECT_TRUE(Holder().Contains(c_));
    EXPECT_FALSE(Holder().Contains(hidden_));
    EXPECT_EQ(OwnerOf(NodeSegment("1/5/9")), NodeSegment("1/5"));

    // An entry that is marked already is unmarked by the list.
    Adapter().Highlight(std::vector<RenderId>{c_});
    EXPECT_FALSE(Holder().Contains(c_));
    EXPECT_TRUE(IsHome(nativeC_, "1/6"));
}

TEST_F(HighlightSelectionTest, UnHighlightAndUnSelectAgree)
{
    // Lambdas pick the overload, since both names exist with and without an id. Both rows must
    // lead to the same state.
    const struct {
        const char* name;
        std::function<void(View3DAdapterHoops&, const RenderId&)> undoOne;
        std::function<void(View3DAdapterHoops&)> undoAll;
    } forms[] = {
        {"UnHighlight", [](View3DAdapterHoops& v, const RenderId& id) { v.UnHighlight(id); },
         [](View3DAdapterHoops& v) { v.UnHighlight(); }},
        {"UnSelect", [](View3DAdapterHoops& v, const RenderId& id) { v.UnSelect(id); },
         [](View3DAdapterHoops& v) { v.UnSelect(); }},
    };
    // The rows share one adapter, so the second row relies on the first having sent all three
    // items home.
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        Adapter().Select(a_);
        Adapter().Select(b_);
        Adapter().Select(c_);
        form.undoOne(Adapter(), b_);
        EXPECT_EQ(Holder().Count(), 2);
        EXPECT_TRUE(IsHome(nativeB_, "1/5"));
        form.undoAll(Adapter());
        EXPECT_TRUE(Holder().IsEmpty());
        EXPECT_TRUE(IsHome(nativeA_, "1/5"));
        EXPECT_TRUE(IsHome(nativeC_, "1/6"));
        // The highlight segment below 1/5 held A and B; neither may be left inside it.
        EXPECT_EQ(InspectObject(HighlightSegment("1/5")).item_count, 0);
        ExpectDepths({0, 0, 0});
    }
}

// A mark does not depend on the strategy object that made it: the id is in the holder and the home
// key is stored on the item as user data, so a later strategy has what it needs to undo it.
TEST_F(HighlightSelectionTest, MarksSurviveNewConstruction)
{
    Adapter().Select(a_);
    Adapter().StartConstruction(nullptr);
    Adapter().EndConstruction();
    EXPECT_TRUE(Holder().Contains(a_));
    // The fresh strategy undoes what the old one marked.
    Adapter().UnSelect();
    EXPECT_TRUE(Holder().IsEmpty());
    EXPECT_TRUE(IsHome(nativeA_, "1/5"));
}

// The whole way a host goes: build through the adapter, pick, highlight, pick the highlighted item,
// hide its node and show it again.
class BuiltSceneTest : public AdapterFixture {};

TEST_F(BuiltSceneTest, PickHighlightAndHideOnABuiltScene)
{
    OpenRootOnTopNode();
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().CreateNode(5, u"part"));
    // Two points of three coordinates, hence the count 6. The line runs from x = -0.55 to -0.45 at
    // y = 0.5, so the picks at (-0.5, 0.5) hit its middle.
    float points[6] = {-0.55f, 0.5f, 0.0f, -0.45f, 0.5f, 0.0f};
    Adapter().AddGeometryItem(Adapter().GetGeometryItemFactory()->CreatePolyline(77, points, 6));
    Adapter().CloseNode();
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();

    RenderId picked;
    ASSERT_TRUE(PickAt(Adapter(), kPicture, -0.5f, 0.5f, picked));
    ASSERT_EQ(picked, (RenderId{1, 5, 77}));
    const HC_KEY home = NodeSegment("1/5");
    // Resolved before the highlight, while the item still lies directly in its home; the key stays
    // valid after the move.
    const HC_KEY item = ResolveIn(home, 77);

    Adapter().Highlight(picked);
    const std::string highlightName = std::to_string(Adapter().GetDisplayOptions()->GetHighlightColor().ToPositiveInt());
    const HC_KEY highlight = NodeSegment("1/5/" + highlightName);
    EXPECT_TRUE(Adapter().IsHighlighted(picked));
    EXPECT_EQ(OwnerOf(item), highlight);
    // Slot 0 of the item's user data carries the key of its home segment, which the undo needs to
    // send it back.
    long long homeKey = 0;
    EXPECT_TRUE(ReadUserData(item, 0, homeKey));
    EXPECT_EQ(homeKey, home);
    const DrawnPart drawn = InspectPart(std::string(kPicturePath) + "/1/5/" + highlightName, item, "lines");
    EXPECT_TRUE(drawn.visible);
    // Green of 0.8 belongs to the default highlight colour (1, 0.8, 0).
    EXPECT_FLOAT_EQ(drawn.rgb[1], 0.8f);

    // Picking the highlighted item runs through the highlight segment; highlighting that keeps the mark.
    RenderId pickedAgain;
    ASSERT_TRUE(PickAt(Adapter(), kPicture, -0.5f, 0.5f, pickedAgain));
    // The four values are 1, 5, the highlight key and 77. This longer path is not the recorded id
    // (1, 5, 77), so highlighting it does not toggle the mark off as highlighting the recorded id
    // would.
    EXPECT_EQ(pickedAgain.Length(), 4);
    Adapter().Highlight(pickedAgain);
    EXPECT_TRUE(Adapter().IsHighlighted(picked));
    EXPECT_EQ(OwnerOf(item), highlight);

    KavloCore::IViewDoUndoStrategy& hide = HideStrategy();
    // Hiding a node also takes off the marks on items inside it, so the item is back in its home
    // before the node is shown again.
    ASSERT_TRUE(hide.Do(RenderId{1, 5}));
    EXPECT_FALSE(Adapter().IsHighlighted(picked));
    EXPECT_EQ(OwnerOf(item), home);
    RenderId hiddenPick;
    EXPECT_FALSE(PickAt(Adapter(), kPicture, -0.5f, 0.5f, hiddenPick));
    ASSERT_TRUE(hide.Undo(RenderId{1, 5}));
    EXPECT_TRUE(PickAt(Adapter(), kPicture, -0.5f, 0.5f, hiddenPick));
    ExpectNothingOpenBeyondPicture();
}

// A failure that is not a std::exception: the bottom of the segment manager's stack is not the
// picture, so the strategy's closing bracket ends with ClosePicture throwing its pointer.
struct FailureCase {
    // Becomes part of the test's name, so it must be unique among the rows.
    const char* name;
    // True for the undo operations, which need a mark to take off before they reach the failing
    // bracket.
    bool needsMark;
    // The forms that undo all marks ignore the id.
    std::function<void(View3DAdapterHoops&, const RenderId&)> call;
    // Compared as a whole, so spacing and wording must match the adapter's text exactly.
    const char* message;
};

// Both Highlight forms expect the same text, and Select's text names no parameter although the
// call takes an id. Adding a row also means changing the count in the suite's prefix below.
const FailureCase kFailureCases[] = {
    {"Highlight one", false, [](View3DAdapterHoops& v, const RenderId& id) { v.Highlight(id); },
     "Unrecognized Exception thrown from View3DAdapterHoops::Highlight( const EntityId& )"},
    {"Highlight list", false,
     [](View3DAdapterHoops& v, const RenderId& id) { v.Highlight(std::vector<RenderId>{id}); },
     "Unrecognized Exception thrown from View3DAdapterHoops::Highlight( const EntityId& )"},
    {"UnHighlight one", true, [](View3DAdapterHoops& v, const RenderId& id) { v.UnHighlight(id); },
     "Unrecognized Exception thrown from View3DAdapterHoops::UnHighlight( const EntityId& )"},
    {"UnHighlight all", true, [](View3DAdapterHoops& v, const RenderId&) { v.UnHighlight(); },
     "Unrecognized Exception thrown from View3DAdapterHoops::UnHighlight()"},
    {"Select", false, [](View3DAdapterHoops& v, const RenderId& id) { v.Select(id); },
     "Unrecognized Exception thrown from View3DAdapterHoops::Select()"},
    {"UnSelect one", true, [](View3DAdapterHoops& v, const RenderId& id) { v.UnSelect(id); },
     "Unrecognized Exception thrown from View3DAdapterHoops::UnSelect( const iRenderId& pick)"},
    {"UnSelect all", true, [](View3DAdapterHoops& v, const RenderId&) { v.UnSelect(); },
     "Unrecognized Exception thrown from View3DAdapterHoops::UnSelect()"},
};

class HighlightFailureTest : public HighlightSelectionTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Returns void because ASSERT_NE needs that.
    void PrepareFailure()
    {
        // The mark has to come first: once the other segment is at the bottom of the stack, Select
        // fails too.
        if (GetParam().needsMark) {
            Adapter().Select(a_);
        }
        ASSERT_NE(Segments().OpenSegment("/elsewhere"), -1);
    }
};

TEST_P(HighlightFailureTest, ReachesHostAsMessageWhenThrowingIsAllowed)
{
    PrepareFailure();
    KavloCore::ScopedAllowThrow allow(true);
    try {
        GetParam().call(Adapter(), a_);
        // Reached when the call returns normally, which would otherwise pass unnoticed.
        ADD_FAILURE() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    // The throwing path unwinds the whole stack, including the segment that PrepareFailure opened.
    EXPECT_EQ(Segments().NOpenSegments(), 0);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

TEST_P(HighlightFailureTest, IsSilentOtherwise)
{
    PrepareFailure();
    KavloCore::ScopedAllowThrow allow(false);
    EXPECT_NO_THROW(GetParam().call(Adapter(), a_));
    // Here the manager's count has to agree with the database's real depth, whatever that depth
    // is.
    EXPECT_EQ(GraphicsDb_Open_Depth(), Segments().NOpenSegments());
}

// Test names cannot contain spaces, so "Highlight one" becomes "Highlight_one".
INSTANTIATE_TEST_SUITE_P(SevenOperations, HighlightFailureTest, ::testing::ValuesIn(kFailureCases),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 if (c == ' ') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// A std::exception inside the strategy (the segment manager refusing to open the highlight segment)
// is swallowed even when throwing is allowed, and nothing is left open behind the picture.
TEST_F(HighlightSelectionTest, StandardExceptionIsSwallowedEvenWhenThrowingIsAllowed)
{
    // Allowed on purpose, to show that the silence does not come from the flag.
    KavloCore::ScopedAllowThrow allow(true);
    // The first open is the home's owner; the second creates the highlight segment.
    ASSERT_EQ(GraphicsDb_Inject("HC_Open_Segment", 2, GRAPHICSDB_INJECT_FAIL, ""), 1);
    EXPECT_NO_THROW(Adapter().Highlight(a_));
    // The failure comes before the item is moved, so neither the holder nor the tree shows a mark.
    EXPECT_TRUE(Holder().IsEmpty());
    EXPECT_TRUE(IsHome(nativeA_, "1/5"));
    // One segment may remain open, the picture itself.
    EXPECT_LE(Segments().NOpenSegments(), 1);
    EXPECT_EQ(GraphicsDb_Open_Depth(), Segments().NOpenSegments());

    // The next operation starts cleanly.
    Adapter().Highlight(a_);
    // The injection was aimed at the second open, which has passed, so the same call now succeeds.
    EXPECT_TRUE(Holder().Contains(a_));
    ExpectDepths({0, 0, 0});
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
