/*
 * Checks how a node with several parents is kept in both trees: the host node lists all its
 * parents, while in the database one parent's segment contains the node's segment and the others
 * hold includes of it. AddReference, called with the referencing node open, adds the parent and
 * the include and takes both back if a step fails. DeleteNode with a path removes an include, or
 * passes the segment on to the next parent that survives. Parent order therefore matters, and the
 * tests set it up by first referencing node 9, which was created under 5, from 7 and sometimes
 * from a further node.
 */
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"

#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"
#include "kavlocore/Node.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/testing/RecordingView3D.h"
#include "kavlocore/testing/TestGeometryItem.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

using KavloCore::GeoNode;
using KavloCore::Node;
using KavloCore::RenderId;
using KavloCore::Testing::TestGeometryItem;

namespace KavloHoops {
namespace Testing {
namespace {

// Nodes 1 -> 5 -> 9 (9 with the child 90) and 1 -> 7, built through the adapter; the build is over and
// the picture is the only open segment.
class ReferencesTest : public AdapterFixture {
protected:
    void SetUp() override
    {
        AdapterFixture::SetUp();
        Adapter().StartConstruction(nullptr);
        ASSERT_TRUE(Adapter().OpenNode(1));
        ASSERT_TRUE(Adapter().CreateNode(5, u"five"));
        ASSERT_TRUE(Adapter().CreateNode(9, u"nine"));
        ASSERT_TRUE(Adapter().CreateNode(90, u"ninety"));
        // Three closes pop 90, 9 and 5 and leave the root open, so that 7 becomes a child of the
        // root and not of 5.
        Adapter().CloseNode();
        Adapter().CloseNode();
        Adapter().CloseNode();
        ASSERT_TRUE(Adapter().CreateNode(7, u"seven"));
        Adapter().CloseNode();
        Adapter().CloseNode();
        Adapter().EndConstruction();
    }

    // The result is null when the path finds nothing, and also when it leads to a leaf, since a
    // plain GeoNode is no Node.
    Node* node(const RenderId& path) { return dynamic_cast<Node*>(Adapter().GetNode(path)); }

    // Opens node 7 inside a build and references node 9 from it; the build is closed again.
    bool referenceNineFromSeven()
    {
        Adapter().StartConstruction(nullptr);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(Adapter().OpenNode(1));
        EXPECT_TRUE(Adapter().OpenNode(7));
        const StackDepths before = Depths();
        // The path names the shared node by way of its present parent 5. The new parent is not
        // passed: it is the node open at this moment, 7.
        const bool added = Adapter().AddReference(RenderId{1, 5, 9});
        // Success leaves node 9 pushed and asks for one CloseNode, whereas failure pushes nothing.
        // The depths must come out the same either way.
        if (added) {
            EXPECT_EQ(Adapter().GetCurrentOpenNode(), node({1, 5, 9}));
            Adapter().CloseNode();
        }
        ExpectDepths(before);
        Adapter().CloseNode();
        Adapter().CloseNode();
        Adapter().EndConstruction();
        ExpectNothingOpenBeyondPicture();
        return added;
    }

    // Inside a build, makes node id under the node that the ids of parentPath lead to, and references
    // node 9 from it; the build is closed again.
    void referenceNineFromNewNode(const std::vector<unsigned long long>& parentPath, unsigned long long id)
    {
        Adapter().StartConstruction(nullptr);
        for (const unsigned long long open : parentPath) {
            ASSERT_TRUE(Adapter().OpenNode(open));
        }
        ASSERT_TRUE(Adapter().CreateNode(id, u"referencing"));
        ASSERT_TRUE(Adapter().AddReference(RenderId{1, 5, 9}));
        // The two extra closes are for the new node and the referenced node 9. With the parent
        // path {1, 5} that makes four: 9, the new node, 5 and 1.
        for (std::size_t k = 0; k < parentPath.size() + 2; ++k) {
            Adapter().CloseNode();
        }
        Adapter().EndConstruction();
    }
};

TEST_F(ReferencesTest, SharedNodeIsIncludedUnderItsSecondParent)
{
    ASSERT_TRUE(referenceNineFromSeven());
    const long long seven = NodeSegment("1/7");
    const std::vector<GraphicsDb_Object> includes = IncludesOf(seven);
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].target, NodeSegment("1/5/9"));
    // The include answers to the same id as the shared segment, so looking up 9 works under either
    // parent. Under node 7 it resolves to the include's own key, not to that of the segment.
    EXPECT_EQ(includes[0].renumbered_key, 9);
    EXPECT_EQ(ResolveIn(seven, 9), includes[0].native_key);
    ASSERT_NE(node({1, 5, 9}), nullptr);
    EXPECT_EQ(node({1, 5, 9})->Parents().size(), 2u);
    // Both paths reach one and the same host object; the reference makes no copy.
    EXPECT_EQ(node({1, 7, 9}), node({1, 5, 9}));
}

TEST_F(ReferencesTest, FirstParentHoldingOnlyAnIncludeIsFollowedToTheSharedSegment)
{
    ASSERT_TRUE(referenceNineFromSeven());
    Node* nine = node({1, 5, 9});
    // The host forgets the first parent; node 7, which holds only the include, becomes the first.
    ASSERT_TRUE(nine->RemoveFromParents(node({1, 5})));
    // From here the host and the database disagree: node 9's first parent is 7, but its segment
    // still lies under 5.
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().CreateNode(11, u"eleven"));
    const StackDepths before = Depths();
    // Looking up 9 under node 7 finds an include. It has to be followed to its target, so that the
    // new include points to the real segment and not to another include.
    ASSERT_TRUE(Adapter().AddReference(RenderId{1, 7, 9}));
    Adapter().CloseNode();
    ExpectDepths(before);
    // Only node 9 was closed above. Nodes 11 and 1 are still open and are popped here.
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();

    const std::vector<GraphicsDb_Object> includes = IncludesOf(NodeSegment("1/11"));
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].target, NodeSegment("1/5/9"));
    EXPECT_EQ(includes[0].renumbered_key, 9);
}

TEST_F(ReferencesTest, DeletingThroughTheReferencePathRemovesOnlyTheInclude)
{
    ASSERT_TRUE(referenceNineFromSeven());
    const StackDepths before = Depths();
    // The last step of the path decides which parent is meant. Node 7 holds only an include, so
    // the segment under 5 and its subtree have no reason to change.
    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 7, 9}));
    ExpectDepths(before);
    EXPECT_TRUE(IncludesOf(NodeSegment("1/7")).empty());
    EXPECT_NE(NodeSegment("1/5/9"), -1);
    ASSERT_NE(node({1, 5, 9}), nullptr);
    EXPECT_EQ(node({1, 5, 9})->Parents().size(), 1u);
    EXPECT_EQ(node({1, 7, 9}), nullptr);
}

TEST_F(ReferencesTest, DeletingThroughTheFirstParentMovesTheSharedSegmentToTheNextParent)
{
    ASSERT_TRUE(referenceNineFromSeven());
    // The key is kept because it survives a move: finding it again under node 7 proves that the
    // segment was moved and not built anew.
    const HC_KEY shared = NodeSegment("1/5/9");
    const StackDepths before = Depths();
    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 5, 9}));
    ExpectDepths(before);

    // The host node lives on under node 7, and so does its segment, with its subtree: it takes the
    // place and the local key of node 7's include.
    EXPECT_EQ(node({1, 5, 9}), nullptr);
    ASSERT_NE(node({1, 7, 9}), nullptr);
    EXPECT_EQ(node({1, 7, 9})->Parents().size(), 1u);
    EXPECT_TRUE(SubsegmentNames(NodeSegment("1/5")).empty());
    EXPECT_EQ(NodeSegment("1/7/9"), shared);
    EXPECT_NE(NodeSegment("1/7/9/90"), -1);
    const HC_KEY seven = NodeSegment("1/7");
    EXPECT_TRUE(IncludesOf(seven).empty());
    // Before the deletion, 9 resolved to the include in this segment. Now it must give the segment
    // itself, or a later lookup by id would miss it.
    EXPECT_EQ(ResolveIn(seven, 9), shared);
    EXPECT_EQ(ConsistencyReport(), "");
    ExpectNothingOpenBeyondPicture();

    // Deleting it again through its one parent takes it away.
    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 7, 9}));
    // With no parent left to take it over, the segment is really deleted. Asking by key also rules
    // out that it was merely moved elsewhere.
    EXPECT_FALSE(ObjectExists(shared));
}

TEST_F(ReferencesTest, ParentsBeyondTheNextKeepTheirIncludesOfTheMovedSegment)
{
    ASSERT_TRUE(referenceNineFromSeven());
    // Node 9 now has the parents 5, 7 and 11 in that order, so 7 is next in line for the segment
    // and 11 keeps an include.
    referenceNineFromNewNode({1}, 11);
    const HC_KEY shared = NodeSegment("1/5/9");

    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 5, 9}));

    EXPECT_EQ(node({1, 7, 9})->Parents().size(), 2u);
    EXPECT_EQ(NodeSegment("1/7/9"), shared);
    const std::vector<GraphicsDb_Object> includes = IncludesOf(NodeSegment("1/11"));
    ASSERT_EQ(includes.size(), 1u);
    // The move leaves the key as it was, so node 11's include still points to the right segment.
    EXPECT_EQ(includes[0].target, shared);
    EXPECT_EQ(node({1, 11, 9}), node({1, 7, 9}));
    EXPECT_EQ(ConsistencyReport(), "");
}

TEST_F(ReferencesTest, DeletingAnAncestorHandsTheSharedSegmentOnToTheParentThatKeepsIt)
{
    ASSERT_TRUE(referenceNineFromSeven());
    const HC_KEY shared = NodeSegment("1/5/9");

    // The path names 5, not 9. Node 9 is below it but has a parent outside the deleted subtree, so
    // its segment has to leave before segment 5 goes.
    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 5}));

    EXPECT_EQ(Adapter().GetRootNode()->GetChild(5), nullptr);
    EXPECT_EQ(NodeSegment("1/5"), -1);
    ASSERT_NE(node({1, 7, 9}), nullptr);
    EXPECT_EQ(NodeSegment("1/7/9"), shared);
    // Child 90 travels with the segment it lies in, though it has no other parent of its own.
    EXPECT_NE(NodeSegment("1/7/9/90"), -1);
    EXPECT_TRUE(IncludesOf(NodeSegment("1/7")).empty());
    EXPECT_EQ(ConsistencyReport(), "");
    ExpectNothingOpenBeyondPicture();
}

TEST_F(ReferencesTest, NodeWhoseParentsAllGoGoesWithThem)
{
    // Node 6 under 5 references 9, which 5 holds too: deleting 5 takes both of 9's parents.
    referenceNineFromNewNode({1, 5}, 6);
    const HC_KEY shared = NodeSegment("1/5/9");
    // This makes sure that the second parent really holds an include; otherwise the test would
    // only repeat the deletion of an unshared node.
    ASSERT_EQ(IncludesOf(NodeSegment("1/5/6")).size(), 1u);

    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 5}));

    EXPECT_EQ(Adapter().GetRootNode()->GetChild(5), nullptr);
    // Parents 5 and 6 both lie inside the deleted subtree, so there is no surviving parent to hand
    // the segment to. A search by key shows that it has not ended up somewhere else.
    EXPECT_FALSE(ObjectExists(shared));
    EXPECT_EQ(SubsegmentNames(NodeSegment("1")), (std::vector<std::string>{"7"}));
    EXPECT_EQ(ConsistencyReport(), "");
}

TEST_F(ReferencesTest, SharedSegmentThatCannotMoveIsDeletedAsBefore)
{
    ASSERT_TRUE(referenceNineFromSeven());
    // A segment of the same name in node 7's segment, made behind the host: the move is refused.
    HC_Open_Segment_By_Key(NodeSegment("1/7"));
    // Segments are named by id, so this one occupies the name the shared segment would need under
    // node 7.
    const HC_KEY stranger = HC_Create_Segment("9");
    HC_Close_Segment();

    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 5, 9}));

    // The host node outlives its segment here: it is still a child of 7, while the segment and the
    // include that pointed to it are gone.
    ASSERT_NE(node({1, 7, 9}), nullptr);
    EXPECT_EQ(NodeSegment("1/5/9"), -1);
    EXPECT_TRUE(IncludesOf(NodeSegment("1/7")).empty());
    // The segment that blocked the move was not made by the adapter, and it must not be replaced
    // or removed to make room.
    EXPECT_TRUE(ObjectExists(stranger));
    EXPECT_EQ(ConsistencyReport(), "");
    ExpectNothingOpenBeyondPicture();
}

TEST_F(ReferencesTest, SharedSegmentLeftOpenBehindTheHostKeepsTheIncludeOfItsOtherParent)
{
    ASSERT_TRUE(referenceNineFromSeven());
    const HC_KEY shared = NodeSegment("1/5/9");
    // Opened through the database directly, so the adapter's own stacks know nothing of it. It has
    // to stay open for the whole of the deletion and is closed straight after.
    HC_Open_Segment_By_Key(shared);

    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 5, 9}));
    HC_Close_Segment();

    // Neither moved nor deleted while open: node 7 still shows it through its include.
    EXPECT_TRUE(ObjectExists(shared));
    const std::vector<GraphicsDb_Object> includes = IncludesOf(NodeSegment("1/7"));
    // The include is kept because its target lives on. Dropping it would leave node 9 in the host
    // tree under 7 with nothing to show it there.
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].target, shared);
    EXPECT_EQ(includes[0].renumbered_key, 9);
    EXPECT_EQ(ConsistencyReport(), "");
}

TEST_F(ReferencesTest, DeletingAnUnsharedSubtree)
{
    const StackDepths before = Depths();
    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 5}));
    ExpectDepths(before);
    EXPECT_EQ(Adapter().GetRootNode()->GetChild(5), nullptr);
    EXPECT_EQ(NodeSegment("1/5"), -1);
    EXPECT_EQ(SubsegmentNames(NodeSegment("1")), (std::vector<std::string>{"7"}));
    // The second attempt finds no such node and an empty path names none; both return false.
    EXPECT_FALSE(Adapter().DeleteNode(RenderId{1, 5}));
    EXPECT_FALSE(Adapter().DeleteNode(RenderId{}));
}

TEST_F(ReferencesTest, UnopenableFirstParentLeavesBothTreesAsTheyWere)
{
    // Deleting segment 5 takes the segment of node 9 with it, while the host tree keeps both
    // nodes. AddReference then has no segment to include.
    HC_Delete_By_Key(NodeSegment("1/5"));
    EXPECT_FALSE(referenceNineFromSeven());
    EXPECT_EQ(node({1, 5, 9})->Parents().size(), 1u);
    EXPECT_EQ(node({1, 7, 9}), nullptr);
    EXPECT_TRUE(IncludesOf(NodeSegment("1/7")).empty());
}

TEST_F(ReferencesTest, RefusedIncludeTakesTheHostReferenceBack)
{
    // The failure is set up after SetUp has built the tree. Node 9 must be left with its one old
    // parent, or the host would show a child under 7 that the database lacks.
    ASSERT_EQ(GraphicsDb_Inject("HC_Include_Segment_By_Key", 1, GRAPHICSDB_INJECT_FAIL, ""), 1);
    EXPECT_FALSE(referenceNineFromSeven());
    EXPECT_EQ(node({1, 5, 9})->Parents().size(), 1u);
    EXPECT_EQ(node({1, 7, 9}), nullptr);
    EXPECT_TRUE(IncludesOf(NodeSegment("1/7")).empty());
}

TEST_F(ReferencesTest, RefusedRenumberingTakesTheIncludeAndTheReferenceBack)
{
    // The include already exists when its renumbering fails, so there are two things to undo: the
    // include in segment 7 and the host's second parent.
    ASSERT_EQ(GraphicsDb_Inject("HC_Renumber_Key", 1, GRAPHICSDB_INJECT_FAIL, ""), 1);
    EXPECT_FALSE(referenceNineFromSeven());
    EXPECT_EQ(node({1, 5, 9})->Parents().size(), 1u);
    EXPECT_TRUE(IncludesOf(NodeSegment("1/7")).empty());
}

// A failed OpenNodes closes every segment but leaves the nodes open: an include made then would land in
// the picture and answer there to the shared node's id.
TEST_F(ReferencesTest, ReferenceIsRefusedWhileTheReferencingNodesSegmentIsNotOpen)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().OpenNode(7));
    // Node 404 does not exist. The failed call leaves 7 as the current node but the picture as the
    // current segment, the mismatch that AddReference has to notice.
    EXPECT_FALSE(Adapter().OpenNodes(RenderId{1, 404}));
    ASSERT_EQ(Adapter().GetCurrentOpenNode(), node({1, 7}));
    const long long picture = Adapter().GetSegmentManager()->GetPictureKey();
    ASSERT_EQ(Adapter().GetSegmentManager()->GetCurrentOpenSegment(), picture);
    // The picture's includes are counted first, so the later check finds an added one without
    // assuming that there were none.
    const auto picturesIncludes = IncludesOf(picture);

    EXPECT_FALSE(Adapter().AddReference(RenderId{1, 5, 9}));

    EXPECT_EQ(Adapter().GetCurrentOpenNode(), node({1, 7}));
    EXPECT_EQ(node({1, 5, 9})->Parents().size(), 1u);
    EXPECT_EQ(IncludesOf(picture).size(), picturesIncludes.size());
    EXPECT_TRUE(IncludesOf(NodeSegment("1/7")).empty());
    // Nodes 1 and 7 are still on the stack although their segments are closed.
    Adapter().CloseAllOpenNodes();
    Adapter().EndConstruction();
}

TEST_F(ReferencesTest, ReferencesToLeavesOrUnknownNodesAreRefused)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().CreateGeoNode(40, u"leaf"));
    Adapter().CloseNode();
    ASSERT_TRUE(Adapter().OpenNode(7));
    const StackDepths before = Depths();
    // Node 40 exists but is a leaf and has no segment that could be included. Node 404 does not
    // exist at all.
    EXPECT_FALSE(Adapter().AddReference(RenderId{1, 40}));
    EXPECT_FALSE(Adapter().AddReference(RenderId{1, 404}));
    EXPECT_FALSE(Adapter().AddReference(RenderId{1}));  // the root has no parent
    ExpectDepths(before);
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(ReferencesTest, ClearAllKeepsChild60000AndDetachesASharedTopLevelChild)
{
    Node* root = Adapter().GetRootNode();
    // These nodes are made on the host alone. Node 20 ends up with two parents, the root and
    // 60000, which is what decides its fate below.
    auto* kept = static_cast<Node*>(root->CreateChildNode(60000));
    auto* shared = static_cast<Node*>(root->CreateChildNode(20));
    ASSERT_TRUE(kept->AddChild(shared));
    shared->CreateChildNode(21);

    Adapter().ClearAll();
    EXPECT_EQ(root->Children().size(), 1u);
    EXPECT_EQ(root->GetChild(60000), kept);
    // ClearAll cuts the root's link to node 20, and the one through the kept child holds. Node 20
    // itself is still emptied: its child 21 is gone.
    EXPECT_EQ(kept->GetChild(20), shared);
    EXPECT_EQ(shared->Parents().size(), 1u);
    EXPECT_TRUE(shared->Children().empty());
    EXPECT_EQ(View().Count(KavloCore::Testing::RecordingView3D::kOnClearAll), 1);
    // Clearing is host-side only.
    EXPECT_NE(NodeSegment("1/5/9"), -1);
}

TEST_F(ReferencesTest, ClearAllWithNoNodeOpenLeavesTheCallersSegmentsOpen)
{
    // The embedding application holds a key path open below the picture, with no node open.
    Segments().CloseAllOpenSegments();
    // The path opens two segments, 1 and 5, which is why the test closes two at the end.
    ASSERT_TRUE(Segments().OpenSegment(RenderId{1, 5}));
    const StackDepths before = Depths();
    // The text of the stack is compared as well as its depth, since closing and reopening other
    // segments could leave the depth unchanged.
    const std::string stack = Segments().ToString();
    Adapter().ClearAll();
    ExpectDepths(before);
    EXPECT_EQ(Segments().ToString(), stack);
    GraphicsDb_Frame frame{};
    ASSERT_EQ(GraphicsDb_Inspect_Frame(GraphicsDb_Open_Depth() - 1, &frame), 1);
    // The database's innermost frame is checked too, because the segment manager's own record
    // could still look right after the real segment was closed.
    EXPECT_EQ(frame.key, NodeSegment("1/5"));
    EXPECT_TRUE(Adapter().GetRootNode()->Children().empty());
    Segments().CloseSegments(2);
}

TEST_F(ReferencesTest, GeometryGoesToTheOpenNodeOnly)
{
    const int live = TestGeometryItem::LiveCount();
    // The unique_ptr keeps ownership. If the adapter took the item although no node is open, it
    // would have two owners.
    auto loose = std::make_unique<TestGeometryItem>(300);
    Adapter().AddGeometryItem(loose.get());  // no open node: the item stays the caller's
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().OpenNode(7));
    // There is no unique_ptr here because the open node takes the item over.
    auto* item = new TestGeometryItem(301);
    Adapter().AddGeometryItem(item);
    ASSERT_EQ(node({1, 7})->Geometry().size(), 1u);
    EXPECT_EQ(node({1, 7})->Geometry()[0], item);
    Adapter().EndConstruction();
    EXPECT_FALSE(Adapter().DeleteGeometry(RenderId{1, 7, 301}));
    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 7}));
    // Of the two items made in this test only the loose one is left: item 301 was destroyed
    // together with node 7.
    EXPECT_EQ(TestGeometryItem::LiveCount(), live + 1);
}

TEST_F(ReferencesTest, DeleteNodeByIdIsHostSideOnly)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    // The argument type picks the overload: an unsigned long long is a bare id, a RenderId is a
    // path. The bare id removes only the host node, and segment 7 stays in the database.
    EXPECT_TRUE(Adapter().DeleteNode(7ull));
    EXPECT_EQ(node({1, 7}), nullptr);
    EXPECT_NE(NodeSegment("1/7"), -1);
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
