/*
 * Checks the rules that item kinds share for their native geometry: renumbering to the host's
 * identifier, deletion with the item, colouring and the reporting of exceptions. Most rules run
 * over a table of maker functions, so a kind is covered by a rule once it is listed in that rule's
 * table. The tests make items in the open node segment and then inspect the database by the
 * insertion key the item keeps, which finds the geometry whether or not renumbering succeeded.
 */
#include "GeometryTestFixture.h"
#include "ItemKinds.h"

#include "geometry/HoopsCallGuard.h"
#include "kavlocore/RGBAColor.h"
#include "support/GraphicsTree.h"

#include <limits>
#include <stdexcept>

namespace KavloHoops {
namespace Testing {
namespace {

std::string paramName(const ::testing::TestParamInfo<ItemKind>& info)
{
    return info.param.name;
}

// --- Renumbering ------------------------------------------------------------------------------

// The kinds that renumber through the shared rule and report a mismatch.
const ItemKind kRenumberingKinds[] = {
    {"TriangleSet", makeTriangleSet},
    {"Polyline", makePolyline},
    {"FilledPolyline", makeFilledPolyline},
    {"Vertex", makeVertex},
};

// Each test here sets ScopedAllowThrow first, because that setting decides whether a refused
// renumbering throws or is passed over.
class RenumberingTest : public GeometryTest, public ::testing::WithParamInterface<ItemKind> {
protected:
    // A first item already answers to the identifier, so the second cannot take it.
    ItemPtr occupyIdentifier(unsigned long long id) { return makePolyline(factory_, id); }
};

TEST_P(RenumberingTest, RefusedQuietlyKeepsTheInsertionKey)
{
    KavloCore::ScopedAllowThrow allowThrow(false);
    const ItemPtr first = occupyIdentifier(7);
    const ItemPtr item = GetParam().make(factory_, 7);

    ASSERT_NE(item, nullptr);
    const HC_KEY key = keyOf(item.get());
    EXPECT_LT(key, -1);
    // A renumbered key of -1 means the geometry answers to no identifier: it was inserted, but 7
    // stayed with the first item.
    EXPECT_EQ(objectOf(key).renumbered_key, -1);
    EXPECT_EQ(items().size(), 2u);
}

TEST_P(RenumberingTest, RefusedWithThrowingAllowedThrowsAndDeletesThePartItem)
{
    KavloCore::ScopedAllowThrow allowThrow(true);
    const ItemPtr first = occupyIdentifier(7);
    try {
        // The exception leaves the caller no item that could delete the geometry later, so
        // whatever was inserted before the refusal has to be removed on the way out.
        GetParam().make(factory_, 7);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to renumber key");
    }
    // Just the first item's geometry is left, so the refused one neither stays behind nor takes
    // the holder of identifier 7 with it.
    EXPECT_EQ(items(), std::vector<HC_KEY>{keyOf(first.get())});
}

// The largest unsigned value turns into -1 when converted to a key, and -1 also marks failure.
// Comparing a call's result with the identifier alone would therefore take a refusal for a
// success.
TEST_P(RenumberingTest, IdentifierWithAllBitsSetIsNoSuccess)
{
    KavloCore::ScopedAllowThrow allowThrow(true);
    EXPECT_THROW(GetParam().make(factory_, std::numeric_limits<unsigned long long>::max()), std::runtime_error);
    EXPECT_TRUE(items().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RenumberingTest, ::testing::ValuesIn(kRenumberingKinds), paramName);

// The polyline holds identifier 7, the same clash that makes the renumbering kinds throw. The
// cloud accepts the refusal silently even with throwing allowed.
TEST_F(GeometryTest, PointCloudAndTextNeverThrowForTheirKeys)
{
    KavloCore::ScopedAllowThrow allowThrow(true);
    const ItemPtr first = makePolyline(factory_, 7);
    const ItemPtr cloud = makePointCloud(factory_, 7);
    const ItemPtr text = makeText(factory_, 7);

    EXPECT_EQ(objectOf(keyOf(cloud.get())).renumbered_key, -1);
    EXPECT_EQ(objectOf(keyOf(text.get())).renumbered_key, -1) << "text is never renumbered";
}

// --- Destruction ------------------------------------------------------------------------------

const ItemKind kMixinKinds[] = {
    {"TriangleSet", makeTriangleSet}, {"Polyline", makePolyline},     {"FilledPolyline", makeFilledPolyline},
    {"Vertex", makeVertex},           {"PointCloud", makePointCloud}, {"Text", makeText},
};

class DestructionTest : public GeometryTest, public ::testing::WithParamInterface<ItemKind> {};

TEST_P(DestructionTest, DestroyingTheItemDeletesItsGeometry)
{
    ItemPtr item = GetParam().make(factory_, 42);
    const HC_KEY key = keyOf(item.get());
    ASSERT_TRUE(exists(key));

    item.reset();

    EXPECT_FALSE(exists(key));
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
}

// Deleting a segment deletes the geometry inside it, so the item is left holding a key that no
// longer names anything. Its destructor has to notice that and make no delete call, which would
// raise an error.
TEST_P(DestructionTest, GeometryGoneWithItsSegmentIsLeftAlone)
{
    // The name is relative to the open node, so the child becomes ?Picture/1/2, the path deleted
    // below.
    ASSERT_NE(HC_Open_Segment("2"), -1);
    ItemPtr item = GetParam().make(factory_, 42);
    HC_Close_Segment();
    HC_Delete_By_Key(GraphicsDb_Lookup("?Picture/1/2"));
    ASSERT_FALSE(exists(keyOf(item.get())));
    // The counter is read after the segment is gone, so only the item's destructor could still
    // move it.
    const long long changes = ChangeCounter();

    item.reset();

    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(ChangeCounter(), changes);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DestructionTest, ::testing::ValuesIn(kMixinKinds), paramName);

TEST_F(GeometryTest, DestroyingAnItemWithoutGeometryTouchesNothing)
{
    // Three coordinates are too few for a polyline to insert anything, so the item keeps key 0 and
    // has nothing to delete.
    float points[3] = {1, 2, 3};
    ItemPtr item(factory_.CreatePolyline(42, points, 3));
    ASSERT_EQ(keyOf(item.get()), 0);
    const long long changes = ChangeCounter();

    item.reset();

    EXPECT_EQ(ChangeCounter(), changes);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
}

// --- Colour -----------------------------------------------------------------------------------

struct ColorCase {
    const char* name;
    ItemKind kind;
    // True when setting the colour also writes it to whichever segment is open; otherwise the item
    // only records it.
    bool colorsOpenSegment;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// struct's raw bytes.
void PrintTo(const ColorCase& c, std::ostream* out)
{
    *out << c.name;
}

// The inner ItemKind names stay empty because the test names come from ColorCase.
const ColorCase kColorCases[] = {
    {"FilledPolyline", {"", makeFilledPolyline}, true},
    {"PointCloud", {"", makePointCloud}, true},
    {"Polyline", {"", makePolyline}, false},
    {"TriangleSet", {"", makeTriangleSet}, false},
    {"Vertex", {"", makeVertex}, false},
    {"Text", {"", makeText}, false},
    {"QuadSet", {"", makeQuadSet}, false},
};

// The expected values are built with five entries, so a channel added here needs that number
// changed in expected() and in the tests.
const char* const kColorChannels[] = {"color faces", "color edges", "color lines", "color markers", "color text"};

class ColorTest : public GeometryTest, public ::testing::WithParamInterface<ColorCase> {
protected:
    // The colour the segment's geometry now has, channel by channel ("" when unset).
    static std::vector<std::string> channelsOf(HC_KEY segment)
    {
        std::vector<std::string> channels;
        for (const char* channel : kColorChannels) {
            channels.push_back(attributeOf(segment, channel));
        }
        return channels;
    }

    // Either all channels carry the colour or none does: a filled polyline gives five copies of
    // the text, a polyline five empty strings.
    std::vector<std::string> expected(const char* color) const
    {
        return std::vector<std::string>(5, GetParam().colorsOpenSegment ? color : "");
    }

    // Another node's segment, open while the colour changes.
    HC_KEY openOtherSegment()
    {
        // The segment stays open on top of the node's segment, and the caller has to close it.
        EXPECT_NE(HC_Open_Segment("?Picture/2"), -1);
        return GraphicsDb_Lookup("?Picture/2");
    }
};

TEST_P(ColorTest, SetColorRecordsTheColourAndColoursOnlyTheOpenSegment)
{
    const ItemPtr item = GetParam().kind.make(factory_, 42);
    const HC_KEY other = openOtherSegment();

    // The item lives in the node's segment while another one is open, which tells colouring the
    // open segment apart from colouring the owner. A component of 255 is stored as 1.
    item->SetColor(KavloCore::RGBAColor(255, 0, 0));
    HC_Close_Segment();

    KavloCore::RGBAColor recorded;
    item->GetColor(recorded);
    EXPECT_EQ(recorded, KavloCore::RGBAColor(255, 0, 0));
    EXPECT_EQ(channelsOf(other), expected("(r=1 g=0 b=0)"));
    EXPECT_EQ(channelsOf(segment_), std::vector<std::string>(5, "")) << "the item's own segment is not coloured";
}

TEST_P(ColorTest, RestoreColorColoursTheOpenSegmentAgain)
{
    const ItemPtr item = GetParam().kind.make(factory_, 42);
    // Blue is saved and red set while the node's segment is open, so the other segment gets its
    // first colour from RestoreColor, and it must be the saved blue.
    item->SetColor(KavloCore::RGBAColor(0, 0, 255));
    item->SaveColor();
    item->SetColor(KavloCore::RGBAColor(255, 0, 0));
    const HC_KEY other = openOtherSegment();

    item->RestoreColor();
    HC_Close_Segment();

    EXPECT_EQ(channelsOf(other), expected("(r=0 g=0 b=1)"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ColorTest, ::testing::ValuesIn(kColorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Vertex colours ---------------------------------------------------------------------------

TEST_F(GeometryTest, SetVertexColorsColoursWholeTriplesFromVertexZero)
{
    // Seven values make two whole triples, which go to vertices 0 and 1; the leftover 0.75 is
    // dropped. The square has four vertices, so the flags read 1, 1, 0, 0.
    const ItemPtr item = makeTriangleSet(factory_, 42);
    factory_.SetVertexColors(item.get(), {0.5f, 0.25f, 1, 0, 1, 0, 0.75f});

    const GraphicsDb_Geometry shell = geometryOf(keyOf(item.get()));
    ASSERT_NE(shell.vertex_colors[0], nullptr);
    EXPECT_EQ(std::vector<unsigned char>(shell.vertex_color_set[0], shell.vertex_color_set[0] + 4),
              (std::vector<unsigned char>{1, 1, 0, 0}));
    EXPECT_EQ(std::vector<float>(shell.vertex_colors[0], shell.vertex_colors[0] + 6),
              (std::vector<float>{0.5f, 0.25f, 1, 0, 1, 0}));
    EXPECT_EQ(shell.vertex_colors[1], nullptr) << "no edge colours";
    EXPECT_EQ(shell.vertex_colors[2], nullptr) << "no marker colours";
}

TEST_F(GeometryTest, SetVertexColorsWithNothingToSetChangesNothing)
{
    const ItemPtr item = makeTriangleSet(factory_, 42);
    const long long changes = ChangeCounter();

    factory_.SetVertexColors(item.get(), {});
    factory_.SetVertexColors(nullptr, {1, 0, 0});

    EXPECT_EQ(ChangeCounter(), changes);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
}

TEST_F(GeometryTest, SetVertexColorsNeverReadsAnIdentifierAsAnotherObjectsKey)
{
    // Throwing is off so that the second item is still made if its identifier is refused.
    KavloCore::ScopedAllowThrow allowThrow(false);
    const ItemPtr shell = makeTriangleSet(factory_, 42);
    // An identifier above the largest key reads, as a key, like the first shell's own key.
    const ItemPtr aliasing = makeTriangleSet(factory_, static_cast<unsigned long long>(keyOf(shell.get())));

    factory_.SetVertexColors(aliasing.get(), {1, 0, 0, 1, 0, 0});

    const GraphicsDb_Geometry geometry = geometryOf(keyOf(shell.get()));
    // The first shell must show no colour at vertex 0: either it has no colour array at all or the
    // flag there is unset.
    EXPECT_TRUE(geometry.vertex_color_set[0] == nullptr || geometry.vertex_color_set[0][0] == 0);
}

// --- Reporting of wrapped calls ---------------------------------------------------------------

TEST_F(GeometryTest, WrappedCallsReportWhatTheyThrowAndSwallowIt)
{
    // The result tells whether the call ran to its end. A thrown value that is no std::exception
    // has no message, so its report ends after the colon.
    EXPECT_TRUE(CallReportingExceptions([] {}));
    EXPECT_FALSE(CallReportingExceptions([] { throw std::logic_error("bad state"); }));
    EXPECT_FALSE(CallReportingExceptions([] { throw 42; }));

    EXPECT_EQ(debugText(), "EXCEPTION: bad state\nUNKNOWN EXCEPTION: \n");
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
