/*
 * Runs whole builds through the scene adapter and checks that the host's node tree, the stack of
 * open nodes and the segment tree of the graphics database keep in step. A build is
 * StartConstruction, then OpenNode or CreateNode calls paired with CloseNode, then
 * EndConstruction, which also closes whatever is still open. Tests of single calls take a Depths()
 * snapshot first, because nodes, segments and frames can move apart: a leaf, or a group that fails
 * to open, adds a node and no segment. Adapter failures normally return false and throw only under
 * ScopedAllowThrow, while refusals by the segment manager throw without it.
 */
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"

#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"
#include "kavlocore/Node.h"
#include "kavlocore/testing/Access.h"
#include "kavlocore/testing/RecordingView3D.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>

using KavloCore::GeoNode;
using KavloCore::Node;
using KavloCore::Testing::Access;
using KavloCore::Testing::RecordingView3D;

namespace KavloHoops {
namespace Testing {
namespace {

class NodeConstructionTest : public AdapterFixture {
protected:
    // Root 1 with the grouping child 5, built the way the host does it.
    void buildRootWithChild5()
    {
        Adapter().StartConstruction(nullptr);
        // A failing ASSERT returns from this helper only, so the calling test goes on with
        // whatever was built. ASSERT also needs the helper to return void.
        ASSERT_TRUE(Adapter().OpenNode(1));
        ASSERT_TRUE(Adapter().CreateNode(5, u"five"));
        Adapter().CloseNode();
        Adapter().CloseNode();
        Adapter().EndConstruction();
    }

    // Exception is named by the caller and Call is deduced. The message has to match in full,
    // double spaces included. An exception of an unrelated type is not caught here and leaves
    // through the test body.
    template <typename Exception, typename Call> void expectThrow(Call call, const std::string& message)
    {
        try {
            call();
            ADD_FAILURE() << "no exception, expected: " << message;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
};

TEST_F(NodeConstructionTest, FirstBuildCreatesRenumberedSegmentsUnderThePicture)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), 1);
    EXPECT_EQ(Segments().NOpenSegments(), 2);  // the picture, then the root's segment
    ASSERT_TRUE(Adapter().CreateNode(5, u"five"));
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), 5);
    Adapter().CloseNode();
    Adapter().CloseNode();
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();

    EXPECT_EQ(SubsegmentNames(PictureKey()), (std::vector<std::string>{"1"}));
    EXPECT_EQ(SubsegmentNames(NodeSegment("1")), (std::vector<std::string>{"5"}));
    // The id is a key local to the parent segment: 1 is resolved in the picture and 5 in segment
    // 1. Both have to lead to the same segments as the name paths "1" and "1/5".
    EXPECT_EQ(ResolveIn(PictureKey(), 1), NodeSegment("1"));
    EXPECT_EQ(ResolveIn(NodeSegment("1"), 5), NodeSegment("1/5"));
    ASSERT_NE(Adapter().GetRootNode()->GetChild(5), nullptr);
    EXPECT_EQ(Adapter().GetRootNode()->GetChild(5)->GetName(), u"five");
}

TEST_F(NodeConstructionTest, SecondBuildReopensTheSegmentsByKey)
{
    buildRootWithChild5();
    // The keys are kept from the first build, so the checks below can tell a reopened segment from
    // a new one of the same name.
    const long long root = NodeSegment("1");
    const long long five = NodeSegment("1/5");

    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().OpenNode(5));
    GraphicsDb_Frame frame{};
    // Frames are counted from 0, so depth minus 1 is the innermost one. Its key is the database's
    // own, whereas GetCurrentOpenSegment() would only answer with the id 5.
    ASSERT_EQ(GraphicsDb_Inspect_Frame(GraphicsDb_Open_Depth() - 1, &frame), 1);
    EXPECT_EQ(frame.key, five);
    Adapter().CloseNode();
    Adapter().CloseNode();
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();

    EXPECT_EQ(NodeSegment("1"), root);
    // One subsegment on each level shows that the second build added nothing beside the segments
    // of the first.
    EXPECT_EQ(SubsegmentNames(PictureKey()).size(), 1u);
    EXPECT_EQ(SubsegmentNames(root).size(), 1u);
}

TEST_F(NodeConstructionTest, HostViewOpensTheRootAtTheStartOfABuild)
{
    // With this set, the view opens the root during StartConstruction, so the test creates node 5
    // without an OpenNode(1) of its own.
    OpenRootOnTopNode();
    Adapter().StartConstruction(nullptr);
    EXPECT_EQ(Adapter().GetCurrentOpenNode(), Adapter().GetRootNode());
    ASSERT_TRUE(Adapter().CreateNode(5, u"five"));
    // This pops node 5 only. The root opened by the view stays on the stack until EndConstruction
    // closes it.
    Adapter().CloseNode();
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
    EXPECT_NE(NodeSegment("1/5"), -1);
}

TEST_F(NodeConstructionTest, LeavesPushANodeButNoSegment)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    const StackDepths depths = Depths();
    // The error count is compared after the leaf is closed: closing it must neither take segment 1
    // off the stack nor make the database report an error.
    const long long errors = GraphicsDb_Error_Count();
    ASSERT_TRUE(Adapter().CreateGeoNode(8, u"leaf"));
    // The node stack grows by one while segments and frames stand still, so the stacks have
    // different depths as long as a leaf is open. CloseNode has to know which kind of node it
    // pops.
    EXPECT_EQ(Depths().nodes, depths.nodes + 1);
    EXPECT_EQ(Depths().segments, depths.segments);
    EXPECT_EQ(Depths().frames, depths.frames);
    Adapter().CloseNode();
    ExpectDepths(depths);
    EXPECT_EQ(GraphicsDb_Error_Count(), errors);
    EXPECT_TRUE(SubsegmentNames(NodeSegment("1")).empty());
    Adapter().CloseNode();
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(NodeConstructionTest, OpeningAnIdThatIsNoChildPushesNothing)
{
    buildRootWithChild5();
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    const StackDepths depths = Depths();
    EXPECT_FALSE(Adapter().OpenNode(77));
    EXPECT_FALSE(Adapter().CreateGeoNode(5, u"taken"));  // the id is in use
    // Neither refused call pushed a node, so the single CloseNode that follows belongs to the
    // root.
    ExpectDepths(depths);
    Adapter().CloseNode();
    Adapter().EndConstruction();
    // No parent at all.
    EXPECT_FALSE(Adapter().OpenNode(5));
    EXPECT_FALSE(Adapter().CreateNode(6, u"six"));
    EXPECT_FALSE(Adapter().CreateGeoNode(6, u"six"));
    ExpectNothingOpenBeyondPicture();
}

TEST_F(NodeConstructionTest, NestedConstructionOnlyCountsAndTheOuterPairResets)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    // The inner start must not reset the stacks: the root opened before it is still the current
    // node and can take a child.
    Adapter().StartConstruction(nullptr);
    EXPECT_EQ(Adapter().GetCurrentOpenNode(), Adapter().GetRootNode());
    ASSERT_TRUE(Adapter().CreateNode(5, u"five"));
    Adapter().EndConstruction();
    // The inner end leaves nodes 1 and 5 open, hence 2, and 5 is still the current segment. Only
    // the outer end pops them.
    EXPECT_EQ(Access::OpenNodeCount(Adapter()), 2);
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), 5);
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
    // Two starts and two ends reach the view as one opening and one closing, since the inner pair
    // is only counted.
    EXPECT_EQ(View().Count(RecordingView3D::kOnOpenTopNode), 1);
    EXPECT_EQ(View().Count(RecordingView3D::kOnCloseTopNode), 1);
    // An unmatched end changes nothing and does not spoil the next build.
    Adapter().EndConstruction();
    EXPECT_EQ(View().Count(RecordingView3D::kOnCloseTopNode), 1);
    Adapter().StartConstruction(nullptr);
    // The second notification proves that this start counts as an outermost one. A nesting count
    // pushed below zero by the extra end could have made it pass for a nested one.
    EXPECT_EQ(View().Count(RecordingView3D::kOnOpenTopNode), 2);
    Adapter().EndConstruction();
}

TEST_F(NodeConstructionTest, CloseNodeAndOptimizeOptimizesExactlyTheClosedNodesSegment)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().CreateNode(6, u"sibling"));
    // Node 6 is closed before 5 is created, which makes them siblings. Segment 6 then serves as
    // the control that must stay untouched.
    Adapter().CloseNode();
    ASSERT_TRUE(Adapter().CreateNode(5, u"optimized"));
    ASSERT_TRUE(Adapter().CreateGeoNode(50, u"leaf"));
    // This closes leaf 50 only, so node 5 is the one on top when CloseNodeAndOptimize is called.
    Adapter().CloseNode();
    // User data serves as a marker: optimizing a segment discards it, so whichever segment loses
    // its data is the one that was optimized.
    ASSERT_TRUE(Segments().SetUserData(NodeSegment("1/5"), 55));
    ASSERT_TRUE(Segments().SetUserData(NodeSegment("1/6"), 66));
    long long value = 0;
    // Reading the marker once beforehand makes the later failure to read it meaningful.
    ASSERT_TRUE(ReadUserData(NodeSegment("1/5"), 0, value));

    Adapter().CloseNodeAndOptimize();
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), 1);
    EXPECT_EQ(Access::OpenNodeCount(Adapter()), 1);
    EXPECT_FALSE(ReadUserData(NodeSegment("1/5"), 0, value));  // discarded by the optimization
    EXPECT_TRUE(ReadUserData(NodeSegment("1/6"), 0, value));
    // The child is needed as a Node to reach its own child 50, whose count shows that the
    // optimization also ran on the host side, and just once.
    auto* five = dynamic_cast<Node*>(Adapter().GetRootNode()->GetChild(5));
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(Access::OptimizeCount(five->GetChild(50)), 1);
    Adapter().CloseNode();
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(NodeConstructionTest, IdZeroClosesEverythingAndThrowsOnlyWhenAllowed)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    // The child is made on the host node directly, so that OpenNode(0) finds it and fails on the
    // segment's number rather than on a missing child.
    ASSERT_NE(Adapter().GetRootNode()->CreateChildNode(0), nullptr);
    EXPECT_FALSE(Adapter().OpenNode(0));
    // Unlike the other failures tested here, this one pops every node, the root included, and the
    // view hears of the closing before EndConstruction is called.
    EXPECT_EQ(Access::OpenNodeCount(Adapter()), 0);
    EXPECT_EQ(View().Count(RecordingView3D::kOnCloseTopNode), 1);

    // The root has to be opened again, because the failure above left no node on the stack.
    ASSERT_TRUE(Adapter().OpenNode(1));
    {
        KavloCore::ScopedAllowThrow allow(true);
        expectThrow<std::invalid_argument>([&] { Adapter().OpenNode(0); },
                                           "Cannot renumber HOOPS segment to non-positive value");
    }
    // The stack is emptied on the throwing path as well, so a caller that catches the exception
    // has nothing left to close.
    EXPECT_EQ(Access::OpenNodeCount(Adapter()), 0);
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(NodeConstructionTest, GroupWithoutItsSegmentFailsAndStaysPushed)
{
    buildRootWithChild5();
    // Only the database loses the segment. The host still has child 5, so OpenNode gets past the
    // child lookup and fails at the segment.
    HC_Delete_By_Key(NodeSegment("1/5"));
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    const StackDepths depths = Depths();
    EXPECT_FALSE(Adapter().OpenNode(5));
    // The node is pushed although the call returned false, so the caller owes a CloseNode here,
    // which an unknown id does not ask for.
    EXPECT_EQ(Depths().nodes, depths.nodes + 1);
    EXPECT_EQ(Depths().segments, depths.segments);
    // Popping the node that never got a segment must leave segment 1 open, which the depth check
    // after it confirms.
    Adapter().CloseNode();
    ExpectDepths(depths);
    {
        KavloCore::ScopedAllowThrow allow(true);
        expectThrow<std::invalid_argument>([&] { Adapter().OpenNode(5); }, "HOOPS scene graph != kavlocore scenegraph");
    }
    // The exception leaves node 5 pushed just as the false result did, so it is closed here before
    // the root.
    Adapter().CloseNode();
    ExpectDepths(depths);
    Adapter().CloseNode();
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

// A node is a group by its class: the host's group class itself, or any class derived from it whatever it
// says of itself, opens a segment; anything else is a leaf. A group added without its segment fails to
// open (and stays pushed), a leaf opens without one.
class HostGroup : public Node {
public:
    using Node::Node;
    // The answer contradicts the class on purpose. The table still expects a group, so code that
    // asked this method instead of the type would fail the case.
    bool IsGroupNode() const override { return false; }
};

class HostLeaf : public GeoNode {
public:
    using GeoNode::GeoNode;
    bool IsGroupNode() const override { return true; }
};

// One row of the class table: how to make the node, and whether opening it should require a
// segment.
struct NodeClassCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each call makes a
    // new node, which the test passes straight to AddChild.
    GeoNode* (*make)(unsigned long long id);
    bool group;
};

const NodeClassCase kNodeClassCases[] = {
    {"the group class", [](unsigned long long id) -> GeoNode* { return new Node(id); }, true},
    {"a subclass of the group class", [](unsigned long long id) -> GeoNode* { return new HostGroup(id); }, true},
    {"the leaf class", [](unsigned long long id) -> GeoNode* { return new GeoNode(id); }, false},
    {"a subclass of the leaf class", [](unsigned long long id) -> GeoNode* { return new HostLeaf(id); }, false},
};

// Joining the fixture with the parameter interface lets the TEST_P body use the fixture's helpers
// along with GetParam().
class NodeClasses : public NodeConstructionTest, public ::testing::WithParamInterface<NodeClassCase> {};

TEST_P(NodeClasses, DecideWhetherOpeningTakesASegment)
{
    const NodeClassCase& c = GetParam();
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    // AddChild works on the host tree alone, so node 77 has no segment whichever class it is.
    ASSERT_TRUE(Adapter().GetRootNode()->AddChild(c.make(77)));
    const StackDepths depths = Depths();
    // A group is expected to fail for want of a segment and a leaf to open without one: HostGroup
    // has group true, so false is expected, and HostLeaf gets true. Either way one node is pushed
    // and has to be closed.
    EXPECT_EQ(Adapter().OpenNode(77), !c.group);
    EXPECT_EQ(Depths().nodes, depths.nodes + 1);
    EXPECT_EQ(Depths().segments, depths.segments);
    Adapter().CloseNode();
    ExpectDepths(depths);
    Adapter().CloseNode();
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

INSTANTIATE_TEST_SUITE_P(Classes, NodeClasses, ::testing::ValuesIn(kNodeClassCases),
                         [](const ::testing::TestParamInfo<NodeClassCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique. "the leaf class" becomes "the_leaf_class".
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST_F(NodeConstructionTest, ParentThatCannotCreateTheChildIsReported)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    // The leaf is left open so that it is the parent of the creations below, which a leaf cannot
    // serve as.
    ASSERT_TRUE(Adapter().CreateGeoNode(8, u"leaf"));
    const StackDepths depths = Depths();
    EXPECT_FALSE(Adapter().CreateNode(9, u"under a leaf"));
    EXPECT_FALSE(Adapter().CreateGeoNode(9, u"under a leaf"));
    // Each refused call writes one line, so two calls give the same line twice. The exceptions
    // below carry a different, shorter text.
    EXPECT_EQ(DebugText(), "Cannot create child node for GeoNode.\nCannot create child node for GeoNode.\n");
    ExpectDepths(depths);
    {
        KavloCore::ScopedAllowThrow allow(true);
        expectThrow<std::runtime_error>([&] { Adapter().CreateNode(9, u"x"); }, "Cannot create node");
        expectThrow<std::runtime_error>([&] { Adapter().CreateGeoNode(9, u"x"); }, "Cannot create node");
    }
    ExpectDepths(depths);
    // Leaf 8 and the root are both still open here, and EndConstruction has to pop the two of
    // them.
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(NodeConstructionTest, SegmentManagerRefusalsPassThroughCreateNode)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    const StackDepths depths = Depths();
    // No ScopedAllowThrow is in force: the exception comes from the segment manager and CreateNode
    // lets it through.
    expectThrow<std::invalid_argument>([&] { Adapter().CreateNode(0, u"zero"); },
                                       "Cannot renumber  HOOPS key to zero or -1");
    // The host child exists and is pushed; its segment does not.
    EXPECT_EQ(Depths().nodes, depths.nodes + 1);
    EXPECT_EQ(Depths().segments, depths.segments);
    // The node was pushed before its segment was refused. Without this call the next CreateNode
    // would run under node 0 instead of the root.
    Adapter().CloseNode();
    expectThrow<std::invalid_argument>([&] { Adapter().CreateNode(12, u""); },
                                       "Cannot open HOOPS segment without a name OpenSegmentAndRenumber()");
    Adapter().CloseNode();
    ExpectDepths(depths);
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

// A group node's name is narrowed on the stack while it is short and into a string past that: on both
// sides of the limit, a name opens the node's segment whatever its units, and a name whose first unit
// narrows to nothing is refused as an empty one.
TEST_F(NodeConstructionTest, NamesOfEveryLengthOpenTheirSegmentAndOnesNarrowingToNothingAreRefused)
{
    // Lengths 62 to 65 lie on both sides of the limit. Narrowing keeps the low byte of a unit, so
    // U+0141 becomes 0x41 and the name still has text, while U+0100 becomes 0 and ends the string
    // before its first character.
    const struct {
        const char* what;
        std::u16string name;
        bool opens;
    } cases[] = {
        {"one unit", u"a", true},
        {"62 units", std::u16string(62, u'b'), true},
        {"63 units", std::u16string(63, u'c'), true},
        {"64 units", std::u16string(64, u'd'), true},
        {"65 units", std::u16string(65, u'e'), true},
        {"300 units", std::u16string(300, u'f'), true},
        {"units above a byte", u"\u0141\u00e9\u4e2dx", true},
        {"64 units above a byte", std::u16string(64, u'\u0141'), true},
        {"a first unit of low byte 0", u"\u0100abc", false},
        {"a long name whose first unit has low byte 0", u"\u0200" + std::u16string(100, u'g'), false},
        {"empty", u"", false},
    };
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    const StackDepths depths = Depths();
    unsigned long long id = 100;
    for (const auto& c : cases) {
        // Raising the id before use gives the eleven cases the ids 101 to 111, so none of them
        // meets an id taken by an earlier one.
        ++id;
        if (c.opens) {
            ASSERT_TRUE(Adapter().CreateNode(id, c.name)) << c.what;
            EXPECT_EQ(Segments().GetCurrentOpenSegment(), static_cast<long long>(id)) << c.what;
            EXPECT_EQ(Depths().segments, depths.segments + 1) << c.what;
        } else {
            expectThrow<std::invalid_argument>([&] { Adapter().CreateNode(id, c.name); },
                                               "Cannot open HOOPS segment without a name OpenSegmentAndRenumber()");
            EXPECT_EQ(Depths().segments, depths.segments) << c.what;
        }
        // This runs for refused names too, since their node is on the stack without a segment. The
        // depths must then match those taken with only the root open.
        Adapter().CloseNode();
        ExpectDepths(depths);
    }
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(NodeConstructionTest, WideNamesStayOnTheHostNode)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    // The first two units lie outside ASCII, so a host name taken from the narrowed copy would
    // differ from the one passed in.
    ASSERT_TRUE(Adapter().CreateNode(5, u"\u0141\u00e9x"));
    Adapter().CloseNode();
    Adapter().EndConstruction();
    EXPECT_EQ(Adapter().GetRootNode()->GetChild(5)->GetName(), u"\u0141\u00e9x");
    // The segment is named by the id alone.
    EXPECT_EQ(SubsegmentNames(NodeSegment("1")), (std::vector<std::string>{"5"}));
}

TEST_F(NodeConstructionTest, CreateNodeOfTheRootMakesANewRootWhenThereIsNone)
{
    // The RenderId argument selects the overload that takes a path. A path of just the root's id
    // removes the root itself.
    ASSERT_TRUE(Adapter().DeleteNode(KavloCore::RenderId{1}));
    EXPECT_EQ(Adapter().GetRootNode(), nullptr);
    // No build is started in this test, so the picture is opened by hand to give the new root's
    // segment its place.
    Segments().OpenPicture();
    ASSERT_TRUE(Adapter().CreateNode(1, u"ROOT"));
    ASSERT_NE(Adapter().GetRootNode(), nullptr);
    EXPECT_EQ(Adapter().GetCurrentOpenNode(), Adapter().GetRootNode());
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), 1);
    // With no build to end, the root pushed by CreateNode has to be closed explicitly.
    Adapter().CloseAllOpenNodes();
    ExpectNothingOpenBeyondPicture();
    EXPECT_NE(NodeSegment("1"), -1);
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
