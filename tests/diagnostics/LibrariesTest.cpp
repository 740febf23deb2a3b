/*
 * Builds nodes inside a named subsegment of the library segment and refers to them from a node of
 * the scene. OpenLibrary moves the build into the subsegment until CloseLibrary, and
 * AddLibraryReference places an include of a library segment in the node that is open. SetUp
 * leaves node 7 open for this, so the references turn up under 1/7. Calls that are refused must
 * leave the stacks, the library and node 7 as they were.
 */
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"

#include "hoops/hc.h"
#include "kavlocore/testing/RecordingView3D.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {
namespace {

const char* const kLibrary = "/library";
const char* const kContainers = "geomcontainers";

// A library segment, and a build under way with node 7 open to receive references.
class LibrariesTest : public AdapterFixture {
protected:
    // Node 7 is left open on purpose: includes go into the node open at the time of the call.
    void SetUp() override
    {
        AdapterFixture::SetUp();
        Segments().CreateLibrary(kLibrary);
        Adapter().StartConstruction(nullptr);
        ASSERT_TRUE(Adapter().OpenNode(1));
        ASSERT_TRUE(Adapter().CreateNode(7, u"seven"));
    }

    void TearDown() override
    {
        // Ending the build closes nodes 1 and 7, so it has to come before the check that nothing
        // is open beyond the picture.
        Adapter().EndConstruction();
        ExpectNothingOpenBeyondPicture();
        AdapterFixture::TearDown();
    }

    static HC_KEY containers() { return LookupSegment(std::string(kLibrary) + "/" + kContainers); }

    // Builds node 42 inside the containers subsegment, as the scene builder does.
    void buildContainer42()
    {
        ASSERT_TRUE(Adapter().OpenLibrary(kContainers));
        ASSERT_TRUE(Adapter().CreateNode(42, u"container"));
        Adapter().CloseNode();
        Adapter().CloseLibrary();
    }
};

TEST_F(LibrariesTest, NodesBetweenOpenAndCloseLandInTheSubsegment)
{
    const StackDepths before = Depths();
    ASSERT_TRUE(Adapter().OpenLibrary(kContainers));
    // Two segments are pushed, the library and its subsegment, and CloseLibrary takes both off
    // again.
    EXPECT_EQ(Depths().segments, before.segments + 2);
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), containers());
    ASSERT_TRUE(Adapter().CreateNode(42, u"container"));
    Adapter().CloseNode();
    Adapter().CloseLibrary();
    ExpectDepths(before);
    EXPECT_EQ(SubsegmentNames(containers()), (std::vector<std::string>{"42"}));
    // The id 42 is also the local key of the new segment within the subsegment.
    EXPECT_EQ(ResolveIn(containers(), 42), LookupSegment(std::string(kLibrary) + "/geomcontainers/42"));
}

TEST_F(LibrariesTest, ReferenceIsARenumberedIncludeOfTheContainer)
{
    buildContainer42();
    const StackDepths before = Depths();
    // The first 42 becomes the key of the include in node 7, and the last one is the key looked up
    // in the subsegment.
    EXPECT_TRUE(Adapter().AddLibraryReference(42, kContainers, 42));
    ExpectDepths(before);
    const std::vector<GraphicsDb_Object> includes = IncludesOf(NodeSegment("1/7"));
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].target, LookupSegment(std::string(kLibrary) + "/geomcontainers/42"));
    EXPECT_EQ(includes[0].renumbered_key, 42);
}

TEST_F(LibrariesTest, IdZeroIncludesTheKeyUnchangedAndLeavesTheIncludeUnrenumbered)
{
    buildContainer42();
    const long long container = LookupSegment(std::string(kLibrary) + "/geomcontainers/42");
    // The container's own key is passed through an unsigned type, which keeps all 64 bits, so it
    // can be turned back into the same key.
    EXPECT_TRUE(Adapter().AddLibraryReference(0, kContainers, static_cast<unsigned long long>(container)));
    const std::vector<GraphicsDb_Object> includes = IncludesOf(NodeSegment("1/7"));
    ASSERT_EQ(includes.size(), 1u);
    EXPECT_EQ(includes[0].target, container);
    EXPECT_EQ(includes[0].renumbered_key, -1);  // the graphics library refuses 0
}

TEST_F(LibrariesTest, KeyTheSubsegmentDoesNotHoldAddsNothing)
{
    buildContainer42();
    const StackDepths before = Depths();
    EXPECT_FALSE(Adapter().AddLibraryReference(43, kContainers, 43));
    ExpectDepths(before);
    EXPECT_TRUE(IncludesOf(NodeSegment("1/7")).empty());
}

TEST_F(LibrariesTest, WithoutALibrarySegmentNothingIsOpened)
{
    // The path starts with an alias that does not exist, so no library segment is made and the one
    // from SetUp is no longer in use. CreateLibrary itself does not throw for this.
    Segments().CreateLibrary("?no such alias/library");
    const StackDepths before = Depths();
    EXPECT_FALSE(Adapter().OpenLibrary(kContainers));
    EXPECT_FALSE(Adapter().AddLibraryReference(42, kContainers, 42));
    ExpectDepths(before);
    EXPECT_TRUE(SubsegmentNames(NodeSegment("1/7")).empty());
}

TEST_F(LibrariesTest, SubsegmentNamesHoldingPathSyntaxAreRefused)
{
    // Empty and blank names, and names with dots, slashes, aliases, wildcards or quotes that a
    // path would interpret instead of taking them literally.
    const char* const refused[] = {
        "", "   ", ".", "..", "../escape", "a/b", "/absolute", "?Picture", "?Picture/1", "wild*", "wild%",
        "\"quoted\"", "'quoted'",
    };
    buildContainer42();
    const StackDepths before = Depths();
    const std::vector<std::string> libraryChildren = SubsegmentNames(LookupSegment(kLibrary));
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Adapter().OpenLibrary(name));
        EXPECT_FALSE(Adapter().AddLibraryReference(42, name, 42));
        ExpectDepths(before);
    }
    // The stacks alone would not show a stray segment, so the children of both the library and the
    // picture are compared. A name such as "?Picture/1" would lead into the picture.
    EXPECT_EQ(SubsegmentNames(LookupSegment(kLibrary)), libraryChildren);
    EXPECT_EQ(SubsegmentNames(NodeSegment("")), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(IncludesOf(NodeSegment("1/7")).empty());
    // A plain name with inner blanks is fine.
    EXPECT_TRUE(Adapter().OpenLibrary("geom containers 2"));
    Adapter().CloseLibrary();
    ExpectDepths(before);
}

TEST_F(LibrariesTest, RefusedOpenOfTheSubsegmentThrowsWithTheLibraryClosedAgain)
{
    // The name holds no path syntax, so it is not turned down with false like those above but
    // fails on opening. By then the library segment is open and must be closed before the
    // exception leaves.
    const std::string tooLong(300, 'n');
    const StackDepths before = Depths();
    EXPECT_THROW(Adapter().OpenLibrary(tooLong), std::invalid_argument);
    ExpectDepths(before);
    EXPECT_THROW(Adapter().AddLibraryReference(42, tooLong, 42), std::invalid_argument);
    ExpectDepths(before);
}

TEST_F(LibrariesTest, SceneStructureIsTheHostsTextPassedToTheView)
{
    // Appends to the text it is given, so the result shows that the view ran after the host had
    // written its part.
    View().SetSceneStructureHook([](std::string& text, bool) { text += "view\n"; });
    std::string text;
    Adapter().GetSceneStructure(text, true);
    EXPECT_EQ(View().Count(KavloCore::Testing::RecordingView3D::kOnSceneStructure), 1);
    EXPECT_TRUE(View().LastFlag());
    std::string hostText;
    Adapter().GetSceneGraphStructure(hostText, true);
    // LastText is what the view received, before its own line was added.
    EXPECT_EQ(View().LastText(), hostText);
    EXPECT_EQ(text, hostText + "view\n");
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
