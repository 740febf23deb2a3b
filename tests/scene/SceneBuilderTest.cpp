// The scene builder's protocol, read back from the host tree and from the graphics database.
#include "SceneFixture.h"

#include "kavlocore/GeoNode.h"
#include "kavlocore/Node.h"
#include "kavlocore/RenderingOptions.h"
#include "scene/SceneBuilderHoops.h"
#include "scene/SceneBuilderHoopsFactory.h"
#include "support/GraphicsTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::EntityType;
using KavloCore::RenderId;
using KavloCore::RGBAColor;
using KavloCore::SceneBuilder;

const RGBAColor kRed(255, 0, 0, 255);
const RGBAColor kGreen(0, 255, 0, 255);
const RGBAColor kBlue(0, 0, 255, 255);

// Adds lookups and a standard open body to the scene fixture. Tests drive the builder, then
// compare two results: the host tree through Node, and the segments through NodeSegment or
// LibrarySegment.
class SceneBuilderTest : public SceneFixture {
protected:
    // Gives null where the path leads to no node, which the tests use to check that a node was not
    // made.
    KavloCore::GeoNode* Node(const RenderId& path) { return Adapter().GetNode(path); }

    // Native key of a segment below the container library subsegment ("20/30"), or -1.
    HC_KEY LibrarySegment(const std::string& relative) const
    {
        return LookupSegment(std::string(kContainerLibraryPath) + "/" + relative);
    }

    // A scene 10 with an ordinary body 30 open, ready for entity types and entities.
    void OpenBody()
    {
        // The begins run from the outside in and give the host path 1/10/20/30 used throughout the
        // tests. The helper has to return void, because a failing ASSERT leaves it with a plain
        // return.
        ASSERT_TRUE(Builder().ConstructionBegin());
        ASSERT_TRUE(Builder().SceneBegin(10, u"scene"));
        ASSERT_TRUE(Builder().ContainerBegin(20, u"container", SceneBuilder::ContainerOrdinary));
        ASSERT_TRUE(Builder().BodyBegin(30, u"body"));
    }

    // Ends in the reverse order of OpenBody. Entities and entity types opened in between must be
    // ended before this is called, since each end works on what is currently open.
    void CloseBody()
    {
        Builder().BodyEnd();
        Builder().ContainerEnd();
        Builder().SceneEnd();
        Builder().ConstructionEnd();
    }
};

// Builds one library container and one ordinary container under the same scene level, so that the
// two ways of storing them can be compared in a single build.
TEST_F(SceneBuilderTest, WholeBuildLandsInTheHostTreeAndTheDatabase)
{
    SceneBuilder& b = Builder();
    ASSERT_TRUE(b.ConstructionBegin());
    ASSERT_TRUE(b.SceneBegin(10, u"scene"));
    ASSERT_TRUE(b.SceneLevelBegin(11, u"level"));

    ASSERT_TRUE(b.ContainerBegin(20, u"library container", SceneBuilder::ContainerLibrary));
    ASSERT_TRUE(b.BodyBegin(30, u"body"));
    ASSERT_TRUE(b.EntityTypeBegin(KavloCore::EntityTypeFace, u"faces"));
    ASSERT_TRUE(b.EntityBegin(77, u"e77", kRed));
    AddTriangle(77, -0.5f, 0.5f);
    b.EntityEnd();
    // Same colour as entity 77 and the same parent, so both must end up below one colour node.
    ASSERT_TRUE(b.EntityBegin(78, u"e78", kRed));
    AddTriangle(78, -0.3f, 0.5f);
    b.EntityEnd();
    b.EntityTypeEnd();
    ASSERT_TRUE(b.EntityTypeBegin(KavloCore::EntityTypeText, u"texts"));
    // No colour is given here. The open type is text, so the entity goes below a node with the
    // vertex colour.
    ASSERT_TRUE(b.EntityBegin(79, u"e79"));
    AddTriangle(79, -0.1f, 0.5f);
    b.EntityEnd();
    b.EntityTypeEnd();
    b.BodyEnd();
    b.ContainerEnd();

    ASSERT_TRUE(b.ContainerBegin(21, u"plain container", SceneBuilder::ContainerOrdinary));
    // The body's green must not reach entity 80: without a colour of its own, the entity is
    // expected below the edge colour, the default of its type.
    ASSERT_TRUE(b.BodyBegin(31, u"coloured body", kGreen));
    ASSERT_TRUE(b.EntityTypeBegin(KavloCore::EntityTypeEdge, u"edges"));
    ASSERT_TRUE(b.EntityBegin(80, u"e80"));
    AddLine(80, 0.5f, 0.5f);
    b.EntityEnd();
    b.EntityTypeEnd();
    b.BodyEnd();
    b.ContainerEnd();

    b.SceneLevelEnd();
    b.SceneEnd();
    b.ConstructionEnd();
    ExpectNothingOpenBeyondPicture();
    // The identifier names the scene alone. The level and the containers begun later do not extend
    // it, and the root 1 is not part of it.
    EXPECT_EQ(b.GetContainerRenderId(), (RenderId{10}));

    // Host tree: scene, level, container, body, [entity type], colour node, entity leaf.
    const unsigned long long red = ColorNodeId(kRed);
    const unsigned long long vertex = ColorNodeId(kVertexColor);
    const unsigned long long edge = ColorNodeId(kEdgeColor);
    // Faces have no node of their own, so the colour node follows directly after body 30. The text
    // entity two lines below has 10009 in between.
    ASSERT_NE(Node({1, 10, 11, 20, 30, red, 77}), nullptr);
    ASSERT_NE(Node({1, 10, 11, 20, 30, red, 78}), nullptr);
    ASSERT_NE(Node({1, 10, 11, 20, 30, 10009, vertex, 79}), nullptr);
    ASSERT_NE(Node({1, 10, 11, 21, 31, edge, 80}), nullptr);
    EXPECT_EQ(Node({1, 10, 11, 20, 30, red, 77})->GetName(), u"e77");
    EXPECT_EQ(Node({1, 10, 11, 20, 30, red})->GetName(), ColorNodeName(kRed));
    EXPECT_EQ(Node({1, 10, 11, 20, 30, 10009})->GetName(), u"texts");
    // Entities of one colour under one parent share one colour node; leaves are not grouping nodes.
    auto* redNode = dynamic_cast<KavloCore::Node*>(Node({1, 10, 11, 20, 30, red}));
    ASSERT_NE(redNode, nullptr);
    EXPECT_EQ(redNode->Children().size(), 2u);
    // The cast gives null because an entity leaf is a GeoNode but not a Node, and so cannot take
    // children. Later tests use this to make a begin fail.
    EXPECT_EQ(dynamic_cast<KavloCore::Node*>(Node({1, 10, 11, 20, 30, red, 77})), nullptr);

    // Database: the library container lives in the library subsegment and is included, answering to
    // its id, in the scene level's segment.
    EXPECT_EQ(NodeSegment("1/10/11/20"), -1);
    const HC_KEY container = LibrarySegment("20");
    ASSERT_NE(container, -1);
    EXPECT_EQ(InspectObject(container).renumbered_key, 20);
    const std::vector<GraphicsDb_Object> includes = IncludesOf(NodeSegment("1/10/11"));
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].renumbered_key, 20);
    EXPECT_EQ(includes[0].target, container);
    // The reference belongs to the scene level. The library subsegment holds the container itself
    // and must not include it as well.
    EXPECT_TRUE(IncludesOf(LookupSegment(kContainerLibraryPath)).empty());

    // Colour nodes are segments renumbered to the colour's id, coloured once when they are made.
    const HC_KEY redSegment = LibrarySegment("20/30/" + SegmentName(red));
    ASSERT_NE(redSegment, -1);
    EXPECT_EQ(InspectObject(redSegment).renumbered_key, static_cast<HC_KEY>(red));
    EXPECT_NE(LocalAttribute(redSegment, "color"), "");
    std::vector<HC_KEY> shells;
    // Collects the shells in the order the database lists them and skips items of other kinds. The
    // expected order is the order in which the entities were built.
    for (const GraphicsDb_Object& item : ItemsOf(redSegment)) {
        if (item.kind == GRAPHICSDB_KIND_SHELL) {
            shells.push_back(item.renumbered_key);
        }
    }
    EXPECT_EQ(shells, (std::vector<HC_KEY>{77, 78}));
    EXPECT_NE(LibrarySegment("20/30/10009/" + SegmentName(vertex)), -1);
    // Topology types have no node of their own; the body takes their filter.
    EXPECT_EQ(LibrarySegment("20/30/10002"), -1);
    // The ordinary container is found on the normal node path, with the colour node directly below
    // body 31 because edges have no node either.
    const HC_KEY plainColour = NodeSegment("1/10/11/21/31/" + SegmentName(edge));
    ASSERT_NE(plainColour, -1);
    EXPECT_EQ(ItemsOf(plainColour).size(), 1u);
    // The edge type was begun on this body, so its filter shows up as a style on the body's
    // segment.
    EXPECT_NE(LocalAttribute(NodeSegment("1/10/11/21/31"), "styles"), "");
}

TEST_F(SceneBuilderTest, ExistingColourNodeIsOpenedAndKeepsItsColour)
{
    OpenBody();
    // The first entity in red creates the colour node. Ending the entity leaves the body open,
    // which the next steps rely on.
    ASSERT_TRUE(Builder().EntityBegin(7, u"first", kRed));
    Builder().EntityEnd();
    // Recolour the colour node: a second SetColor would overwrite this.
    ASSERT_TRUE(Adapter().OpenNode(ColorNodeId(kRed)));
    const HC_KEY colourSegment = NodeSegment("1/10/20/30/" + SegmentName(ColorNodeId(kRed)));
    const std::string redText = LocalAttribute(colourSegment, "color");
    Builder().SetColor(kBlue, false);
    const std::string blueText = LocalAttribute(colourSegment, "color");
    // If both colours gave the same text, the comparison after the second entity would prove
    // nothing.
    ASSERT_NE(blueText, redText);
    Adapter().CloseNode();

    ASSERT_TRUE(Builder().EntityBegin(8, u"second", kRed));
    Builder().EntityEnd();
    // Still blue, so the second begin opened the existing red node without colouring it again.
    EXPECT_EQ(LocalAttribute(colourSegment, "color"), blueText);
    auto* colourNode = dynamic_cast<KavloCore::Node*>(Node({1, 10, 20, 30, ColorNodeId(kRed)}));
    ASSERT_NE(colourNode, nullptr);
    EXPECT_EQ(colourNode->Children().size(), 2u);
    CloseBody();
    ExpectNothingOpenBeyondPicture();
}

// One entity type and whether beginning it opens a node. A topology type opens none and works on
// the body instead.
struct EntityTypeCase {
    const char* name;
    EntityType type;
    bool opensNode;
};

// GoogleTest finds this function by argument lookup and uses it to print a failing parameter.
// Without it the struct would be shown as raw bytes.
void PrintTo(const EntityTypeCase& c, std::ostream* out)
{
    *out << c.name;
}

class SceneBuilderEntityTypeTest : public SceneBuilderTest, public ::testing::WithParamInterface<EntityTypeCase> {};

TEST_P(SceneBuilderEntityTypeTest, OpensANodeOnlyForOrdinaryTypesAndSetsTheFilter)
{
    const EntityTypeCase& c = GetParam();
    OpenBody();
    const StackDepths before = Depths();
    ASSERT_TRUE(Builder().EntityTypeBegin(c.type, u"type"));
    // An opened node adds one level to the segments, the nodes and the frames alike, so a single
    // number serves for the three stacks.
    const int opened = c.opensNode ? 1 : 0;
    ExpectDepths({before.segments + opened, before.nodes + opened, before.frames + opened});
    const auto typeId = static_cast<unsigned long long>(static_cast<long long>(c.type));
    EXPECT_EQ(Node({1, 10, 20, 30, typeId}) != nullptr, c.opensNode);
    // The filter styles the node that is open: the type's own, or the body's for a topology type.
    const HC_KEY styled = NodeSegment(c.opensNode ? "1/10/20/30/" + std::to_string(c.type) : "1/10/20/30");
    EXPECT_NE(LocalAttribute(styled, "styles"), "");
    // The end has to know whether its begin opened a node. If it closed one for a topology type,
    // it would close the body, and the depths would be one too low.
    Builder().EntityTypeEnd();
    ExpectDepths(before);
    CloseBody();
}

INSTANTIATE_TEST_SUITE_P(Types, SceneBuilderEntityTypeTest,
                         ::testing::Values(EntityTypeCase{"Vertices", KavloCore::EntityTypeVertex, false},
                                           EntityTypeCase{"Edges", KavloCore::EntityTypeEdge, false},
                                           EntityTypeCase{"Faces", KavloCore::EntityTypeFace, false},
                                           EntityTypeCase{"Clouds", KavloCore::EntityTypePointCloud, true},
                                           EntityTypeCase{"Pmi", KavloCore::EntityTypePMI, true},
                                           EntityTypeCase{"Text", KavloCore::EntityTypeText, true},
                                           EntityTypeCase{"Construction", KavloCore::EntityTypeConstruction, true}),
                         [](const ::testing::TestParamInfo<EntityTypeCase>& info) { return std::string(info.param.name); });

TEST_F(SceneBuilderTest, EntityWithoutColourTakesTheDefaultOfItsEntityType)
{
    const struct {
        const char* name;
        bool withType;
        EntityType type;
        RGBAColor expected;
    } cases[] = {
        {"faces", true, KavloCore::EntityTypeFace, kFaceColor},
        {"edges", true, KavloCore::EntityTypeEdge, kEdgeColor},
        {"vertices", true, KavloCore::EntityTypeVertex, kVertexColor},
        {"text", true, KavloCore::EntityTypeText, kVertexColor},
        // No entity type open: nothing is read beyond the stack, the vertex colour is taken.
        {"no type", false, KavloCore::EntityTypeNone, kVertexColor},
    };
    // Every case runs a complete build with the same ids, so it also shows that no entity type is
    // carried over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody();
        if (c.withType) {
            ASSERT_TRUE(Builder().EntityTypeBegin(c.type, u"type"));
        }
        ASSERT_TRUE(Builder().EntityBegin(77, u"entity"));
        // The entity is the open node, and its parent is the colour node chosen for it. Comparing
        // the parent's id with the expected colour's id shows which default was taken.
        KavloCore::GeoNode* leaf = Adapter().GetCurrentOpenNode();
        ASSERT_NE(leaf, nullptr);
        EXPECT_EQ(leaf->Id(), 77u);
        // Checked with ASSERT because the next line reads the first parent, which must exist.
        ASSERT_FALSE(leaf->Parents().empty());
        EXPECT_EQ(leaf->Parents()[0]->Id(), ColorNodeId(c.expected));
        Builder().EntityEnd();
        if (c.withType) {
            Builder().EntityTypeEnd();
        }
        CloseBody();
        ExpectNothingOpenBeyondPicture();
    }
}

TEST_F(SceneBuilderTest, BodyBeginWithOrWithoutColourOpensOrCreatesTheBody)
{
    OpenBody();
    Builder().BodyEnd();
    const StackDepths container = Depths();
    // Body 30 exists already, so the begin with a colour must find it and still open exactly one
    // level on every stack.
    ASSERT_TRUE(Builder().BodyBegin(30, u"again", kRed));
    ExpectDepths({container.segments + 1, container.nodes + 1, container.frames + 1});
    // Opened, not made again: the name is the first one.
    EXPECT_EQ(Adapter().GetCurrentOpenNode()->GetName(), u"body");
    Builder().BodyEnd();
    ASSERT_TRUE(Builder().BodyBegin(31, u"new"));
    EXPECT_EQ(Adapter().GetCurrentOpenNode()->GetName(), u"new");
    // Works here although the body has changed, because the ends take no id: BodyEnd closes body
    // 31, which is now the open one.
    CloseBody();
}

TEST_F(SceneBuilderTest, OrdinaryContainerInsideLibraryContainerKeepsBothStacksBalanced)
{
    ASSERT_TRUE(Builder().ConstructionBegin());
    ASSERT_TRUE(Builder().SceneBegin(10, u"scene"));
    // Two snapshots, one for each container end: the nested end must return to inLibrary and the
    // library end to inScene.
    const StackDepths inScene = Depths();
    ASSERT_TRUE(Builder().ContainerBegin(20, u"library", SceneBuilder::ContainerLibrary));
    const StackDepths inLibrary = Depths();
    ASSERT_TRUE(Builder().ContainerBegin(21, u"nested", SceneBuilder::ContainerOrdinary));
    ASSERT_TRUE(Builder().BodyBegin(30, u"body"));
    ASSERT_TRUE(Builder().EntityBegin(77, u"entity", kRed));
    AddTriangle(77, 0, 0);
    Builder().EntityEnd();
    Builder().BodyEnd();
    Builder().ContainerEnd();
    // The nested end closed only its own node: the library is still open.
    ExpectDepths(inLibrary);
    // The reference is added when the library container ends, so the scene must not have one while
    // it is still open.
    EXPECT_TRUE(IncludesOf(NodeSegment("1/10")).empty());
    Builder().ContainerEnd();
    ExpectDepths(inScene);
    Builder().SceneEnd();
    Builder().ConstructionEnd();
    ExpectNothingOpenBeyondPicture();

    // One reference, made for container 20. The nested container 21 is reached through its parent
    // and needs none of its own, neither in the scene nor in the library container.
    const std::vector<GraphicsDb_Object> includes = IncludesOf(NodeSegment("1/10"));
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].renumbered_key, 20);
    EXPECT_EQ(includes[0].target, LibrarySegment("20"));
    // The nested container is stored below the library container's segment, although it was begun
    // as an ordinary one.
    EXPECT_NE(LibrarySegment("20/21/30/" + SegmentName(ColorNodeId(kRed))), -1);
    EXPECT_TRUE(IncludesOf(LibrarySegment("20")).empty());
    // The host tree keeps plain nesting and shows no trace of the separate storage in the
    // database.
    EXPECT_NE(Node({1, 10, 20, 21, 30, ColorNodeId(kRed), 77}), nullptr);
}

TEST_F(SceneBuilderTest, LibraryContainerThatCannotBeMadeLeavesBothStacksAsBefore)
{
    OpenBody();
    // An entity leaf cannot hold a container.
    ASSERT_TRUE(Builder().EntityBegin(77, u"entity", kRed));
    const StackDepths before = Depths();
    // The text shows which segments are open. Equal depths alone would not reveal that one segment
    // had been replaced by another.
    const std::string stack = Segments().ToString();
    EXPECT_FALSE(Builder().ContainerBegin(40, u"library", SceneBuilder::ContainerLibrary));
    ExpectDepths(before);
    EXPECT_EQ(Segments().ToString(), stack);
    // The failed begin must not leave an empty segment for container 40 in the library either.
    EXPECT_EQ(LibrarySegment("40"), -1);
    Builder().EntityEnd();
    CloseBody();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(SceneBuilderTest, EndsWithNothingRecordedCloseOnlyWhatTheyOwn)
{
    OpenBody();
    const StackDepths inBody = Depths();
    // No entity type open: nothing to close.
    Builder().EntityTypeEnd();
    ExpectDepths(inBody);
    Builder().BodyEnd();
    Builder().ContainerEnd();
    // A container end with no container recorded closes the node, as any container end does, and
    // references nothing.
    const StackDepths inScene = Depths();
    // The container is already closed at this point, so this extra end closes scene 10, the node
    // that is open now.
    Builder().ContainerEnd();
    ExpectDepths({inScene.segments - 1, inScene.nodes - 1, inScene.frames - 1});
    EXPECT_TRUE(IncludesOf(NodeSegment("1")).empty());
    // There is no SceneEnd before this, because the extra container end above has already closed
    // the scene.
    Builder().ConstructionEnd();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(SceneBuilderTest, FailedEntityTypeBeginIsEndedWithoutClosingItsParent)
{
    OpenBody();
    ASSERT_TRUE(Builder().EntityBegin(77, u"entity", kRed));
    const StackDepths inEntity = Depths();
    // A leaf has no children, so the type node can be neither opened nor made.
    EXPECT_FALSE(Builder().EntityTypeBegin(KavloCore::EntityTypeText, u"text"));
    // The begin failed, yet its end is still called. The end must remember that nothing was
    // opened, or it would close the entity leaf that is open now.
    Builder().EntityTypeEnd();
    ExpectDepths(inEntity);
    Builder().EntityEnd();
    CloseBody();
    ExpectNothingOpenBeyondPicture();
}

TEST_F(SceneBuilderTest, ConstructionBeginForgetsAnUnfinishedBuild)
{
    OpenBody();
    ASSERT_TRUE(Builder().EntityTypeBegin(KavloCore::EntityTypeFace, u"faces"));
    ASSERT_TRUE(Builder().ContainerBegin(21, u"library", SceneBuilder::ContainerLibrary));
    EXPECT_EQ(Builder().GetContainerRenderId(), (RenderId{10}));
    // Ends the build with the library container, the entity type, the body and the scene still
    // open. What they recorded in the builder is what the next begin has to drop.
    Builder().ConstructionEnd();

    ASSERT_TRUE(Builder().ConstructionBegin());
    // The begin of a new build empties the identifier that the unfinished one had set to scene 10.
    EXPECT_TRUE(Builder().GetContainerRenderId().IsEmpty());
    ASSERT_TRUE(Builder().SceneBegin(10, u"scene"));
    // The body goes directly below the scene this time. With no container begun in this build, a
    // reference found at the end could only come from the old one.
    ASSERT_TRUE(Builder().BodyBegin(30, u"body"));
    // The faces type pushed before is gone: the default is the vertex colour, not the face colour.
    ASSERT_TRUE(Builder().EntityBegin(77, u"entity"));
    EXPECT_EQ(Adapter().GetCurrentOpenNode()->Parents()[0]->Id(), ColorNodeId(kVertexColor));
    Builder().EntityEnd();
    Builder().BodyEnd();
    Builder().SceneEnd();
    Builder().ConstructionEnd();
    ExpectNothingOpenBeyondPicture();
    // Library container 21 was never ended, so no reference to it may appear, not even during the
    // second build.
    EXPECT_TRUE(IncludesOf(NodeSegment("1/10")).empty());
}

// A begin inside a build that is still going on starts no fresh build: the adapter only counts it, so
// the library container open below it must still be closed and referenced by its own end.
TEST_F(SceneBuilderTest, NestedConstructionBeginKeepsTheOpenLibraryContainer)
{
    ASSERT_TRUE(Builder().ConstructionBegin());
    ASSERT_TRUE(Builder().SceneBegin(10, u"scene"));
    const StackDepths inScene = Depths();
    ASSERT_TRUE(Builder().ContainerBegin(21, u"library", SceneBuilder::ContainerLibrary));
    // If this inner begin cleared the builder's records, the container end below would no longer
    // know that 21 is a library container and would add no reference.
    ASSERT_TRUE(Builder().ConstructionBegin());
    Builder().ConstructionEnd();
    Builder().ContainerEnd();
    ExpectDepths(inScene);
    Builder().SceneEnd();
    Builder().ConstructionEnd();
    ExpectNothingOpenBeyondPicture();
    const std::vector<GraphicsDb_Object> includes = IncludesOf(NodeSegment("1/10"));
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].target, LibrarySegment("21"));
}

TEST_F(SceneBuilderTest, SceneBeginThatFailsLeavesTheContainerRenderId)
{
    // No build running and no node open: the scene has no parent.
    Builder().GetContainerRenderId() = RenderId{5};
    // The 5 written through the returned reference must survive: the identifier may change only
    // once the scene has really been opened.
    EXPECT_FALSE(Builder().SceneBegin(10, u"scene"));
    EXPECT_EQ(Builder().GetContainerRenderId(), (RenderId{5}));
}

TEST_F(SceneBuilderTest, RebuildingALibraryContainerAddsNoSecondReference)
{
    // The second round uses the same ids, so it meets a scene that already holds a reference to
    // container 20. The count is checked after each build and has to stay at one.
    for (int build = 0; build < 2; ++build) {
        ASSERT_TRUE(Builder().ConstructionBegin());
        ASSERT_TRUE(Builder().SceneBegin(10, u"scene"));
        ASSERT_TRUE(Builder().ContainerBegin(20, u"library", SceneBuilder::ContainerLibrary));
        ASSERT_TRUE(Builder().BodyBegin(30, u"body"));
        Builder().BodyEnd();
        Builder().ContainerEnd();
        Builder().SceneEnd();
        Builder().ConstructionEnd();
        EXPECT_EQ(IncludesOf(NodeSegment("1/10")).size(), 1u) << "build " << build;
    }
    ExpectNothingOpenBeyondPicture();
}

TEST_F(SceneBuilderTest, WithoutAdapterNothingHappens)
{
    SceneBuilderHoopsFactory factory;
    // A builder straight from the factory has no adapter set. Its begins must report failure and
    // its ends must do nothing, even without a matching begin.
    std::unique_ptr<SceneBuilder> builder(factory.MakeSceneBuilder());
    EXPECT_FALSE(builder->ConstructionBegin());
    EXPECT_FALSE(builder->SceneBegin(10, u"scene"));
    EXPECT_FALSE(builder->ContainerBegin(20, u"c", SceneBuilder::ContainerLibrary));
    EXPECT_FALSE(builder->BodyBegin(30, u"b"));
    EXPECT_FALSE(builder->EntityBegin(77, u"e"));
    EXPECT_FALSE(builder->EntityTypeBegin(KavloCore::EntityTypeText, u"t"));
    builder->EntityTypeEnd();
    builder->ContainerEnd();
    builder->EntityEnd();
    builder->SceneEnd();
    builder->ConstructionEnd();
    // Depth 0 means that not a single segment was opened by the calls above.
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

TEST_F(SceneBuilderTest, FactoryCopiesMakeBuildersAndBuilderCopiesKeepTheirState)
{
    SceneBuilderHoopsFactory factory;
    SceneBuilderHoopsFactory copy(factory);
    // The builder comes from the copied factory, which shows that the copy works as the original
    // does.
    std::unique_ptr<SceneBuilder> made(copy.MakeSceneBuilder());
    EXPECT_NE(dynamic_cast<SceneBuilderHoops*>(made.get()), nullptr);

    OpenBody();
    ASSERT_TRUE(Builder().EntityTypeBegin(KavloCore::EntityTypeFace, u"faces"));
    // Copied in the middle of a build, so the twin takes over the adapter, the scene identifier
    // and the open face type. Both builders now act on the same adapter and its open nodes.
    std::unique_ptr<SceneBuilder> twin(new SceneBuilderHoops(dynamic_cast<SceneBuilderHoops&>(Builder())));
    EXPECT_EQ(twin->GetAdapter(), &Adapter());
    EXPECT_EQ(twin->GetContainerRenderId(), (RenderId{10}));
    // The copied entity-type stack gives the face colour.
    ASSERT_TRUE(twin->EntityBegin(77, u"entity"));
    EXPECT_EQ(Adapter().GetCurrentOpenNode()->Parents()[0]->Id(), ColorNodeId(kFaceColor));
    twin->EntityEnd();
    // Each builder has its own record of the face type and ends it separately. Faces open no node,
    // so the two ends close nothing on the shared adapter and body 30 is still open for CloseBody.
    twin->EntityTypeEnd();
    Builder().EntityTypeEnd();
    CloseBody();
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
