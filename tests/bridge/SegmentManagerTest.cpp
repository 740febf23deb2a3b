/*
 * Checks that the manager's stack of open segments and the graphics library's own open frames stay
 * in step. A successful open adds an entry to both, a refused one adds none, and a close takes off
 * only what the manager opened itself. Tests use the fixture's manager with its picture, or a
 * local SegmentManager where no picture may be set. OpenPicture comes before the other opens and
 * ClosePicture last, with everything above the picture closed, because otherwise it throws.
 * GraphicsDb_Open_Depth and ExpectDepths give the view from outside the manager.
 */
#include "support/AdapterFixture.h"
#include "support/GraphicsTree.h"

#include "bridge/SegmentManager.h"
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace KavloHoops {
namespace Testing {
namespace {

class SegmentManagerTest : public AdapterFixture {
protected:
    // Expects a std::invalid_argument with exactly this message.
    template <typename Call> void expectInvalidArgument(Call call, const std::string& message)
    {
        // ADD_FAILURE is reached only when the call returns normally. An exception of another type
        // is not caught here and fails the test by leaving it.
        try {
            call();
            ADD_FAILURE() << "no exception, expected: " << message;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
};

TEST_F(SegmentManagerTest, ToStringListsTheStackFromTheTop)
{
    SegmentManager manager;
    EXPECT_EQ(manager.ToString(), "[  ]");
    // Opened directly in the library, so the manager does not list it. It accounts for the depth
    // of 1 after the three closes, and needs HC_Close_Segment at the end.
    ASSERT_NE(HC_Open_Segment("/base"), -1);
    manager.OpenSegmentAndRenumber("a", 5);
    manager.OpenSegmentAndRenumber("b", 7);
    manager.OpenSegmentAndRenumber("c", 9);
    // The innermost segment comes first, and the numbers are the keys given by the renumbering.
    EXPECT_EQ(manager.ToString(), "[ 9, 7, 5 ]");
    manager.CloseSegments(3);
    EXPECT_EQ(manager.ToString(), "[  ]");
    EXPECT_EQ(GraphicsDb_Open_Depth(), 1);
    HC_Close_Segment();
}

TEST_F(SegmentManagerTest, RenumberedChildOfThePictureIsReopenedUnderTheSameKey)
{
    Segments().OpenPicture();
    EXPECT_EQ(Segments().OpenSegmentAndRenumber("ROOT", 1), 1);
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), 1);
    Segments().CloseSegment();
    // The second open has to find the child made by the first. The single subsegment name checked
    // below shows that no further one was made, and that the name passed in was not used.
    EXPECT_EQ(Segments().OpenSegmentAndRenumber("ROOT", 1), 1);
    Segments().CloseSegment();
    Segments().ClosePicture();

    EXPECT_EQ(SubsegmentNames(PictureKey()), (std::vector<std::string>{"1"}));
    // The lookup goes by the name "1", taken from the id, while renumbered_key and scope describe
    // the key by which the picture knows the child.
    const GraphicsDb_Object child = InspectObject(NodeSegment("1"));
    EXPECT_EQ(child.renumbered_key, 1);
    EXPECT_EQ(child.scope, GRAPHICSDB_SCOPE_LOCAL);
    ExpectDepths({0, 0, 0});
}

// One id and the segment name expected for it; label becomes part of the test's name.
struct SegmentNameCase {
    const char* label;
    unsigned long long id;
    const char* segmentName;
};

class RenumberedNameTest : public AdapterFixture, public ::testing::WithParamInterface<SegmentNameCase> {};

TEST_P(RenumberedNameTest, NameIsTheLowWordReadAsSigned)
{
    const SegmentNameCase& c = GetParam();
    Segments().OpenPicture();
    EXPECT_EQ(Segments().OpenSegmentAndRenumber("ignored name", c.id), static_cast<long long>(c.id));
    Segments().CloseSegment();
    Segments().ClosePicture();
    // Finding the child under the expected name checks the name; the key compared below must still
    // be the whole 64-bit id.
    const GraphicsDb_Object child = InspectObject(NodeSegment(c.segmentName));
    EXPECT_STREQ(child.name, c.segmentName);
    EXPECT_EQ(child.renumbered_key, static_cast<long long>(c.id));
}

// The name uses the low 32 bits only. 2147483648 has just the top one of these set, which reads as
// -2147483648 when signed. 4294967297 is 2^32 + 1, so its low word is 1 and it gets the same name
// as id 1.
const SegmentNameCase kSegmentNameCases[] = {
    {"one", 1, "1"},
    {"large", 123456, "123456"},
    {"sign_bit_of_low_word", 2147483648ull, "-2147483648"},
    {"above_32_bits", 4294967297ull, "1"},
};

// Test names may hold only letters, digits and underscores, which is why the labels are written
// with underscores.
INSTANTIATE_TEST_SUITE_P(Ids, RenumberedNameTest, ::testing::ValuesIn(kSegmentNameCases),
                         [](const ::testing::TestParamInfo<SegmentNameCase>& info) { return info.param.label; });

TEST_F(SegmentManagerTest, RefusedRenumberingsLeaveTheStackAsItWas)
{
    struct Case {
        const char* name;
        unsigned long long id;
        const char* message;
    };
    // The first two rows are refused for their id, since ~0 is -1 when read as signed, and the
    // next two for their name. The last row passes both checks and fails in the renumbering
    // itself, and that too must leave no segment open.
    const Case cases[] = {
        {"x", 0, "Cannot renumber  HOOPS key to zero or -1"},
        {"x", ~0ull, "Cannot renumber  HOOPS key to zero or -1"},
        {"", 5, "Cannot open HOOPS segment without a name OpenSegmentAndRenumber()"},
        {nullptr, 5, "Cannot open HOOPS segment without a name OpenSegmentAndRenumber()"},
        // The graphics library cannot hold ids at or above 2^63 as keys.
        {"x", 1ull << 63, "Cannot renumber HOOPS segment in OpenSegmentAndRenumber()"},
    };
    Segments().OpenPicture();
    Segments().OpenSegmentAndRenumber("ROOT", 1);
    // The text shows which keys are on the stack and the depths show how many, so replacing one
    // entry by another would be noticed too.
    const std::string stack = Segments().ToString();
    const StackDepths depths = Depths();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        expectInvalidArgument([&] { Segments().OpenSegmentAndRenumber(c.name, c.id); }, c.message);
        EXPECT_EQ(Segments().ToString(), stack);
        ExpectDepths(depths);
    }
    Segments().CloseSegment();
    Segments().ClosePicture();
}

TEST_F(SegmentManagerTest, CloseAllOpenSegmentsKeepsOnlyAPictureAtTheBottom)
{
    Segments().OpenPicture();
    Segments().OpenSegmentAndRenumber("a", 5);
    Segments().OpenSegmentAndRenumber("b", 7);
    Segments().CloseAllOpenSegments();
    // Keys 7 and 5 are gone and the picture's key is left, which ClosePicture then takes off.
    EXPECT_EQ(Segments().ToString(), "[ " + std::to_string(Segments().GetPictureKey()) + " ]");
    ExpectDepths({1, 0, 1});
    Segments().ClosePicture();
}

TEST_F(SegmentManagerTest, CloseAllOpenSegmentsWithoutAPictureAtTheBottom)
{
    // This manager has no picture set, so the entry at the bottom is an ordinary segment and is
    // closed with the rest.
    SegmentManager manager;
    const long long x = HC_Create_Segment("/x");
    ASSERT_TRUE(manager.OpenSegment(x));
    manager.OpenSegment("a");
    manager.CloseAllOpenSegments();
    EXPECT_EQ(manager.NOpenSegments(), 0);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);

    // A single entry is left open.
    ASSERT_TRUE(manager.OpenSegment(x));
    manager.CloseAllOpenSegments();
    EXPECT_EQ(manager.ToString(), "[ " + std::to_string(x) + " ]");
    EXPECT_EQ(GraphicsDb_Open_Depth(), 1);
    // The single entry that CloseAllOpenSegments left has to be closed by hand.
    manager.CloseSegment();
}

TEST_F(SegmentManagerTest, ClosePictureWithOnlyThePictureOpenThrowsNothing)
{
    Segments().OpenPicture();
    EXPECT_NO_THROW(Segments().ClosePicture());
    ExpectDepths({0, 0, 0});
}

TEST_F(SegmentManagerTest, ClosePictureWithMoreOpenClosesAllAndThrowsAPointer)
{
    Segments().OpenPicture();
    Segments().OpenSegmentAndRenumber("a", 5);
    // Built before the call, since the message lists the stack as it was before ClosePicture
    // emptied it.
    const std::string expected =
        "Not all segments closed in ClosePicture(): [ 5, " + std::to_string(Segments().GetPictureKey()) + " ]";
    std::unique_ptr<std::runtime_error> caught;
    try {
        Segments().ClosePicture();
    } catch (std::runtime_error* error) {
        caught.reset(error);
    }
    ASSERT_TRUE(caught);
    EXPECT_EQ(std::string(caught->what()), expected);
    // Although the call threw, both the child and the picture are closed.
    ExpectDepths({0, 0, 0});
}

TEST_F(SegmentManagerTest, OpeningByKeyRefusesDeletedAndGeometryKeys)
{
    Segments().OpenPicture();
    Segments().OpenSegmentAndRenumber("a", 5);
    const float point[3] = {0, 0, 0};
    const long long line = HC_Insert_Polyline(1, point);
    Segments().CloseSegment();
    // The segment still exists here; the name of the variable fits only after HC_Delete_By_Key
    // below.
    const long long deleted = NodeSegment("5");

    const StackDepths depths = Depths();
    EXPECT_FALSE(Segments().OpenSegment(line));
    ExpectDepths(depths);
    // The same key opens while its segment exists, so the later refusal comes from the deletion
    // and not from the kind of key.
    EXPECT_TRUE(Segments().OpenSegment(deleted));
    Segments().CloseSegment();
    HC_Delete_By_Key(deleted);
    EXPECT_FALSE(Segments().OpenSegment(deleted));
    // The LL suffix selects the overload taking a key. A plain 0 would be ambiguous, as it
    // converts equally well to a null name pointer.
    EXPECT_FALSE(Segments().OpenSegment(0LL));
    EXPECT_FALSE(Segments().OpenSegment(-1LL));
    ExpectDepths(depths);
    Segments().ClosePicture();
}

TEST_F(SegmentManagerTest, OpeningAnIncludeEntersItsTarget)
{
    Segments().OpenPicture();
    Segments().OpenSegmentAndRenumber("target", 5);
    Segments().CloseSegment();
    Segments().OpenSegmentAndRenumber("owner", 7);
    const long long include = Segments().IncludeSegment(NodeSegment("5"));
    // Keys handed out by the library lie below -1, while -1 itself means failure.
    EXPECT_LT(include, -1);
    EXPECT_TRUE(Segments().IsIncludeKey(include));
    ASSERT_TRUE(Segments().OpenSegment(include));
    GraphicsDb_Frame frame{};
    // Frames are counted from zero, so depth - 1 is the innermost one. Its key is that of the
    // included segment and not that of the include.
    ASSERT_EQ(GraphicsDb_Inspect_Frame(GraphicsDb_Open_Depth() - 1, &frame), 1);
    EXPECT_EQ(frame.key, NodeSegment("5"));
    // One close for the included segment and one for its owner.
    Segments().CloseSegments(2);
    Segments().ClosePicture();
    ExpectDepths({0, 0, 0});
}

TEST_F(SegmentManagerTest, IncludeOfAnInvalidKeyThrowsAndPushesNothing)
{
    Segments().OpenPicture();
    const StackDepths depths = Depths();
    // No object has the key 123. Besides the exception, the picture must hold no include and the
    // stack no new entry.
    expectInvalidArgument([&] { Segments().IncludeSegment(123); }, "Cannot include HOOPS segment in IncludeSegment()");
    ExpectDepths(depths);
    EXPECT_TRUE(IncludesOf(PictureKey()).empty());
    Segments().ClosePicture();
}

TEST_F(SegmentManagerTest, OpenSegmentByNameCreatesAChildAndRefusesEmptyNames)
{
    Segments().OpenPicture();
    // Opening by name returns the child's key, where opening by key returns whether it worked.
    const long long key = Segments().OpenSegment("child");
    EXPECT_EQ(key, NodeSegment("child"));
    EXPECT_EQ(Segments().GetCurrentOpenSegment(), key);
    Segments().CloseSegment();
    const StackDepths depths = Depths();
    expectInvalidArgument([&] { Segments().OpenSegment(""); }, "Cannot open HOOPS segment without a name OpenSegment()");
    // The cast selects the overload taking a name.
    expectInvalidArgument([&] { Segments().OpenSegment(static_cast<const char*>(nullptr)); },
                          "Cannot open HOOPS segment without a name OpenSegment()");
    // This name is not empty, so it passes the first check and is refused on opening, with a
    // different message.
    expectInvalidArgument([&] { Segments().OpenSegment("?no such alias/x"); }, "Cannot open HOOPS segment in OpenSegment()");
    ExpectDepths(depths);
    Segments().ClosePicture();
}

TEST_F(SegmentManagerTest, KeyKindsFollowTheTypeTables)
{
    struct Case {
        const char* label;
        long long key;
        bool segment;
        bool include;
        bool geometry;
    };
    Segments().OpenPicture();
    const float points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // A face list gives the number of corners and then their point indexes: one triangle over
    // points 0, 1 and 2.
    const int face[4] = {3, 0, 1, 2};
    const char16_t text[] = u"t";
    const long long style = HC_Create_Segment("?style library/test style");
    // The keys are made from top to bottom while this table is filled, with the picture open to
    // receive them. An include counts both as a segment and as an include; a style reference
    // counts as a segment only.
    const Case cases[] = {
        {"segment", NodeSegment(""), true, false, false},
        {"include", HC_Include_Segment_By_Key(HC_Create_Segment("/elsewhere")), true, true, false},
        {"style", HC_Style_Segment_By_Key(style), true, false, false},
        {"shell", HC_Insert_Shell(3, points, 4, face), false, false, true},
        {"polyline", HC_Insert_Polyline(3, points), false, false, true},
        {"polygon", HC_Insert_Polygon(3, points), false, false, true},
        {"marker", HC_Insert_Marker(0, 0, 0), false, false, true},
        {"text", HC_Insert_Text_With_Encoding(0, 0, 0, "utf16", text), false, false, true},
        {"invalid", 12345, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Segments().IsSegmentKey(c.key), c.segment);
        EXPECT_EQ(Segments().IsIncludeKey(c.key), c.include);
        EXPECT_EQ(Segments().IsGeometryKey(c.key), c.geometry);
    }
    Segments().ClosePicture();
}

TEST_F(SegmentManagerTest, UserDataIsReadOnceAndRemoved)
{
    Segments().OpenPicture();
    Segments().OpenSegmentAndRenumber("a", 5);
    const float points[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const long long polygon = HC_Insert_Polygon(3, points);
    Segments().CloseSegment();
    const long long segment = NodeSegment("5");
    const StackDepths depths = Depths();

    // Runs once for a segment and once for a piece of geometry, as both can carry user data.
    for (const long long key : {segment, polygon}) {
        SCOPED_TRACE(key);
        long long stored = 0;
        ASSERT_TRUE(Segments().SetUserData(key, -987654321));
        ExpectDepths(depths);
        // ReadUserData looks at the stored value without removing it, so ShowUserData still finds
        // it below. After that the value is gone.
        ASSERT_TRUE(ReadUserData(key, 0, stored));
        EXPECT_EQ(stored, -987654321);

        long long value = -1;
        EXPECT_TRUE(Segments().ShowUserData(key, value));
        EXPECT_EQ(value, -987654321);
        EXPECT_FALSE(ReadUserData(key, 0, stored));
        ExpectDepths(depths);
    }
    // When no object has the key, the result is false and the output argument keeps its 42.
    long long untouched = 42;
    EXPECT_FALSE(Segments().SetUserData(777, 1));
    EXPECT_FALSE(Segments().ShowUserData(777, untouched));
    EXPECT_EQ(untouched, 42);
    Segments().ClosePicture();
}

TEST_F(SegmentManagerTest, SetPictureLeavesNothingOpen)
{
    Segments().OpenPicture();
    const StackDepths depths = Depths();
    // Called with the former picture still open. The unchanged depths show that whatever the call
    // opens is closed again.
    Segments().SetPicture("/another/picture/segment");
    EXPECT_EQ(Segments().GetPictureKey(), LookupSegment("/another/picture/segment"));
    EXPECT_STREQ(Segments().GetPictureName(), "/another/picture/segment");
    ExpectDepths(depths);
    // The entry made by OpenPicture is still on the stack and is taken off with a plain close.
    Segments().CloseSegment();
}

TEST_F(SegmentManagerTest, NamesLongerThan127CharactersAreRefused)
{
    // The slash counts too: 1 + 126 characters make 127, the longest name accepted, and 1 + 127
    // make 128, the shortest one refused.
    const std::string fits = "/" + std::string(126, 'p');
    const std::string tooLong = "/" + std::string(127, 'q');
    Segments().SetPicture(fits.c_str());
    EXPECT_STREQ(Segments().GetPictureName(), fits.c_str());
    const long long picture = Segments().GetPictureKey();

    EXPECT_THROW(Segments().SetPicture(tooLong.c_str()), std::invalid_argument);
    EXPECT_THROW(Segments().CreatePicture(tooLong.c_str()), std::invalid_argument);
    EXPECT_THROW(Segments().CreateLibrary(tooLong.c_str()), std::invalid_argument);
    // A refused name must leave the earlier picture name and key in place. No library was set
    // before, so its name and key keep their starting values, and no segment exists under the long
    // name.
    EXPECT_STREQ(Segments().GetPictureName(), fits.c_str());
    EXPECT_EQ(Segments().GetPictureKey(), picture);
    EXPECT_STREQ(Segments().GetLibraryName(), "");
    EXPECT_EQ(Segments().GetLibraryKey(), 0);
    EXPECT_EQ(LookupSegment(tooLong), -1);
}

TEST_F(SegmentManagerTest, ClosingWithAnEmptyStackClosesNothing)
{
    // A frame the manager did not open must survive every close it is asked for.
    ASSERT_NE(HC_Open_Segment("/outside"), -1);
    // Passing a close on to the library would either take off the outside frame or record an
    // error, so both the depth and the error count are compared.
    const long long errors = GraphicsDb_Error_Count();
    Segments().CloseSegment();
    Segments().CloseSegments(3);
    Segments().CloseGeometry();
    Segments().CloseAllOpenSegments();
    Segments().CloseLibrary();
    EXPECT_EQ(GraphicsDb_Open_Depth(), 1);
    EXPECT_EQ(GraphicsDb_Error_Count(), errors);
    EXPECT_EQ(Segments().NOpenSegments(), 0);
    HC_Close_Segment();
}

TEST_F(SegmentManagerTest, CopiesCarryTheStackAndTheNames)
{
    Segments().CreateLibrary("/library");
    Segments().OpenPicture();
    Segments().OpenSegmentAndRenumber("a", 5);
    SegmentManager copy(Segments());
    EXPECT_EQ(copy.ToString(), Segments().ToString());
    EXPECT_STREQ(copy.GetPictureName(), kPicture);
    EXPECT_STREQ(copy.GetLibraryName(), "/library");
    EXPECT_EQ(copy.GetLibraryKey(), LookupSegment("/library"));
    SegmentManager assigned;
    assigned = copy;
    EXPECT_EQ(assigned.ToString(), Segments().ToString());
    EXPECT_EQ(assigned.GetPictureKey(), Segments().GetPictureKey());
    // The three managers list the same open segments, so the closing is done through one of them
    // only.
    Segments().CloseAllOpenSegments();
    Segments().ClosePicture();
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
