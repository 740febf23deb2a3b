/*
 * Tests a 3D view adapter through a fake subclass: finding nodes by path, opening and closing
 * them, editing the tree, copying attributes, moving geometry and turning paths into entity ids.
 * The fixture builds a small node tree for each test and afterwards checks that no test geometry
 * item is left alive. Many calls act on the node on top of the adapter's stack of open nodes, so
 * tests open a path first and often also make the call with nothing open. ConvertTest extends the
 * tree with a deeper branch holding items of several kinds. The two plain tests at the end build
 * their own adapters to check what the destructor deletes.
 */
#include "kavlocore/AFilterManager.h"
#include "kavlocore/AGeometryItemFilledPolyline.h"
#include "kavlocore/AGeometryItemPointCloud.h"
#include "kavlocore/AGeometryItemPolyline.h"
#include "kavlocore/AGeometryItemText.h"
#include "kavlocore/AGeometryItemTriangleSet.h"
#include "kavlocore/AGeometryItemVertex.h"
#include "kavlocore/AttributeColor.h"
#include "kavlocore/AttributeFilter.h"
#include "kavlocore/AttributeVisibility.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/Node.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/SelectionHolder.h"
#include "kavlocore/testing/Access.h"
#include "kavlocore/testing/FakeView3DAdapter.h"
#include "kavlocore/testing/RecordingView3D.h"
#include "kavlocore/testing/TestGeometryItem.h"
#include "kavlocore/testing/TestKindItem.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace KavloCore {
namespace {

using Testing::Access;
using Testing::FakeView3DAdapter;
using Testing::TestGeometryItem;
using Testing::TestKindItem;

// Builds 1 -> {5 -> 9, 7, leaf 8} on a fake adapter.
class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before any item exists in this test, so TearDown compares against a baseline
        // instead of assuming that the global count starts at zero.
        itemsBefore = TestGeometryItem::LiveCount();
        Node* root = adapter.GetRootNode();
        Node* five = static_cast<Node*>(root->CreateChildNode(5));
        five->CreateChildNode(9);
        root->CreateChildNode(7);
        root->CreateChildGeoNode(8);
    }
    void TearDown() override
    {
        // The nodes own the items: only destroying the adapter shows what leaked.
        owner.reset();
        EXPECT_EQ(TestGeometryItem::LiveCount(), itemsBefore);
    }
    // Opens the nodes of a node path from the root.
    void open(const RenderId& path) { ASSERT_TRUE(adapter.OpenNodes(path)) << path.ToString(); }
    // Gives null both for a path that finds nothing and for a leaf, because a GeoNode that is not
    // a Node fails the dynamic_cast.
    Node* node(const RenderId& path) { return dynamic_cast<Node*>(adapter.GetNode(path)); }

    // Must stay declared above adapter: members are initialised in declaration order, and the
    // reference is bound by dereferencing this pointer. Once TearDown has reset it, adapter refers
    // to a destroyed object and must not be used.
    std::unique_ptr<FakeView3DAdapter> owner = std::make_unique<FakeView3DAdapter>();
    FakeView3DAdapter& adapter = *owner;
    int itemsBefore = 0;
};

TEST_F(AdapterTest, CurrentOpenNodeIsTheTopOfTheStack)
{
    EXPECT_EQ(adapter.GetCurrentOpenNode(), nullptr);
    EXPECT_EQ(Access::OpenNodeCount(adapter), 0);
    // Opening {1, 5} pushes both nodes of the path, 1 and then 5, so the count is 2 and a single
    // CloseNode leaves the root on top.
    open(RenderId{1, 5});
    EXPECT_EQ(adapter.GetCurrentOpenNode(), adapter.GetNode(RenderId{1, 5}));
    EXPECT_EQ(Access::OpenNodeCount(&adapter), 2);
    adapter.CloseNode();
    EXPECT_EQ(adapter.GetCurrentOpenNode(), adapter.GetRootNode());
}

// A path, and the node GetNode should find for it (id) or that it finds none.
struct NodeLookup {
    // Shown by SCOPED_TRACE when a check fails, so that the failing row can be told from the
    // others.
    const char* name;
    RenderId path;
    bool found;
    // Compared only when a node was found; rows with found set to false put 0 here as a filler.
    unsigned long long id;
};

// Taking the array by reference lets the compiler deduce N, so a table can gain or lose rows
// without a separate count.
template <std::size_t N>
void expectLookups(AView3DAdapter& adapter, const NodeLookup (&cases)[N])
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GeoNode* found = adapter.GetNode(c.path);
        EXPECT_EQ(found != nullptr, c.found);
        // EXPECT_EQ does not stop the test, so a lookup that wrongly returns null still gets here
        // and must not be dereferenced.
        if (found != nullptr) {
            EXPECT_EQ(found->Id(), c.id);
        }
    }
}

TEST_F(AdapterTest, GetNodeReadsANodePathFromTheRoot)
{
    // The first value has to be the root's own id: {5} finds nothing although 5 is a child of the
    // root. Each later value must be a direct child of the node before it, which is why {1, 7, 9}
    // fails while {1, 5, 9} succeeds.
    const NodeLookup cases[] = {
        {"empty", RenderId(), false, 0},
        {"root", RenderId{1}, true, 1},
        {"not the root's id", RenderId{5}, false, 0},
        {"child", RenderId{1, 5}, true, 5},
        {"grandchild", RenderId{1, 5, 9}, true, 9},
        {"missing child", RenderId{1, 5, 99}, false, 0},
        {"grandchild under the wrong parent", RenderId{1, 7, 9}, false, 0},
        {"through a leaf", RenderId{1, 8, 1}, false, 0},
        {"leaf", RenderId{1, 8}, true, 8},
    };
    expectLookups(adapter, cases);
}

// A host's own kinds of node, below the adapter's plain ones.
class HostGroup : public Node {
public:
    // Adds no behaviour; only the dynamic type differs from Node, which is enough to show that a
    // lookup does not depend on the exact class.
    explicit HostGroup(unsigned long long id) : Node(id) {}
};
class HostLeaf : public GeoNode {
public:
    explicit HostLeaf(unsigned long long id) : GeoNode(id) {}
};

TEST_F(AdapterTest, GetNodeGoesThroughNodesOfDerivedKindsAsThroughPlainOnes)
{
    // 1 -> {5 -> 9, 7, leaf 8} plus 1 -> host group 20 -> {host group 21 -> 9, host leaf 22, plain 23}.
    auto* twenty = new HostGroup(20);
    ASSERT_TRUE(adapter.GetRootNode()->AddChild(twenty));
    auto* twentyOne = new HostGroup(21);
    ASSERT_TRUE(twenty->AddChild(twentyOne));
    // The id 9 now occurs under 5 as well as under 21. The table looks up both paths, so ids need
    // to be unique only among the children of one parent.
    twentyOne->CreateChildNode(9);
    ASSERT_TRUE(twenty->AddChild(new HostLeaf(22)));
    twenty->CreateChildNode(23);
    const NodeLookup cases[] = {
        {"derived group", RenderId{1, 20}, true, 20},
        {"derived group in a derived group", RenderId{1, 20, 21}, true, 21},
        {"plain node in derived groups", RenderId{1, 20, 21, 9}, true, 9},
        {"derived leaf", RenderId{1, 20, 22}, true, 22},
        {"plain node in a derived group", RenderId{1, 20, 23}, true, 23},
        {"through a derived leaf", RenderId{1, 20, 22, 1}, false, 0},
        {"missing child of a derived group", RenderId{1, 20, 99}, false, 0},
        {"plain grandchild still found", RenderId{1, 5, 9}, true, 9},
    };
    expectLookups(adapter, cases);
}

TEST_F(AdapterTest, GetNodeWithoutARootIsNull)
{
    // A path holding only the root's id deletes the root itself. Afterwards the same path finds
    // nothing, and the adapter can still be queried and destroyed.
    ASSERT_TRUE(adapter.DeleteNode(RenderId{1}));
    EXPECT_EQ(adapter.GetRootNode(), nullptr);
    EXPECT_EQ(adapter.GetNode(RenderId{1}), nullptr);
}

TEST_F(AdapterTest, AddReferenceLinksAndPushesTheReferencedNode)
{
    open(RenderId{1, 7});
    // The referenced node becomes a child of the open node 7 and is then pushed, so the stack
    // holds 1, 7 and 9. It stays a child of 5 too: both paths give the same pointer, and the new
    // parent is appended after the old one.
    ASSERT_TRUE(adapter.AddReference(RenderId{1, 5, 9}));
    GeoNode* nine = adapter.GetNode(RenderId{1, 5, 9});
    EXPECT_EQ(adapter.GetCurrentOpenNode(), nine);
    EXPECT_EQ(Access::OpenNodeCount(adapter), 3);
    EXPECT_EQ(nine->Parents(), (std::vector<Node*>{node(RenderId{1, 5}), node(RenderId{1, 7})}));
    EXPECT_EQ(adapter.GetNode(RenderId{1, 7, 9}), nine);
}

// Every row must return false and leave the stack as it was. The ancestor and self rows would
// otherwise put a cycle into the tree, for instance 5 below its own child 9.
TEST_F(AdapterTest, AddReferenceRefusals)
{
    const struct {
        const char* name;
        RenderId openPath;
        RenderId reference;
    } cases[] = {
        {"nothing open", RenderId(), RenderId{1, 5, 9}},
        {"missing target", RenderId{1, 7}, RenderId{1, 5, 99}},
        {"open node is a leaf", RenderId{1, 8}, RenderId{1, 5, 9}},
        {"already a child", RenderId{1, 5}, RenderId{1, 5, 9}},
        {"an ancestor", RenderId{1, 5, 9}, RenderId{1, 5}},
        {"the open node itself", RenderId{1, 5}, RenderId{1, 5}},
        {"target is a leaf", RenderId{1, 7}, RenderId{1, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one adapter, so the stack left by the previous row is emptied before the next
        // path is opened.
        adapter.CloseAllOpenNodes();
        // An empty openPath stands for a row that runs with nothing open.
        if (!c.openPath.IsEmpty()) {
            open(c.openPath);
        }
        const int before = Access::OpenNodeCount(adapter);
        EXPECT_FALSE(adapter.AddReference(c.reference));
        EXPECT_EQ(Access::OpenNodeCount(adapter), before);
    }
    // Across all the refusals node 9 must still have its one original parent, 5, so no row may
    // link it and then report failure.
    EXPECT_EQ(adapter.GetNode(RenderId{1, 5, 9})->Parents().size(), 1u);
}

TEST_F(AdapterTest, DeleteNodeByIdWorksOnTheOpenNodeOrTheRoot)
{
    // The ull suffix passes a plain node id, not a path. The id is looked up among the children of
    // the open node, or of the root when the stack is empty; a second delete of the same id
    // returns false.
    EXPECT_TRUE(adapter.DeleteNode(7ull)) << "nothing open: the root's child";
    EXPECT_EQ(adapter.GetNode(RenderId{1, 7}), nullptr);
    EXPECT_FALSE(adapter.DeleteNode(7ull));
    open(RenderId{1, 5});
    EXPECT_FALSE(adapter.DeleteNode(8ull)) << "8 is the root's child, not the open node's";
    EXPECT_TRUE(adapter.DeleteNode(9ull));
    EXPECT_EQ(adapter.GetNode(RenderId{1, 5, 9}), nullptr);
    adapter.CloseAllOpenNodes();
    open(RenderId{1, 8});
    EXPECT_FALSE(adapter.DeleteNode(1ull)) << "a leaf has no children";
}

TEST_F(AdapterTest, CopyNodeAttributesClonesOntoTheOpenNode)
{
    GeoNode* source = adapter.GetNode(RenderId{1, 7});
    source->SetAttribute(new AttributeColor(RGBAColor(1, 2, 3)));
    source->SetAttribute(new AttributeVisibility(false));
    open(RenderId{1, 5});
    GeoNode* target = adapter.GetCurrentOpenNode();
    // Gives the target a colour of its own, so the size of 2 checked below shows that the copied
    // colour replaced it and was not added beside it.
    target->SetAttribute(new AttributeColor(RGBAColor(9, 9, 9)));
    // Clears the recorded calls so that the count below covers the copy alone.
    adapter.ResetCalls();
    adapter.CopyNodeAttributesFrom(*source);
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallSetAttribute), 0) << "the adapter's own SetAttribute is not used";
    ASSERT_EQ(target->Attributes()->size(), 2u);
    auto* color = static_cast<AttributeColor*>(target->GetAttribute(AttributeTypeColor));
    EXPECT_EQ(color->GetValue(), RGBAColor(1, 2, 3));
    // Equal values but different pointers: each node holds its own attribute object, so changing
    // or deleting one does not touch the other.
    EXPECT_NE(color, source->GetAttribute(AttributeTypeColor));
    EXPECT_EQ(source->Attributes()->size(), 2u);

    adapter.CopyNodeAttributesFrom(*target);
    EXPECT_EQ(target->Attributes()->size(), 2u) << "the open node as source does nothing";
    adapter.CloseAllOpenNodes();
    // With nothing open there is no target. No expectation follows, as the call only has to return
    // normally.
    adapter.CopyNodeAttributesFrom(*source);
}

TEST_F(AdapterTest, TransferNodeGeometryMovesItemsInOrder)
{
    GeoNode* source = adapter.GetNode(RenderId{1, 7});
    auto* a = new TestGeometryItem(1);
    auto* b = new TestGeometryItem(2);
    source->AttachGeometry(a);
    source->AttachGeometry(b);
    // Without an open node the items have nowhere to go, so they must stay with the source and not
    // be dropped.
    adapter.TransferNodeGeometryFrom(*source);
    EXPECT_EQ(source->Geometry().size(), 2u) << "nothing open: nothing moves";
    open(RenderId{1, 5});
    GeoNode* target = adapter.GetCurrentOpenNode();
    auto* c = new TestGeometryItem(3);
    target->AttachGeometry(c);
    adapter.TransferNodeGeometryFrom(*source);
    EXPECT_TRUE(source->Geometry().empty());
    // Compares pointers, so the very same items must have moved, not copies. The target's own item
    // c stays first, and a and b follow in their source order.
    EXPECT_EQ(target->Geometry(), (std::vector<AGeometryItem*>{c, a, b}));
    // Source and target are the same node here; the three items must be neither duplicated nor
    // lost.
    adapter.TransferNodeGeometryFrom(*target);
    EXPECT_EQ(target->Geometry().size(), 3u);
}

TEST_F(AdapterTest, SetColorGoesThroughTheVirtualSetAttribute)
{
    adapter.SetColor(RGBAColor(1, 2, 3));
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallSetAttribute), 0) << "nothing open: nothing happens";
    open(RenderId{1, 5});
    adapter.SetColor(RGBAColor(1, 2, 3));
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallSetAttribute), 1);
    auto* color = static_cast<AttributeColor*>(adapter.GetCurrentOpenNode()->GetAttribute(AttributeTypeColor));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetValue(), RGBAColor(1, 2, 3));
    // A colour set through SetColor carries no priority flag.
    EXPECT_FALSE(color->HasPriority());
}

TEST_F(AdapterTest, SetFilterIdStoresAFilterOnTheOpenNode)
{
    // Made with nothing open, this call must have no effect; the root is checked for a stray
    // filter at the end.
    adapter.SetFilterId(10002);
    open(RenderId{1, 5});
    adapter.SetFilterId(10002);
    auto* filter = static_cast<AttributeFilter*>(adapter.GetCurrentOpenNode()->GetAttribute(AttributeTypeFilter));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetValue(), 10002);
    // The root is on the stack as well, below node 5, yet only the top node receives the filter.
    EXPECT_EQ(adapter.GetRootNode()->GetAttribute(AttributeTypeFilter), nullptr);
}

TEST_F(AdapterTest, SceneGraphStructureListsNodesDepthFirst)
{
    adapter.GetRootNode()->SetName(u"ROOT");
    adapter.GetNode(RenderId{1, 5})->SetName(u"caf\u00e9");
    // Gives node 9 a second parent, so it is listed once under 5 and once under 7, and both lines
    // are marked shared.
    node(RenderId{1, 7})->AddChild(adapter.GetNode(RenderId{1, 5, 9}));
    GeoNode* leaf = adapter.GetNode(RenderId{1, 8});
    leaf->SetAttribute(new AttributeVisibility(true));
    leaf->AttachGeometry(new TestGeometryItem(77));

    // Old content shows that the listing replaces the string and does not append to it.
    std::string text = "old";
    adapter.GetSceneGraphStructure(text, false);
    // Each level indents by two spaces. Names are stored as UTF-16 and written as UTF-8, so U+00E9
    // comes out as the two bytes C3 A9.
    EXPECT_EQ(text, "Node 1 \"ROOT\"\n"
                    "  Node 5 \"caf\xC3\xA9\"\n"
                    "    Node 9 \"\" shared\n"
                    "  Node 7 \"\"\n"
                    "    Node 9 \"\" shared\n"
                    "  GeoNode 8 \"\"\n");
    adapter.GetSceneStructure(text, true);
    // With the flag set, a node's attributes and items follow its line, indented one level deeper.
    // Only leaf 8 has any: its visibility attribute and item 77.
    EXPECT_EQ(text, "Node 1 \"ROOT\"\n"
                    "  Node 5 \"caf\xC3\xA9\"\n"
                    "    Node 9 \"\" shared\n"
                    "  Node 7 \"\"\n"
                    "    Node 9 \"\" shared\n"
                    "  GeoNode 8 \"\"\n"
                    "    attribute 4\n"
                    "    geometry 77\n");
    adapter.DeleteNode(RenderId{1});
    // Without a root the result is an empty string, and the earlier listing must not survive in
    // text.
    adapter.GetSceneGraphStructure(text, true);
    EXPECT_EQ(text, "");
}

TEST_F(AdapterTest, ClearDeletesChildrenThroughDeleteNodeAndThenOwnItems)
{
    GeoNode* five = adapter.GetNode(RenderId{1, 5});
    five->AttachGeometry(new TestGeometryItem(1));
    adapter.GetNode(RenderId{1, 5, 9})->AttachGeometry(new TestGeometryItem(2));
    adapter.ResetCalls();
    // Node 5 has one child, so exactly one delete by path is recorded. Node 5 itself remains in
    // the tree, and its pointer is still used below.
    adapter.Clear(RenderId{1, 5});
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallDeleteNodeByPath), 1);
    EXPECT_EQ(adapter.GetNode(RenderId{1, 5, 9}), nullptr);
    EXPECT_TRUE(five->Geometry().empty());
    // Both items are gone already, the one on node 5 and the one on the deleted child, without
    // waiting for the adapter to be destroyed.
    EXPECT_EQ(TestGeometryItem::LiveCount(), itemsBefore);
    // A path to a missing node and an empty path only have to return normally.
    adapter.Clear(RenderId{1, 99});
    adapter.Clear(RenderId());
}

TEST_F(AdapterTest, IsHighlightedAsksTheSelectionHolder)
{
    ASSERT_NE(adapter.GetSelectionHolder(), nullptr);
    EXPECT_FALSE(adapter.IsHighlighted(RenderId{1, 5}));
    adapter.GetSelectionHolder()->Add(RenderId{1, 5});
    EXPECT_TRUE(adapter.IsHighlighted(RenderId{1, 5}));
    // Selecting a node does not highlight its parent: the question is asked for the exact path.
    EXPECT_FALSE(adapter.IsHighlighted(RenderId{1}));
}

class ConvertTest : public AdapterTest {
protected:
    static constexpr unsigned long long kColour = 0x7FFFCC00ull;

    void SetUp() override
    {
        // Has to run first, since it records the item baseline and builds the tree that this
        // branch is attached to.
        AdapterTest::SetUp();
        // 1 -> 10 -> 30 -> colour node -> items, and a leaf child holding more items.
        Node* ten = static_cast<Node*>(adapter.GetRootNode()->CreateChildNode(10));
        Node* thirty = static_cast<Node*>(ten->CreateChildNode(30));
        Node* colour = static_cast<Node*>(thirty->CreateChildNode(kColour));
        const float origin[3] = {0, 0, 0};
        colour->AttachGeometry(new TestKindItem<AGeometryItemPolyline>(77ull));
        colour->AttachGeometry(new TestKindItem<AGeometryItemTriangleSet>(78ull));
        colour->AttachGeometry(new TestKindItem<AGeometryItemVertex>(79ull, origin));
        // Derives from none of the specific item kinds used around it, so its conversion has to
        // give EntityTypeNone.
        colour->AttachGeometry(new TestGeometryItem(80));
        GeoNode* leaf = colour->CreateChildGeoNode(500);
        leaf->AttachGeometry(new TestKindItem<AGeometryItemFilledPolyline>(81ull));
        leaf->AttachGeometry(new TestKindItem<AGeometryItemPointCloud>(82ull));
        leaf->AttachGeometry(new TestKindItem<AGeometryItemText>(83ull, WideString(u"t"), WideString(u"f"),
                                                                  nullptr, FontAttr(), 0.0f));
    }
};

// The last value becomes the entity's id, and the value ahead of the colour node becomes its
// second number: {1, 10, 30, k, 77} gives 77 and 30. The type comes from the kind of the item
// found in the tree, unless the path carries a type value before k, as 10004 does. No item 88
// exists, so that row can get its type only from the path.
TEST_F(ConvertTest, ReadsTheComposedTail)
{
    const unsigned long long k = kColour;
    const struct {
        const char* name;
        RenderId path;
        EntityId expected;
    } cases[] = {
        {"polyline", RenderId{1, 10, 30, k, 77}, EntityId(77, 30, EntityTypeEdge)},
        {"explicit type", RenderId{1, 10, 30, 10004, k, 88}, EntityId(88, 30, EntityTypePointCloud)},
        {"short path", RenderId{1, 5}, EntityId(5, 0, EntityTypeNone)},
        {"single value", RenderId{42}, EntityId(42, 0, EntityTypeNone)},
        {"empty", RenderId(), EntityId()},
        {"triangle set", RenderId{1, 10, 30, k, 78}, EntityId(78, 30, EntityTypeFace)},
        {"vertex", RenderId{1, 10, 30, k, 79}, EntityId(79, 30, EntityTypeVertex)},
        {"item of no kind", RenderId{1, 10, 30, k, 80}, EntityId(80, 30, EntityTypeNone)},
        {"filled polyline in a leaf child", RenderId{1, 10, 30, k, 81}, EntityId(81, 30, EntityTypeFace)},
        {"point cloud in a leaf child", RenderId{1, 10, 30, k, 82}, EntityId(82, 30, EntityTypePointCloud)},
        {"text in a leaf child", RenderId{1, 10, 30, k, 83}, EntityId(83, 30, EntityTypeText)},
        {"unknown item", RenderId{1, 10, 30, k, 99}, EntityId(99, 30, EntityTypeNone)},
        {"path into nothing", RenderId{1, 66, 30, k, 77}, EntityId(77, 30, EntityTypeNone)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with values that no row expects, so a conversion that leaves part of the result
        // unwritten is noticed.
        EntityId result(1, 2, EntityTypeText);
        adapter.Convert(c.path, result);
        EXPECT_EQ(result, c.expected);
    }
}

// Conversions remember the last item kind: runs of one kind and every change of kind, both ways, give
// the same types as single conversions.
TEST_F(ConvertTest, RepeatedAndAlternatingKindsKeepTheirTypes)
{
    // The unknown item 99 sits between two conversions of 78, so it must not take over the
    // remembered face type, nor spoil the type of the next one. Items 78 and 81 are different
    // kinds that both give a face.
    const unsigned long long k = kColour;
    const struct {
        unsigned long long item;
        EntityType expected;
    } sequence[] = {
        {78, EntityTypeFace},   {78, EntityTypeFace}, {77, EntityTypeEdge},       {78, EntityTypeFace},
        {79, EntityTypeVertex}, {79, EntityTypeVertex}, {80, EntityTypeNone},     {80, EntityTypeNone},
        {81, EntityTypeFace},   {82, EntityTypePointCloud}, {83, EntityTypeText}, {78, EntityTypeFace},
        {99, EntityTypeNone},   {78, EntityTypeFace}, {81, EntityTypeFace},       {77, EntityTypeEdge},
    };
    for (std::size_t i = 0; i < std::size(sequence); ++i) {
        SCOPED_TRACE(i);
        EntityId result;
        adapter.Convert(RenderId{1, 10, 30, k, sequence[i].item}, result);
        EXPECT_EQ(result, EntityId(sequence[i].item, 30, sequence[i].expected));
    }
}

TEST_F(ConvertTest, TestConverterReplacesTheRule)
{
    // The replacement ignores the tree and stores the path's length as the id, so {1, 2, 3} gives
    // 3, a result the normal rule would not produce.
    Access::SetEntityConverter(adapter, [](const RenderId& path, EntityId& e) {
        e = EntityId(path.Length(), 0, EntityTypePMI);
    });
    EntityId result;
    adapter.Convert(RenderId{1, 2, 3}, result);
    EXPECT_EQ(result, EntityId(3, 0, EntityTypePMI));
    // Setting a null converter brings the built-in rule back, so {1, 5} converts to id 5 with no
    // type again.
    Access::SetEntityConverter(&adapter, nullptr);
    adapter.Convert(RenderId{1, 5}, result);
    EXPECT_EQ(result, EntityId(5, 0, EntityTypeNone));
}

// The base destructor deletes the owned members that the back-end left non-null.
int liveMembers = 0;

// Counts its own live instances; the overrides exist only because the interface requires them, and
// do nothing.
class CountedStrategy : public IViewDoUndoStrategy {
public:
    CountedStrategy() { ++liveMembers; }
    ~CountedStrategy() override { --liveMembers; }
    bool Do(const RenderId&) override { return false; }
    void UndoAll() override {}
    bool Undo(const RenderId&) override { return false; }
    bool IsDone(const RenderId&) override { return false; }
};

class CountedFilterManager : public AFilterManager {
public:
    CountedFilterManager() { ++liveMembers; }
    ~CountedFilterManager() override { --liveMembers; }
    bool IsFilterDisplayed(const int&) override { return false; }
    void SetFilterDisplayed(const int&, const bool&) override {}
    void ApplyRenderingOptions(const RenderingOptions&) override {}
};

class OwningAdapter : public FakeView3DAdapter {
public:
    OwningAdapter()
    {
        // Filled with raw owning pointers and given no destructor here, so that any deletion at
        // the end of the object's life has to come from the base class.
        highlightStrategy = new CountedStrategy();
        hideStrategy = new CountedStrategy();
        filterManager = new CountedFilterManager();
    }
    void DropHideStrategy()
    {
        delete hideStrategy;
        // Needed because the base destructor deletes every owned member that is not null; a
        // pointer left behind here would be deleted twice.
        hideStrategy = nullptr;
    }
};

TEST(AView3DAdapter, DestructorDeletesWhatIsStillOwned)
{
    // The counter is global, so it is reset in case an earlier test left it at another value.
    liveMembers = 0;
    {
        OwningAdapter adapter;
        EXPECT_EQ(liveMembers, 3);
        // Takes the count from 3 to 2; the end of the scope then has to delete exactly the two
        // members that remain.
        adapter.DropHideStrategy();
        EXPECT_EQ(liveMembers, 2);
    }
    EXPECT_EQ(liveMembers, 0);
}

TEST(AView3DAdapter, ViewIsStoredNotOwned)
{
    // Lives outside the inner scope so that it outlasts the adapter and can be inspected after the
    // adapter is destroyed. Storing the view and destroying the adapter must not record a call on
    // it.
    Testing::RecordingView3D view;
    {
        FakeView3DAdapter adapter;
        EXPECT_EQ(adapter.GetView3D(), nullptr);
        adapter.SetView3D(&view);
        EXPECT_EQ(adapter.GetView3D(), &view);
    }
    EXPECT_TRUE(view.Calls().empty());
}

} // namespace
} // namespace KavloCore
