/*
 * Opens and deletes segments by key path against a small live tree, and checks what each path
 * leaves open. SetUp builds the tree and leaves the picture as the only open segment, so that is
 * the state each test starts from. Most tests take Depths() first, act through a RenderId and
 * compare the depths again, which shows a missing or surplus close at once. GetCurrentRenderId
 * turns the open stack back into a path, without the picture itself.
 */
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"

#include "hoops/hc.h"
#include "kavlocore/Node.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/testing/Access.h"

#include <gtest/gtest.h>

#include <string>

using KavloCore::RenderId;
using KavloCore::Testing::Access;

namespace KavloHoops {
namespace Testing {
namespace {

// Nodes 1 -> 5 -> 9 and 1 -> 8 -> 3 -> 7 built through the adapter; segment 5 also holds an include of
// segment 3, renumbered to 20, so that (1, 5, 20, 3, 7) reaches segment 7 through the include.
class RenderIdTest : public AdapterFixture {
protected:
    static constexpr unsigned long long kInclude = 20;

    void SetUp() override
    {
        AdapterFixture::SetUp();
        Adapter().StartConstruction(nullptr);
        ASSERT_TRUE(Adapter().OpenNode(1));
        ASSERT_TRUE(Adapter().CreateNode(5, u"five"));
        ASSERT_TRUE(Adapter().CreateNode(9, u"nine"));
        Adapter().CloseNode();
        // Node 5 is the open node here, so the include lands in segment 5. Its target is created
        // by pathname, before nodes 8 and 3 are built.
        const long long include = Segments().IncludeSegment(HC_Create_Segment(std::string(kPicturePath).append("/1/8/3").c_str()));
        ASSERT_EQ(HC_Renumber_Key(include, kInclude, "local"), static_cast<long long>(kInclude));
        Adapter().CloseNode();
        ASSERT_TRUE(Adapter().CreateNode(8, u"eight"));
        // Segment 3 already exists as the include's target, so opening is tried first and creating
        // is the fallback.
        ASSERT_TRUE(Adapter().OpenNode(3) || Adapter().CreateNode(3, u"three"));
        ASSERT_TRUE(Adapter().CreateNode(7, u"seven"));
        Adapter().EndConstruction();
        // Takes off whatever the build left above the picture; the count of 1 below is the
        // picture.
        Segments().CloseAllOpenSegments();
        ASSERT_EQ(Segments().NOpenSegments(), 1);
    }

    static std::string text(const RenderId& id) { return id.ToString(); }
};

TEST_F(RenderIdTest, KeyPathIsOpenedAndWrittenBack)
{
    const StackDepths before = Depths();
    ASSERT_TRUE(Segments().OpenSegment(RenderId{1, 5, 9}));
    EXPECT_EQ(Segments().NOpenSegments(), before.segments + 3);
    EXPECT_EQ(GraphicsDb_Open_Depth(), before.frames + 3);
    RenderId written;
    Segments().GetCurrentRenderId(written);
    EXPECT_EQ(text(written), "(1, 5, 9)");
    Segments().CloseSegments(3);
    ExpectDepths(before);
}

TEST_F(RenderIdTest, OnlyThePictureOpenWritesNothing)
{
    // Filled with two values beforehand, so a call that merely left the argument alone would fail
    // the length check.
    RenderId written{4, 4};
    Segments().GetCurrentRenderId(written);
    EXPECT_EQ(written.Length(), 0);
}

TEST_F(RenderIdTest, PathWithAnInvalidValueClosesDownToThePicture)
{
    ASSERT_TRUE(Segments().OpenSegment(RenderId{1}));
    // Key 5 can be opened and 999 cannot. The failure also takes off segment 1, which was open
    // before the call.
    EXPECT_FALSE(Segments().OpenSegment(RenderId{5, 999}));
    ExpectDepths({1, 0, 1});
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), Segments().GetPictureKey());
}

TEST_F(RenderIdTest, TryOpenSegmentLeavesTheStackAsItWas)
{
    ASSERT_TRUE(Segments().OpenSegment(RenderId{1}));
    const StackDepths before = Depths();
    // Same path as in the test above, but here segment 1 stays open and is closed by the test
    // itself.
    EXPECT_FALSE(Segments().TryOpenSegment(RenderId{5, 999}));
    ExpectDepths(before);
    Segments().CloseSegment();
}

TEST_F(RenderIdTest, IncludeIsEnteredAndTheTargetsKeyIsSteppedOver)
{
    const StackDepths before = Depths();
    ASSERT_TRUE(Segments().OpenSegment(RenderId{1, 5, kInclude, 3, 7}));
    // One push per segment entered: 1, 5, the included 3, then 7.
    EXPECT_EQ(Segments().NOpenSegments(), before.segments + 4);
    GraphicsDb_Frame frame{};
    ASSERT_EQ(GraphicsDb_Inspect_Frame(GraphicsDb_Open_Depth() - 1, &frame), 1);
    EXPECT_EQ(frame.key, NodeSegment("1/8/3/7"));
    RenderId written;
    Segments().GetCurrentRenderId(written);
    // The path written back holds the target's key 3 and not the include's key 20, so it has four
    // values for the five that were given.
    EXPECT_EQ(text(written), "(1, 5, 3, 7)");
    Segments().CloseSegments(4);
    ExpectDepths(before);
}

TEST_F(RenderIdTest, DeleteSegmentDeletesTheLastKeyInsideItsOwner)
{
    const StackDepths before = Depths();
    Segments().DeleteSegment(RenderId{1, 5, 9});
    EXPECT_EQ(NodeSegment("1/5/9"), -1);
    EXPECT_NE(NodeSegment("1/5"), -1);
    ExpectDepths(before);
}

TEST_F(RenderIdTest, DeleteSegmentThroughAnIncludeClosesOnlyWhatItOpened)
{
    const StackDepths before = Depths();
    // The four keys before the last open only three segments: 1, 5 and the included 3. Closing one
    // segment per key would take the picture off as well.
    Segments().DeleteSegment(RenderId{1, 5, kInclude, 3, 7});
    EXPECT_EQ(NodeSegment("1/8/3/7"), -1);
    ExpectDepths(before);
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), Segments().GetPictureKey());
}

TEST_F(RenderIdTest, DeleteSegmentOfAnUnopenablePathDeletesNothing)
{
    Segments().DeleteSegment(RenderId{1, 999, 9});
    EXPECT_NE(NodeSegment("1/5/9"), -1);
    Segments().DeleteSegment(RenderId{});
    ExpectDepths({1, 0, 1});
}

TEST_F(RenderIdTest, OpenNodesFillsTheOpenNodeStackAlongTheNodePath)
{
    Segments().ClosePicture();
    Segments().OpenPicture();
    EXPECT_TRUE(Adapter().OpenNodes(RenderId{1, 5, 9}));
    EXPECT_EQ(Access::OpenNodeCount(Adapter()), 3);
    EXPECT_EQ(Adapter().GetCurrentOpenNode()->Id(), 9u);
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), 9);
    Adapter().CloseAllOpenNodes();
    ExpectNothingOpenBeyondPicture();

    // Node 6 does not exist: two nodes are pushed, and the key path fails.
    EXPECT_FALSE(Adapter().OpenNodes(RenderId{1, 5, 6}));
    EXPECT_EQ(Access::OpenNodeCount(Adapter()), 2);
    // A failed OpenNodes keeps the nodes it managed to push, so the caller still has to close
    // them.
    Adapter().CloseAllOpenNodes();
    ExpectNothingOpenBeyondPicture();
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
