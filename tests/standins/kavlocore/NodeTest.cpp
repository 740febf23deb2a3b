/*
 * Tests the scene graph: nodes linked to children by id, children shared between several parents,
 * and the attributes and geometry a node owns. Most trees are built from node classes that count
 * their live instances, and the fixture compares those counts after each test, so a leak or a
 * double deletion fails even a test without expectations of its own. Ownership follows the links:
 * a child dies with its last parent, while an unlinked or refused node stays with the test, which
 * must delete it. The last test logs destructor calls to fix their order.
 */
#include "kavlocore/AttributeColor.h"
#include "kavlocore/AttributeFilter.h"
#include "kavlocore/AttributeVisibility.h"
#include "kavlocore/Node.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/testing/Access.h"
#include "kavlocore/testing/TestGeometryItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KavloCore {
namespace {

using Testing::TestGeometryItem;

// Counts live nodes, so that each test can show that every node dies exactly once.
class CountedNode : public Node {
public:
    explicit CountedNode(unsigned long long id) : Node(id) { ++live; }
    ~CountedNode() override { --live; }
    static int live;
};
int CountedNode::live = 0;

// Leaves derive from GeoNode rather than Node and need a counter of their own, so that a test can
// tell which kind survived.
class CountedLeaf : public GeoNode {
public:
    explicit CountedLeaf(unsigned long long id) : GeoNode(id) { ++live; }
    ~CountedLeaf() override { --live; }
    static int live;
};
int CountedLeaf::live = 0;

// The node counters restart at zero for each test, while items are compared with a baseline,
// because their count is kept by the item class and only read here.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CountedNode::live = 0;
        CountedLeaf::live = 0;
        itemsBefore = TestGeometryItem::LiveCount();
    }
    void TearDown() override
    {
        // A positive count means a leak and a negative one a second destruction. Objects held by
        // unique_ptr inside the test body are already gone when this runs.
        EXPECT_EQ(CountedNode::live, 0) << "nodes leaked or destroyed twice";
        EXPECT_EQ(CountedLeaf::live, 0) << "leaves leaked or destroyed twice";
        EXPECT_EQ(TestGeometryItem::LiveCount(), itemsBefore) << "items leaked or destroyed twice";
    }

    // Root 1 with the children 5 and 7, and 9 below 5; the caller shares 9 as it needs and deletes the root.
    struct FiveSevenNine {
        Node* root;
        Node* five;
        Node* seven;
        Node* nine;
    };
    // Once linked, the root reaches all four nodes, so deleting it is the whole cleanup. A test
    // that shares 9 only adds a second parent.
    static FiveSevenNine BuildFiveSevenNine()
    {
        FiveSevenNine tree{new CountedNode(1), new CountedNode(5), new CountedNode(7), new CountedNode(9)};
        tree.root->AddChild(tree.five);
        tree.root->AddChild(tree.seven);
        tree.five->AddChild(tree.nine);
        return tree;
    }

    int itemsBefore = 0;
};

TEST_F(NodeTest, RootHasIdOneNoParentAndNoName)
{
    // CreateRoot passes ownership to the caller.
    const std::unique_ptr<Node> root(Node::CreateRoot());
    EXPECT_EQ(root->Id(), 1u);
    EXPECT_FALSE(root->HasParent());
    EXPECT_TRUE(root->GetName().empty());
    EXPECT_TRUE(root->IsGroupNode());
    EXPECT_TRUE(root->Children().empty());
}

TEST_F(NodeTest, ChildrenAreOrderedByIdAndFoundById)
{
    const std::unique_ptr<Node> root(Node::CreateRoot());
    root->CreateChildNode(30);
    root->CreateChildGeoNode(10);
    root->CreateChildNode(20);
    std::vector<unsigned long long> ids;
    for (const auto& entry : root->Children()) {
        ids.push_back(entry.first);
    }
    // The children went in as 30, 10, 20, so this order comes from the ids and not from insertion.
    EXPECT_EQ(ids, (std::vector<unsigned long long>{10, 20, 30}));
    ASSERT_NE(root->GetChild(10), nullptr);
    EXPECT_FALSE(root->GetChild(10)->IsGroupNode());
    EXPECT_TRUE(root->GetChild(20)->IsGroupNode());
    EXPECT_EQ(root->GetChild(11), nullptr);
    EXPECT_EQ(root->GetChild(10)->Parents(), (std::vector<Node*>{root.get()}));
}

TEST_F(NodeTest, CreateChildAcceptsAnyFreeId)
{
    const std::unique_ptr<Node> root(Node::CreateRoot());
    // Neither 0 nor the largest 64-bit value is reserved as an id.
    EXPECT_NE(root->CreateChildNode(0), nullptr);
    EXPECT_NE(root->CreateChildGeoNode(0xFFFFFFFFFFFFFFFFull), nullptr);
    EXPECT_EQ(root->CreateChildNode(0), nullptr);
    // Both kinds of children share one id space within a parent, so a leaf cannot take the id of a
    // group node.
    EXPECT_EQ(root->CreateChildGeoNode(0), nullptr);
    GeoNode* leaf = root->GetChild(0xFFFFFFFFFFFFFFFFull);
    // A leaf cannot hold children and answers null instead of creating one.
    EXPECT_EQ(leaf->CreateChildNode(5), nullptr);
    EXPECT_EQ(leaf->CreateChildGeoNode(5), nullptr);
}

TEST_F(NodeTest, AddChildRefusesNullSelfAncestorsAndTakenIds)
{
    Node* root = new CountedNode(1);
    Node* a = new CountedNode(2);
    Node* b = new CountedNode(3);
    // Has the same id as b but is a different object, to show that the id decides whether a place
    // is taken.
    GeoNode* sameId = new CountedLeaf(3);
    ASSERT_TRUE(root->AddChild(a));
    ASSERT_TRUE(a->AddChild(b));
    EXPECT_FALSE(b->AddChild(nullptr));
    EXPECT_FALSE(b->AddChild(b));
    EXPECT_FALSE(b->AddChild(a));
    EXPECT_FALSE(b->AddChild(root));
    EXPECT_FALSE(a->AddChild(sameId));
    EXPECT_FALSE(sameId->HasParent());
    // Adding an existing child again under its own id is refused and changes nothing.
    EXPECT_FALSE(a->AddChild(b));
    EXPECT_EQ(b->Parents().size(), 1u);
    // The refused leaf never got an owner, so deleting the root would not reach it.
    delete sameId;
    delete root;
}

// Ancestry through a shared node: 9 sits below 5 and, as its second parent, 7; 11 below 9, 13 below 11.
// Whatever parent leads up, an ancestor is found and may not become a child.
TEST_F(NodeTest, AncestryIsFoundThroughEveryParentOfASharedNode)
{
    const auto [root, five, seven, nine] = BuildFiveSevenNine();
    ASSERT_TRUE(seven->AddChild(nine));
    Node* eleven = new CountedNode(11);
    Node* thirteen = new CountedNode(13);
    ASSERT_TRUE(nine->AddChild(eleven));
    ASSERT_TRUE(eleven->AddChild(thirteen));
    struct Case {
        Node* upper;
        Node* lower;
        bool ancestor;
    };
    // The row with 13 on both sides shows that a node counts as its own ancestor. Siblings such as
    // 5 and 7 are unrelated in both directions, although they share the child 9.
    const Case cases[] = {
        {seven, thirteen, true}, {five, thirteen, true}, {root, thirteen, true}, {nine, thirteen, true},
        {thirteen, thirteen, true}, {seven, eleven, true}, {thirteen, seven, false}, {five, seven, false},
        {seven, five, false}, {eleven, nine, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.upper->IsAncestorOf(c.lower), c.ancestor) << c.upper->Id() << " above " << c.lower->Id();
        if (c.ancestor) {
            // Accepting an ancestor as a child would close a cycle, and destruction through the
            // links could then no longer end properly.
            EXPECT_FALSE(c.lower->AddChild(c.upper)) << c.upper->Id() << " under " << c.lower->Id();
        }
    }
    EXPECT_FALSE(root->IsAncestorOf(nullptr));
    // The refused calls must leave no half-made link behind: 7 still has just the root, and 9 just
    // 5 and 7.
    EXPECT_EQ(seven->Parents().size(), 1u);
    EXPECT_EQ(nine->Parents().size(), 2u);
    delete root;
}

TEST_F(NodeTest, SharedChildIsCountedByParentsAndDiesWithTheLast)
{
    const auto [root, five, seven, nine] = BuildFiveSevenNine();
    ASSERT_TRUE(seven->AddChild(nine));
    // Parents are listed in the order in which they were linked, which also settles which one is
    // first.
    EXPECT_EQ(nine->Parents(), (std::vector<Node*>{five, seven}));

    EXPECT_TRUE(five->DeleteChildById(9));
    // The four are 1, 5, 7 and 9; removing 9 from 5 only cut one of its two links.
    EXPECT_EQ(CountedNode::live, 4) << "a node with a parent left must survive";
    EXPECT_EQ(nine->Parents(), (std::vector<Node*>{seven}));
    EXPECT_EQ(five->GetChild(9), nullptr);

    EXPECT_TRUE(seven->DeleteChildById(9));
    EXPECT_EQ(CountedNode::live, 3);
    EXPECT_FALSE(seven->DeleteChildById(9));
    delete root;
}

TEST_F(NodeTest, ParentDestructorSparesChildrenSharedElsewhere)
{
    const auto [root, five, seven, nine] = BuildFiveSevenNine();
    seven->AddChild(nine);
    nine->AddChild(new CountedLeaf(11));

    EXPECT_TRUE(root->DeleteChildById(5));
    // Only 5 died. Nodes 1, 7 and 9 remain, and 9 keeps its own leaf because 7 still holds it.
    EXPECT_EQ(CountedNode::live, 3);
    EXPECT_EQ(nine->Parents(), (std::vector<Node*>{seven}));
    EXPECT_EQ(CountedLeaf::live, 1);
    delete root;
}

TEST_F(NodeTest, DeletingASharedNodeDirectlyLeavesEveryParent)
{
    const auto [root, five, seven, nine] = BuildFiveSevenNine();
    seven->AddChild(nine);
    // The dying node must take itself out of both parents; otherwise deleting the root would
    // follow dangling pointers to it.
    delete nine;
    EXPECT_EQ(five->GetChild(9), nullptr);
    EXPECT_EQ(seven->GetChild(9), nullptr);
    delete root;
}

// The bottom node has three parents, one of them the root itself. Whatever order the links are cut
// in, it and its item may go only with the last one; the counts in TearDown decide the result.
TEST_F(NodeTest, DiamondUnderOneRootIsDestroyedOnce)
{
    Node* root = new CountedNode(1);
    Node* left = new CountedNode(2);
    Node* right = new CountedNode(3);
    Node* bottom = new CountedNode(4);
    root->AddChild(left);
    root->AddChild(right);
    left->AddChild(bottom);
    right->AddChild(bottom);
    root->AddChild(bottom);
    bottom->AttachGeometry(new TestGeometryItem(1));
    delete root;
}

TEST_F(NodeTest, ClearChildrenDetachesWithoutDestroying)
{
    Node* root = new CountedNode(1);
    Node* kept = new CountedNode(60000);
    Node* other = new CountedNode(2);
    root->AddChild(kept);
    root->AddChild(other);
    root->ClearChildren();
    EXPECT_TRUE(root->Children().empty());
    // All three nodes are still alive, and the two former children now belong to the test.
    EXPECT_EQ(CountedNode::live, 3);
    EXPECT_FALSE(kept->HasParent());
    EXPECT_TRUE(root->AddChild(kept));
    // Only kept went back under the root, so other has to be deleted by hand.
    delete other;
    delete root;
}

TEST_F(NodeTest, RemoveFromParentsUnlinksOneParentOnly)
{
    Node* root = new CountedNode(1);
    Node* a = new CountedNode(2);
    Node* b = new CountedNode(3);
    GeoNode* leaf = new CountedLeaf(4);
    root->AddChild(a);
    root->AddChild(b);
    a->AddChild(leaf);
    b->AddChild(leaf);
    EXPECT_FALSE(leaf->RemoveFromParents(nullptr));
    // The root is an ancestor of the leaf but not a direct parent, so there is no link to cut.
    EXPECT_FALSE(leaf->RemoveFromParents(root));
    EXPECT_TRUE(leaf->RemoveFromParents(a));
    EXPECT_EQ(a->GetChild(4), nullptr);
    EXPECT_EQ(leaf->Parents(), (std::vector<Node*>{b}));
    EXPECT_TRUE(leaf->RemoveFromParents(b));
    EXPECT_FALSE(leaf->HasParent());
    EXPECT_EQ(CountedLeaf::live, 1) << "unlinking destroys nothing";
    // With its last parent gone the leaf has no owner left. Unlinking differs here from
    // DeleteChildById, which destroys a child that loses its last parent.
    delete leaf;
    delete root;
}

TEST_F(NodeTest, ChildrenIsACopySafeToWalkWhileDeleting)
{
    Node* root = new CountedNode(1);
    for (unsigned long long id = 2; id < 6; ++id) {
        root->AddChild(new CountedNode(id));
    }
    // The range-for keeps the returned copy alive for the whole loop, so deleting children does
    // not invalidate the iteration. Ids 2 to 5 go, which leaves only the root.
    for (const auto& entry : root->Children()) {
        EXPECT_TRUE(root->DeleteChildById(entry.first));
    }
    EXPECT_EQ(CountedNode::live, 1);
    delete root;
}

TEST_F(NodeTest, GetRenderIdFollowsFirstParentsFromTheTop)
{
    const std::unique_ptr<Node> root(Node::CreateRoot());
    Node* five = static_cast<Node*>(root->CreateChildNode(5));
    Node* seven = static_cast<Node*>(root->CreateChildNode(7));
    GeoNode* nine = five->CreateChildNode(9);
    seven->AddChild(nine);
    const std::unique_ptr<RenderId> path(nine->GetRenderId());
    // Node 9 was created under 5 before 7 became its second parent, so the path climbs through 5
    // and is listed from the root down.
    EXPECT_EQ(*path, (RenderId{1, 5, 9}));
    EXPECT_EQ(path->GetOrigin(), RenderId::OriginDefault);
    const std::unique_ptr<RenderId> rootPath(root->GetRenderId());
    EXPECT_EQ(*rootPath, RenderId{1});
}

TEST_F(NodeTest, SetAttributeReplacesSameTypeInPlace)
{
    GeoNode node(3);
    EXPECT_FALSE(node.SetAttribute(nullptr));
    auto* red = new AttributeColor(RGBAColor(255, 0, 0));
    EXPECT_TRUE(node.SetAttribute(red));
    EXPECT_TRUE(node.SetAttribute(new AttributeVisibility(true)));
    auto* blue = new AttributeColor(RGBAColor(0, 0, 255));
    EXPECT_TRUE(node.SetAttribute(blue));
    ASSERT_EQ(node.Attributes()->size(), 2u);
    // Blue takes the slot that red had, ahead of the visibility attribute, so replacing a type
    // neither adds an entry nor reorders the list.
    EXPECT_EQ((*node.Attributes())[0], blue);
    EXPECT_EQ(node.GetAttribute(AttributeTypeColor), blue);
    // The stored attribute must not be deleted as if it were being replaced; the next check reads
    // its value through the same pointer.
    EXPECT_TRUE(node.SetAttribute(blue)) << "setting the stored pointer again does nothing";
    EXPECT_EQ(static_cast<AttributeColor*>(node.GetAttribute(AttributeTypeColor))->GetValue(), RGBAColor(0, 0, 255));
    EXPECT_EQ(node.GetAttribute(AttributeTypeFilter), nullptr);
}

TEST_F(NodeTest, DeleteAttributeByType)
{
    GeoNode node(3);
    node.SetAttribute(new AttributeFilter(10002));
    EXPECT_FALSE(node.DeleteAttribute(AttributeTypeColor));
    EXPECT_TRUE(node.DeleteAttribute(AttributeTypeFilter));
    EXPECT_TRUE(node.Attributes()->empty());
    EXPECT_FALSE(node.DeleteAttribute(AttributeTypeFilter));
}

TEST_F(NodeTest, AttachGeometryRefusesNullAndDuplicates)
{
    GeoNode node(3);
    auto* item = new TestGeometryItem(42);
    EXPECT_FALSE(node.AttachGeometry(nullptr));
    EXPECT_TRUE(node.AttachGeometry(item));
    // The node deletes its items, so the same pointer listed twice would be deleted twice.
    EXPECT_FALSE(node.AttachGeometry(item));
    EXPECT_EQ(node.Geometry(), (std::vector<AGeometryItem*>{item}));
}

TEST_F(NodeTest, OnOptimizeCountsItsCalls)
{
    GeoNode node(3);
    EXPECT_EQ(Testing::Access::OptimizeCount(node), 0);
    node.OnOptimize();
    node.OnOptimize();
    EXPECT_EQ(Testing::Access::OptimizeCount(&node), 2);
    // The helper takes a reference or a pointer and reports 0 for a null node.
    EXPECT_EQ(Testing::Access::OptimizeCount(nullptr), 0);
}

// Destruction order: leave the parents, let go of the children, delete the items in list order,
// then the attributes.
std::vector<std::string>* destructionLog = nullptr;

// Notes in the log whether its owner still had a parent when the item died. The owner is only
// borrowed, and it is asked while its own destruction is under way.
class LoggingItem : public TestGeometryItem {
public:
    LoggingItem(unsigned long long id, const GeoNode* owner) : TestGeometryItem(id), owner_(owner) {}
    ~LoggingItem() override
    {
        destructionLog->push_back("item " + std::to_string(ID()) + (owner_->HasParent() ? " owner linked" : ""));
    }

private:
    const GeoNode* owner_;
};

class LoggingAttribute : public AttributeVisibility {
public:
    LoggingAttribute() : AttributeVisibility(true) {}
    ~LoggingAttribute() override { destructionLog->push_back("attribute"); }
};

// The id can still be read here because the base parts of an object are destroyed after the body
// of the derived destructor.
class LoggingLeaf : public CountedLeaf {
public:
    explicit LoggingLeaf(unsigned long long id) : CountedLeaf(id) {}
    ~LoggingLeaf() override { destructionLog->push_back("child " + std::to_string(Id())); }
};

TEST_F(NodeTest, DestructionOrder)
{
    std::vector<std::string> log;
    // The logging destructors write through this pointer without a null check, so it has to be set
    // before any logging object dies.
    destructionLog = &log;
    Node* root = new CountedNode(1);
    Node* node = new CountedNode(5);
    root->AddChild(node);
    node->AddChild(new LoggingLeaf(6));
    node->SetAttribute(new LoggingAttribute());
    node->AttachGeometry(new LoggingItem(20, node));
    node->AttachGeometry(new LoggingItem(10, node));
    delete node;
    // Item 20 comes before 10 because it was attached first; ids play no part. The missing "owner
    // linked" suffix shows that the node had already left the root when its items were deleted.
    EXPECT_EQ(log, (std::vector<std::string>{"child 6", "item 20", "item 10", "attribute"}));
    EXPECT_TRUE(root->Children().empty());
    // Reset because log is a local variable and the global pointer would outlive it.
    destructionLog = nullptr;
    delete root;
}

} // namespace
} // namespace KavloCore
