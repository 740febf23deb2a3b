/*
 * Checks the scene builder, which turns building requests into calls on a 3D view adapter and
 * works on the node the adapter currently has open. The fixture sets up a small node tree, the
 * tests open a node by its path of ids, call the builder and then look at the node or at the
 * adapter's call counts. Without an adapter or an open node the requests do nothing or return
 * false. The last tests cover the recording view and the fake adapter themselves, since the other
 * tests rely on how these behave.
 */
#include "kavlocore/AttributeColor.h"
#include "kavlocore/AttributeFilter.h"
#include "kavlocore/AttributeLineStyle.h"
#include "kavlocore/AttributeTransform.h"
#include "kavlocore/Node.h"
#include "kavlocore/testing/Access.h"
#include "kavlocore/testing/FakeView3DAdapter.h"
#include "kavlocore/testing/RecordingView3D.h"
#include "kavlocore/testing/TestGeometryItem.h"
#include "kavlocore/testing/TestSceneBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace KavloCore {
namespace {

using Testing::Access;
using Testing::FakeView3DAdapter;
using Testing::RecordingView3D;
using Testing::TestGeometryItem;
using Testing::TestSceneBuilder;

// Gives each test the tree root 1 with children 5 and 7, and 9 below 5, so that (1, 5, 9) is the
// deepest path. On the way out it checks that no geometry item has leaked.
class SceneBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The live count is shared by the whole process, so the check in TearDown compares with
        // this starting value instead of zero.
        itemsBefore = TestGeometryItem::LiveCount();
        Node* root = adapter.GetRootNode();
        static_cast<Node*>(root->CreateChildNode(5))->CreateChildNode(9);
        root->CreateChildNode(7);
    }
    void TearDown() override
    {
        // The nodes own the items: only destroying the adapter shows what leaked.
        owner.reset();
        EXPECT_EQ(TestGeometryItem::LiveCount(), itemsBefore);
    }
    // The assertion leaves just this helper when it fails; the calling test goes on with whatever
    // node is open.
    void open(const RenderId& path) { ASSERT_TRUE(adapter.OpenNodes(path)); }
    // Null while no node is open, so a test must open a path before it looks at the result.
    GeoNode* current() { return adapter.GetCurrentOpenNode(); }

    // Members are initialised in the order of declaration: owner creates the adapter, the
    // reference binds to it and the builder takes its address. Changing the order would use them
    // before they exist.
    std::unique_ptr<FakeView3DAdapter> owner = std::make_unique<FakeView3DAdapter>();
    FakeView3DAdapter& adapter = *owner;
    TestSceneBuilder builder{&adapter};
    int itemsBefore = 0;
};

TEST(SceneBuilderBase, StartsClosedWithoutAdapter)
{
    TestSceneBuilder builder;
    EXPECT_EQ(builder.GetAdapter(), nullptr);
    EXPECT_TRUE(builder.IsSceneClosed());
    EXPECT_TRUE(builder.GetContainerRenderId().IsEmpty());
    EXPECT_TRUE(builder.ContainerIds().empty());
}

TEST(SceneBuilderBase, WithoutAdapterEverythingIsANoOp)
{
    TestSceneBuilder builder;
    // The item can live on the stack because a refused AddGeometry does not take ownership.
    TestGeometryItem item(1);
    double matrix[16] = {};
    EXPECT_FALSE(builder.AddGeometry(&item));
    builder.Clear(RenderId{1});
    builder.SetColor(RGBAColor(), false);
    builder.SetLineStyle("dashed", 1.0f);
    builder.SetTransformation(matrix);
    EXPECT_FALSE(builder.Delete(RenderId{1}));
    EXPECT_FALSE(builder.MoveGeometryFrom(RenderId{1}));
    EXPECT_FALSE(builder.AddReference(RenderId{1}));
    EXPECT_EQ(builder.GetRenderingOptions(), nullptr);
    EXPECT_FALSE(builder.OpenOrCreateNode(1, u"ROOT"));
    builder.SetFilter(10002);
}

TEST_F(SceneBuilderTest, AddGeometryNeedsAnItemAndAnOpenNode)
{
    // Allocated with new because the node takes it over once AddGeometry succeeds. The two refused
    // calls before that must leave it alone, so the same pointer can be offered again.
    auto* item = new TestGeometryItem(42);
    EXPECT_FALSE(builder.AddGeometry(nullptr));
    EXPECT_FALSE(builder.AddGeometry(item)) << "no open node: the item stays with the caller";
    open(RenderId{1, 5});
    EXPECT_TRUE(builder.AddGeometry(item));
    EXPECT_EQ(current()->Geometry(), (std::vector<AGeometryItem*>{item}));
}

TEST_F(SceneBuilderTest, AttributeSettersGoThroughTheAdapter)
{
    double matrix[16] = {};
    matrix[0] = 2.0;
    // First without an open node: the three setters must not even reach the adapter.
    builder.SetColor(RGBAColor(1, 2, 3), true);
    builder.SetLineStyle("dashed", 2.0f);
    builder.SetTransformation(matrix);
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallSetAttribute), 0) << "nothing open: nothing happens";

    open(RenderId{1, 5});
    builder.SetColor(RGBAColor(1, 2, 3), true);
    builder.SetLineStyle("dashed", 2.0f);
    // A null matrix is ignored, which is why four calls here lead to a count of three.
    builder.SetTransformation(nullptr);
    builder.SetTransformation(matrix);
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallSetAttribute), 3);
    // The attribute is looked up by its type code, which is what makes the downcast to the
    // matching class valid.
    auto* color = static_cast<AttributeColor*>(current()->GetAttribute(AttributeTypeColor));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetValue(), RGBAColor(1, 2, 3));
    EXPECT_TRUE(color->HasPriority());
    auto* style = static_cast<AttributeLineStyle*>(current()->GetAttribute(AttributeTypeLineStyle));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetStyleName(), "dashed");
    EXPECT_EQ(style->GetValue(), 2.0f);
    auto* transform = static_cast<AttributeTransform*>(current()->GetAttribute(AttributeTypeTransform));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->GetValue()[0], 2.0);
    // SetTransformation takes no flag, and the attribute it creates has the flag off.
    EXPECT_FALSE(transform->GetFlag());
}

TEST_F(SceneBuilderTest, DeleteAndClearGoToTheAdapter)
{
    EXPECT_TRUE(builder.Delete(RenderId{1, 7}));
    EXPECT_EQ(adapter.GetNode(RenderId{1, 7}), nullptr);
    EXPECT_FALSE(builder.Delete(RenderId{1, 7}));
    // Clear removes what is below the node but keeps the node: 9 disappears and 5 stays. Delete
    // above removed the node itself.
    builder.Clear(RenderId{1, 5});
    EXPECT_EQ(adapter.GetNode(RenderId{1, 5, 9}), nullptr);
    EXPECT_NE(adapter.GetNode(RenderId{1, 5}), nullptr);
}

TEST_F(SceneBuilderTest, MoveGeometryFromGuards)
{
    GeoNode* seven = adapter.GetNode(RenderId{1, 7});
    auto* item = new TestGeometryItem(3);
    seven->AttachGeometry(item);
    EXPECT_FALSE(builder.MoveGeometryFrom(RenderId{1, 7})) << "nothing open";
    open(RenderId{1, 5});
    EXPECT_FALSE(builder.MoveGeometryFrom(RenderId{1, 99})) << "missing source";
    // Moving from the open node into itself is refused.
    EXPECT_FALSE(builder.MoveGeometryFrom(RenderId{1, 5})) << "source is the open node";
    EXPECT_TRUE(builder.MoveGeometryFrom(RenderId{1, 7}));
    // The same item pointer leaves node 7 and appears in node 5, so it is moved and not copied.
    EXPECT_TRUE(seven->Geometry().empty());
    EXPECT_EQ(current()->Geometry(), (std::vector<AGeometryItem*>{item}));
}

TEST_F(SceneBuilderTest, AddReferenceClosesTheReferencedNodeAtOnce)
{
    open(RenderId{1, 7});
    // Referencing opens the referenced node for a moment. The builder has to close it again, or
    // later geometry would land in node 9 instead of node 7.
    const int before = Access::OpenNodeCount(adapter);
    EXPECT_TRUE(builder.AddReference(RenderId{1, 5, 9}));
    EXPECT_EQ(Access::OpenNodeCount(adapter), before);
    EXPECT_EQ(current(), adapter.GetNode(RenderId{1, 7}));
    // Both paths lead to the same node object, which now has the parents 5 and 7.
    EXPECT_EQ(adapter.GetNode(RenderId{1, 7, 9}), adapter.GetNode(RenderId{1, 5, 9}));
    adapter.ResetCalls();
    EXPECT_FALSE(builder.AddReference(RenderId{1, 5, 9})) << "already referenced";
    // A refused reference opened nothing, so closing here would hit node 7, which the caller still
    // has open.
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallCloseNode), 0);
}

TEST_F(SceneBuilderTest, RenderingOptionsAreTheAdapters)
{
    EXPECT_EQ(builder.GetRenderingOptions(), adapter.GetDisplayOptions());
}

TEST_F(SceneBuilderTest, OpenOrCreateNodeOpensFirst)
{
    open(RenderId{1});
    adapter.ResetCalls();
    // Child 5 already exists below the open root, so it is opened and the name is not used.
    ASSERT_TRUE(builder.OpenOrCreateNode(5, u"ignored"));
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallCreateNode), 0);
    EXPECT_EQ(current()->Id(), 5u);
    ASSERT_TRUE(builder.OpenOrCreateNode(11, u"eleven"));
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallCreateNode), 1);
    EXPECT_EQ(current()->GetName(), u"eleven");
    // The new node is created below the node that is open at that moment. Node 5 was opened by the
    // call before, hence the path (1, 5, 11).
    EXPECT_EQ(adapter.GetNode(RenderId{1, 5, 11}), current());
}

TEST_F(SceneBuilderTest, SetFilterGoesThroughTheAdapter)
{
    open(RenderId{1, 5});
    builder.SetFilter(10001);
    auto* filter = static_cast<AttributeFilter*>(current()->GetAttribute(AttributeTypeFilter));
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetValue(), 10001);
}

TEST_F(SceneBuilderTest, ContainerRenderIdIsSharedStateAndCopiesCopyIt)
{
    // The non-const getter returns a reference, so AddValue changes the builder's own id.
    builder.GetContainerRenderId().AddValue(3);
    const TestSceneBuilder& constBuilder = builder;
    EXPECT_EQ(constBuilder.GetContainerRenderId(), RenderId{3});
    TestSceneBuilder copy(builder);
    // A copied builder points to the same adapter and does not own it.
    EXPECT_EQ(copy.GetAdapter(), &adapter);
    EXPECT_EQ(copy.GetContainerRenderId(), RenderId{3});
    TestSceneBuilder assigned;
    assigned = builder;
    EXPECT_EQ(assigned.GetAdapter(), &adapter);
}

TEST(RecordingView3D, RecordsCallsAndLetsHooksEditTheText)
{
    RecordingView3D view;
    view.SetSceneStructureHook([](std::string& text, bool) { text += "!"; });
    std::string text = "tree";
    view.OnSceneStructure(text, true);
    view.OnClearAll();
    RenderingOptions options;
    view.OnRenderingOptionsChanged(&options);
    EXPECT_EQ(text, "tree!");
    // The view records the text before the hook edits it: it keeps "tree" while the caller's
    // string becomes "tree!".
    EXPECT_EQ(view.LastText(), "tree");
    EXPECT_TRUE(view.LastFlag());
    EXPECT_EQ(view.LastOptions(), &options);
    EXPECT_EQ(view.Calls(), (std::vector<std::string>{"OnSceneStructure", "OnClearAll", "OnRenderingOptionsChanged"}));
    EXPECT_EQ(view.Count(RecordingView3D::kOnClearAll), 1);
}

TEST(RecordingView3D, OpenRootOnTopNodeStartsEveryBuildAtTheRoot)
{
    // Declared before the adapter so that it is destroyed after it; the adapter holds a pointer to
    // it.
    RecordingView3D view;
    FakeView3DAdapter adapter;
    adapter.SetView3D(&view);
    // Removes the root so that the first construction has to create one; the second then covers
    // the case of an existing root.
    ASSERT_TRUE(adapter.DeleteNode(RenderId{1}));
    Testing::OpenRootOnTopNode(view, adapter);

    adapter.StartConstruction(nullptr);
    ASSERT_NE(adapter.GetRootNode(), nullptr) << "no root yet: created";
    EXPECT_EQ(adapter.GetCurrentOpenNode(), adapter.GetRootNode());
    adapter.EndConstruction();
    EXPECT_EQ(adapter.GetCurrentOpenNode(), nullptr);

    Node* root = adapter.GetRootNode();
    // Clears the adapter's call counts but not the view's, which is why the view reports two
    // rounds at the end.
    adapter.ResetCalls();
    adapter.StartConstruction(nullptr);
    EXPECT_EQ(adapter.GetCurrentOpenNode(), root) << "existing root: opened";
    EXPECT_EQ(adapter.Count(FakeView3DAdapter::kCallCreateNode), 0);
    adapter.EndConstruction();
    EXPECT_EQ(view.Count(RecordingView3D::kOnOpenTopNode), 2);
    EXPECT_EQ(view.Count(RecordingView3D::kOnCloseTopNode), 2);
}

// ClearAll spares the child with the kept id and removes the root's others. Node 3 also hangs
// below the kept child, so it is detached from the root and survives, though it loses its own
// child 4. Node 2 has no other parent and goes.
TEST(FakeView3DAdapter, ClearAllKeepsChild60000AndSparesSharedChildren)
{
    RecordingView3D view;
    FakeView3DAdapter adapter;
    adapter.SetView3D(&view);
    Node* root = adapter.GetRootNode();
    Node* kept = static_cast<Node*>(root->CreateChildNode(FakeView3DAdapter::kKeptChildId));
    Node* shared = static_cast<Node*>(root->CreateChildNode(3));
    shared->CreateChildNode(4);
    // Gives node 3 a second parent that outlives the clearing.
    kept->AddChild(shared);
    root->CreateChildNode(2);
    adapter.ClearAll();
    EXPECT_EQ(root->Children().size(), 1u);
    EXPECT_EQ(root->GetChild(FakeView3DAdapter::kKeptChildId), kept);
    EXPECT_EQ(kept->GetChild(3), shared) << "shared with a kept parent: detached, not destroyed";
    EXPECT_TRUE(shared->Children().empty());
    EXPECT_EQ(view.Count(RecordingView3D::kOnClearAll), 1);
}

} // namespace
} // namespace KavloCore
