// Marking with identifiers that name nothing markable: refused, with both stacks, the selection holder
// and the graphics database left as they were.
#include "bridge/View3DAdapterHoopsOpenGLFactory.h"
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"
#include "support/MarkingScene.h"

#include "graphicsdb/testing/inspect.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/SelectionHolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using KavloCore::RenderId;

namespace KavloHoops {
namespace Testing {
namespace {

// All 64 bits set. Read as a signed number this is -1, the value that means no key in the graphics
// calls.
constexpr unsigned long long kAllBits = ~0ull;

// Segments 1 -> 5 -> 9 under the picture, with polyline 77 in 9; nothing is marked.
class MarkingBadInputTest : public AdapterFixture {
protected:
    void SetUp() override
    {
        AdapterFixture::SetUp();
        AddPolyline(Segments(), {1, 5, 9}, 77, 0.0f, 0.0f);
    }

    // Takes the stack depths and the change counter, runs the call and compares. The counter also
    // catches a change that was made and then taken back, which the final state would not show.
    // The selection holder must be empty afterwards, so use this just where nothing is marked.
    void ExpectUnchangedBy(const std::function<void()>& call)
    {
        const StackDepths depths = Depths();
        const long long changes = ChangeCounter();
        call();
        ExpectDepths(depths);
        EXPECT_EQ(ChangeCounter(), changes);
        EXPECT_TRUE(Adapter().GetSelectionHolder()->IsEmpty());
        EXPECT_EQ(ConsistencyReport(), "");
    }
};

struct BadId {
    const char* name;
    RenderId id;
};

// Read against the tree 1, 5, 9 with item 77: UnknownItem names no item of segment 9, UnknownNode
// passes through a node 6 that does not exist, and PastTheItem goes one value below the polyline.
const BadId kBadIds[] = {
    {"Empty", RenderId()},
    {"Zero", RenderId{0}},
    {"AllBits", RenderId{kAllBits, kAllBits, kAllBits}},
    {"UnknownItem", RenderId{1, 5, 9, 12345}},
    {"ItemZero", RenderId{1, 5, 9, 0}},
    {"UnknownNode", RenderId{1, 6, 77}},
    {"PastTheItem", RenderId{1, 5, 9, 77, 3}},
    // The last value names a node's segment, not geometry: moving it would take the node away.
    {"NodeSegment", RenderId{1, 5, 9}},
    {"TopNodeSegment", RenderId{1, 5}},
};

class MarkingWithBadId : public MarkingBadInputTest, public ::testing::WithParamInterface<BadId> {};

TEST_P(MarkingWithBadId, MarksNothing)
{
    const RenderId& id = GetParam().id;
    // One snapshot spans the whole sequence, so an undo cannot cover up something that a mark did
    // before it.
    ExpectUnchangedBy([&]() {
        Adapter().Highlight(id);
        Adapter().Select(id);
        // The list form with the same id twice must refuse both entries.
        Adapter().Highlight(std::vector<RenderId>{id, id});
        EXPECT_FALSE(Adapter().IsHighlighted(id));
        Adapter().UnHighlight(id);
        Adapter().UnSelect(id);
        EXPECT_FALSE(HideStrategy().Undo(id));
        EXPECT_FALSE(HideStrategy().IsDone(id));
    });
}

TEST_P(MarkingWithBadId, ThrowsNothingWhenThrowingIsAllowed)
{
    // In force until the end of the test, so it covers the calls made inside the lambda.
    KavloCore::ScopedAllowThrow allow(true);
    ExpectUnchangedBy([&]() {
        EXPECT_NO_THROW(Adapter().Highlight(GetParam().id));
        EXPECT_NO_THROW(Adapter().Select(GetParam().id));
        EXPECT_NO_THROW(Adapter().UnSelect(GetParam().id));
    });
}

INSTANTIATE_TEST_SUITE_P(Ids, MarkingWithBadId, ::testing::ValuesIn(kBadIds),
                         [](const ::testing::TestParamInfo<BadId>& info) { return info.param.name; });

TEST_F(MarkingBadInputTest, NodeSegmentStaysWhereTheHostTreeHasIt)
{
    // The key is read before the call: comparing it afterwards shows that the very same segment is
    // still below 5, not just one with the same name.
    const HC_KEY nine = NodeSegment("1/5/9");
    Adapter().Select(RenderId{1, 5, 9});
    EXPECT_EQ(NodeSegment("1/5/9"), nine);
    EXPECT_EQ(OwnerOf(nine), NodeSegment("1/5"));
    ExpectNothingOpenBeyondPicture();
}

TEST_F(MarkingBadInputTest, UndoingWithNothingMarkedChangesNothing)
{
    ExpectUnchangedBy([&]() {
        Adapter().UnHighlight();
        Adapter().UnSelect();
        HideStrategy().UndoAll();
        // An empty id stands for the open segment during a build. Nothing is open here, so there
        // is nothing to hide.
        EXPECT_FALSE(HideStrategy().Do(RenderId()));
    });
}

// An adapter whose picture was never set has nowhere to mark or hide: every call refuses quietly, and
// nothing the picture bracket throws reaches the host.
TEST_F(MarkingBadInputTest, AdapterWithoutAPictureMarksAndHidesNothing)
{
    View3DAdapterHoopsOpenGLFactory factory;
    // The caller owns the adapter that the factory makes, hence the unique_ptr.
    std::unique_ptr<KavloCore::AView3DAdapter> bare(factory.MakeView3DAdapter());
    const RenderId item{1, 5, 9, 77};
    KavloCore::ScopedAllowThrow allow(true);
    // The snapshot watches the fixture's adapter, whose picture does contain item 77, so it shows
    // that nothing was marked there instead. The bare adapter's own selection holder is checked at
    // the end of the lambda.
    ExpectUnchangedBy([&]() {
        EXPECT_NO_THROW(EXPECT_FALSE(bare->GetHideStrategy()->Do(item)));
        EXPECT_NO_THROW(EXPECT_FALSE(bare->GetHideStrategy()->Undo(item)));
        EXPECT_NO_THROW(EXPECT_FALSE(bare->GetHighlightStrategy()->Do(item)));
        EXPECT_NO_THROW(bare->Highlight(item));
        EXPECT_NO_THROW(bare->Select(item));
        EXPECT_FALSE(bare->IsHighlighted(item));
        EXPECT_TRUE(bare->GetSelectionHolder()->IsEmpty());
    });
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
