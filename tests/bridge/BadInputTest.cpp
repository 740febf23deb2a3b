// Bad input and calls out of protocol order on the adapter core: each is refused (false, nothing done)
// and leaves both stacks, the host tree and the graphics database as they were.
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"

#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"
#include "kavlocore/AGeometryItemFactory.h"
#include "kavlocore/AttributeColor.h"
#include "kavlocore/Node.h"
#include "kavlocore/RenderId.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

using KavloCore::RenderId;

namespace KavloHoops {
namespace Testing {
namespace {

constexpr unsigned long long kAllBits = ~0ull;
constexpr unsigned long long kBeyondKeys = 1ull << 63;

// What a refused call must leave untouched.
struct Snapshot {
    AdapterFixture::StackDepths depths;
    long long changes;
    std::string hostTree;

    bool operator==(const Snapshot& other) const
    {
        return depths == other.depths && changes == other.changes && hostTree == other.hostTree;
    }
};

std::ostream& operator<<(std::ostream& out, const Snapshot& snapshot)
{
    return out << snapshot.depths << ", " << snapshot.changes << " changes, host tree\n" << snapshot.hostTree;
}

// Nodes 1 -> 5 -> 9 with a triangle set 77 in 9, and 1 -> 7; the build is over.
class BadInputTest : public AdapterFixture {
protected:
    void SetUp() override
    {
        AdapterFixture::SetUp();
        Adapter().StartConstruction(nullptr);
        ASSERT_TRUE(Adapter().OpenNode(1));
        ASSERT_TRUE(Adapter().CreateNode(5, u"five"));
        ASSERT_TRUE(Adapter().CreateNode(9, u"nine"));
        float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        int indices[3] = {0, 1, 2};
        Adapter().AddGeometryItem(
            Adapter().GetGeometryItemFactory()->CreateTriangleSet(77, positions, nullptr, indices, 9, 0, 3, 1));
        Adapter().CloseNode();
        Adapter().CloseNode();
        ASSERT_TRUE(Adapter().CreateNode(7, u"seven"));
        Adapter().CloseNode();
        Adapter().CloseNode();
        Adapter().EndConstruction();
    }

    Snapshot Take()
    {
        const long long changes = ChangeCounter();
        std::string tree;
        Adapter().GetSceneGraphStructure(tree, true);
        return {Depths(), changes, tree};
    }

    // Runs call and expects everything as it was, and the database consistent.
    void ExpectUnchangedBy(const std::function<void()>& call)
    {
        const Snapshot before = Take();
        call();
        EXPECT_EQ(Take(), before);
        EXPECT_EQ(ConsistencyReport(), "");
    }
};

struct RefusedCall {
    const char* name;
    std::function<bool(View3DAdapterHoops&)> call;  // its result, where it has one; true otherwise
    bool result;
};

const RefusedCall kRefusedWithNothingOpen[] = {
    {"OpenNodeZero", [](View3DAdapterHoops& a) { return a.OpenNode(0); }, false},
    {"OpenNodeAllBits", [](View3DAdapterHoops& a) { return a.OpenNode(kAllBits); }, false},
    {"OpenNodeBeyondKeys", [](View3DAdapterHoops& a) { return a.OpenNode(kBeyondKeys); }, false},
    {"OpenNodeThatIsNoChild", [](View3DAdapterHoops& a) { return a.OpenNode(5); }, false},
    {"CreateNodeWithoutParent", [](View3DAdapterHoops& a) { return a.CreateNode(5, u"five"); }, false},
    {"CreateGeoNodeWithoutParent", [](View3DAdapterHoops& a) { return a.CreateGeoNode(6, u"six"); }, false},
    {"CloseNode", [](View3DAdapterHoops& a) { a.CloseNode(); return true; }, true},
    {"CloseAllOpenNodes", [](View3DAdapterHoops& a) { a.CloseAllOpenNodes(); return true; }, true},
    {"CloseNodeAndOptimize", [](View3DAdapterHoops& a) { a.CloseNodeAndOptimize(); return true; }, true},
    {"EndConstructionWithoutStart", [](View3DAdapterHoops& a) { a.EndConstruction(); return true; }, true},
    {"AddReferenceEmpty", [](View3DAdapterHoops& a) { return a.AddReference(RenderId()); }, false},
    {"AddReferenceWithoutOpenNode", [](View3DAdapterHoops& a) { return a.AddReference(RenderId{1, 5, 9}); }, false},
    {"AddReferenceToTheRoot", [](View3DAdapterHoops& a) { return a.AddReference(RenderId{1}); }, false},
    {"DeleteNodeEmptyPath", [](View3DAdapterHoops& a) { return a.DeleteNode(RenderId()); }, false},
    {"DeleteNodeOtherRoot", [](View3DAdapterHoops& a) { return a.DeleteNode(RenderId{2}); }, false},
    {"DeleteNodeZeroInPath", [](View3DAdapterHoops& a) { return a.DeleteNode(RenderId{1, 0}); }, false},
    {"DeleteNodeAllBitsInPath", [](View3DAdapterHoops& a) { return a.DeleteNode(RenderId{1, 5, kAllBits}); }, false},
    {"DeleteNodeIdUnknown", [](View3DAdapterHoops& a) { return a.DeleteNode(12345ull); }, false},
    {"DeleteNodeIdZero", [](View3DAdapterHoops& a) { return a.DeleteNode(0ull); }, false},
    {"SetAttributeNull", [](View3DAdapterHoops& a) { a.SetAttribute(nullptr); return true; }, true},
    {"AddGeometryItemNull", [](View3DAdapterHoops& a) { a.AddGeometryItem(nullptr); return true; }, true},
    {"SetColorWithoutOpenNode", [](View3DAdapterHoops& a) { a.SetColor(KavloCore::RGBAColor(1, 2, 3)); return true; },
     true},
    {"SetFilterIdWithoutOpenNode", [](View3DAdapterHoops& a) { a.SetFilterId(10001); return true; }, true},
    {"OpenLibraryEmptyName", [](View3DAdapterHoops& a) { return a.OpenLibrary(""); }, false},
    {"OpenLibraryOverLongName", [](View3DAdapterHoops& a) { return a.OpenLibrary(std::string(300, 'n')); }, false},
    {"AddLibraryReferenceWithoutLibrary",
     [](View3DAdapterHoops& a) { return a.AddLibraryReference(3, "geomcontainers", 3); }, false},
    {"DeleteGeometry", [](View3DAdapterHoops& a) { return a.DeleteGeometry(RenderId{1, 5, 9, 77}); }, false},
};

class RefusedWithNothingOpen : public BadInputTest, public ::testing::WithParamInterface<RefusedCall> {};

TEST_P(RefusedWithNothingOpen, LeavesStacksTreeAndDatabaseAsTheyWere)
{
    bool result = !GetParam().result;
    ExpectUnchangedBy([&]() { result = GetParam().call(Adapter()); });
    EXPECT_EQ(result, GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Calls, RefusedWithNothingOpen, ::testing::ValuesIn(kRefusedWithNothingOpen),
                         [](const ::testing::TestParamInfo<RefusedCall>& info) { return info.param.name; });

TEST_F(BadInputTest, AttributeWithoutOpenNodeStaysTheCallers)
{
    auto color = std::make_unique<KavloCore::AttributeColor>(KavloCore::RGBAColor(10, 20, 30));
    ExpectUnchangedBy([&]() { Adapter().SetAttribute(color.get()); });
    EXPECT_EQ(Adapter().GetRootNode()->GetAttribute(KavloCore::AttributeTypeColor), nullptr);
}

// Deleting a node that a build still has open (or one above it) would leave the open-node stack
// pointing at freed nodes.
TEST_F(BadInputTest, OpenNodesAndTheirAncestorsAreNotDeleted)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().OpenNode(5));
    ASSERT_TRUE(Adapter().OpenNode(9));
    ExpectUnchangedBy([&]() {
        EXPECT_FALSE(Adapter().DeleteNode(RenderId{1, 5, 9}));
        EXPECT_FALSE(Adapter().DeleteNode(RenderId{1, 5}));
        EXPECT_FALSE(Adapter().DeleteNode(RenderId{1}));
    });
    Adapter().CloseNode();
    // The root pushed again on top (key paths open from the picture): deleting its child 5 by id would
    // free a node further down the open-node stack.
    Segments().CloseSegments(2);
    ASSERT_TRUE(Adapter().OpenNodes(RenderId{1}));
    ExpectUnchangedBy([&]() { EXPECT_FALSE(Adapter().DeleteNode(5ull)); });
    Adapter().CloseAllOpenNodes();
    ASSERT_TRUE(Adapter().OpenNode(1));
    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 7}));
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
    EXPECT_NE(NodeSegment("1/5/9"), -1);
    EXPECT_EQ(NodeSegment("1/7"), -1);
}

TEST_F(BadInputTest, ClearAllDuringABuildClosesTheOpenNodesFirst)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().OpenNode(5));
    ASSERT_TRUE(Adapter().OpenNode(9));
    Adapter().ClearAll();
    ExpectNothingOpenBeyondPicture();
    EXPECT_EQ(Adapter().GetCurrentOpenNode(), nullptr);
    EXPECT_TRUE(Adapter().GetRootNode()->Children().empty());
    // The build goes on from a fresh root.
    ASSERT_TRUE(Adapter().OpenNode(1));
    EXPECT_TRUE(Adapter().CreateNode(8, u"eight"));
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(BadInputTest, OptimizeWithNoNodeOpenKeepsTheItemsKeys)
{
    const HC_KEY nine = NodeSegment("1/5/9");
    ASSERT_NE(ResolveIn(nine, 77), -1);
    Adapter().StartConstruction(nullptr);
    Adapter().CloseNodeAndOptimize();
    Adapter().EndConstruction();
    EXPECT_NE(ResolveIn(nine, 77), -1);
    ExpectNothingOpenBeyondPicture();
}

// Ids 9 and 2^32 + 9 share the segment name "9": the second must not take the first one's segment, nor
// renumber one of that segment's items (here the polyline with id 9).
TEST_F(BadInputTest, IdSharingTheLowWordOfAnotherNodeTakesNothingFromIt)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().OpenNode(5));
    ASSERT_TRUE(Adapter().OpenNode(9));
    float points[6] = {0, 0, 0, 1, 1, 0};
    Adapter().AddGeometryItem(Adapter().GetGeometryItemFactory()->CreatePolyline(9, points, 6));
    Adapter().CloseNode();
    const StackDepths before = Depths();
    const HC_KEY nine = NodeSegment("1/5/9");
    const HC_KEY line = ResolveIn(nine, 9);
    ASSERT_NE(line, -1);

    EXPECT_THROW(Adapter().CreateNode(0x100000009ull, u"nine again"), std::invalid_argument);
    Adapter().CloseNode();  // the host child the refusal left pushed
    ExpectDepths(before);
    EXPECT_EQ(ResolveIn(NodeSegment("1/5"), 9), nine);
    EXPECT_EQ(ResolveIn(nine, 9), line);
    EXPECT_EQ(ResolveIn(nine, 0x100000009ll), -1);
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

// Closing leaf 1 while segment 1 is open and holds an item with the local key 1: the leaf has no
// geometry open, so nothing is closed, and the segment stays open in both stacks.
TEST_F(BadInputTest, LeafNamedLikeAnItemOfTheOpenSegmentClosesNoGeometry)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    float points[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    Adapter().AddGeometryItem(Adapter().GetGeometryItemFactory()->CreateFilledPolyline(1, points, 9));
    const StackDepths before = Depths();
    ASSERT_TRUE(Adapter().CreateGeoNode(1, u"leaf"));
    Adapter().CloseNode();
    ExpectDepths(before);
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), 1);
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

// A node's segment is named by its id; the host's name, whatever it holds, stays on the host node.
TEST_F(BadInputTest, NamesWithPathSyntaxOrOverLongNameNoSegment)
{
    const KavloCore::WideString names[] = {u"/", u"..", u"?Picture/1", u"a/b/c", u"*\"q\"", std::u16string(4000, u'n')};
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    const std::size_t before = SubsegmentNames(NodeSegment("1")).size();
    unsigned long long id = 100;
    for (const KavloCore::WideString& name : names) {
        const StackDepths depths = Depths();
        ASSERT_TRUE(Adapter().CreateNode(id, name));
        EXPECT_EQ(Adapter().GetCurrentOpenNode()->GetName(), name);
        Adapter().CloseNode();
        ExpectDepths(depths);
        EXPECT_NE(NodeSegment("1/" + std::to_string(id)), -1);
        ++id;
    }
    EXPECT_EQ(SubsegmentNames(NodeSegment("1")).size(), before + std::size(names));
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
    EXPECT_EQ(ConsistencyReport(), "");
}

// The segment manager opens geometry only for geometry keys, and nothing inside an open geometry.
TEST_F(BadInputTest, GeometryOpensOnlyForGeometryAndNothingOpensInsideIt)
{
    Segments().OpenPicture();
    ASSERT_TRUE(Segments().OpenSegment(RenderId{1, 5, 9}));
    const StackDepths segmentOnTop = Depths();
    for (const long long key : {0ll, -1ll, 9ll, 12345ll, static_cast<long long>(kAllBits)}) {
        Segments().OpenGeometry(key);
        ExpectDepths(segmentOnTop);
    }
    Segments().CloseGeometry();  // no geometry of ours is open
    ExpectDepths(segmentOnTop);

    Segments().OpenGeometry(77);
    const StackDepths geometryOnTop = Depths();
    ASSERT_EQ(geometryOnTop.segments, segmentOnTop.segments + 1);
    Segments().OpenGeometry(77);
    EXPECT_FALSE(Segments().OpenSegment(Segments().GetPictureKey()));
    long long value = 0;
    EXPECT_FALSE(Segments().SetUserData(77, 5));
    EXPECT_FALSE(Segments().ShowUserData(77, value));
    ExpectDepths(geometryOnTop);
    EXPECT_FALSE(ReadUserData(ResolveIn(NodeSegment("1/5/9"), 77), 0, value));

    // A segment close over the open geometry closes that geometry.
    Segments().CloseSegment();
    ExpectDepths(segmentOnTop);
    Segments().CloseAllOpenSegments();
    Segments().ClosePicture();
    ExpectDepths({0, 0, 0});
}

// A leaf has no segment: deleting it must not delete the geometry that answers to its id in the
// parent's segment (here the root's polyline 12).
TEST_F(BadInputTest, DeletingALeafLeavesTheItemWithItsIdAlone)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    float points[6] = {0, 0, 0, 1, 1, 0};
    Adapter().AddGeometryItem(Adapter().GetGeometryItemFactory()->CreatePolyline(12, points, 6));
    ASSERT_TRUE(Adapter().CreateGeoNode(12, u"leaf"));
    Adapter().CloseNode();
    Adapter().CloseNode();
    Adapter().EndConstruction();
    const HC_KEY line = ResolveIn(NodeSegment("1"), 12);
    ASSERT_NE(line, -1);
    EXPECT_TRUE(Adapter().DeleteNode(RenderId{1, 12}));
    EXPECT_EQ(Adapter().GetNode(RenderId{1, 12}), nullptr);
    EXPECT_EQ(ResolveIn(NodeSegment("1"), 12), line);
    ExpectNothingOpenBeyondPicture();
}

TEST_F(BadInputTest, OptimizingALeafLeavesItsParentsSegmentAlone)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_TRUE(Adapter().OpenNode(1));
    ASSERT_TRUE(Adapter().OpenNode(5));
    ASSERT_TRUE(Segments().SetUserData(NodeSegment("1/5"), 55));
    ASSERT_TRUE(Adapter().CreateGeoNode(50, u"leaf"));
    Adapter().CloseNodeAndOptimize();
    long long value = 0;
    EXPECT_TRUE(ReadUserData(NodeSegment("1/5"), 0, value));
    EXPECT_EQ(value, 55);
    EXPECT_NE(ResolveIn(NodeSegment("1/5/9"), 77), -1);
    Adapter().EndConstruction();
    ExpectNothingOpenBeyondPicture();
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
