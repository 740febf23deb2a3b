// Screen and ray picks on small scenes at known pixels, read back from the graphics database.
#include "PickingScene.h"
#include "support/GraphicsTree.h"

#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/Ray.h"
#include "kavlocore/testing/Access.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace KavloHoops {
namespace Testing {
namespace {

using KavloCore::EntityType;
using KavloCore::RenderId;

// The selection calls the picks made, as the journal shows them.
std::vector<std::string> SelectionCalls()
{
    std::vector<std::string> calls;
    char text[HC_TEXT_MAX] = {};
    // Reads the journal from its first entry, so the result also holds calls from earlier picks
    // that were recorded. Callers compare the count or look at the last entries.
    for (long long i = 0; i < GraphicsDb_Journal_Size(); ++i) {
        // Searching backwards from position 0 can match only at the start, which makes rfind a
        // prefix test. Entries that merely mention the call further on are left out.
        if (GraphicsDb_Journal_Entry(i, text, sizeof text) == 1 &&
            std::string(text).rfind("HC_Compute_Selection_By_Area", 0) == 0) {
            calls.emplace_back(text);
        }
    }
    return calls;
}

TEST_F(PickingTest, PixelOverAnItemPicksItsKeyPathAndModelPoint)
{
    AddItem({1, 5}, 77, ItemKind::Shell, 0.5f, 0.5f, 0.25f);
    const StackDepths before = Depths();
    RenderId picked;
    ASSERT_TRUE(Adapter().PickVisual(PixelX(0.5f), PixelY(0.5f), picked));
    EXPECT_EQ(picked, Path({1, 5, 77}));
    EXPECT_EQ(picked.GetOrigin(), RenderId::OriginVisual);
    float x = 9, y = 9, z = 9;
    ASSERT_TRUE(Adapter().PickPointOnModel(PixelX(0.5f), PixelY(0.5f), x, y, z));
    // A pixel covers a small area, so x and y come back only as exact as the rounding in PixelX
    // and PixelY allows. The shell is flat at z = 0.25, so the depth does not depend on the pixel
    // and is checked tightly.
    EXPECT_NEAR(x, 0.5f, 0.005f);
    EXPECT_NEAR(y, 0.5f, 0.005f);
    EXPECT_NEAR(z, 0.25f, 1e-5f);
    ExpectDepths(before);
}

TEST_F(PickingTest, PixelOverNothingPicksNothingAndWritesNothing)
{
    AddItem({1}, 7, ItemKind::Marker, 0.5f, 0.5f);
    RenderId picked = Path({42});
    EXPECT_FALSE(Adapter().PickVisual(PixelX(-0.5f), PixelY(-0.5f), picked));
    EXPECT_EQ(picked, Path({42}));
    // Three different start values, so that a swapped coordinate would show as well as an
    // overwritten one.
    float x = 9, y = 8, z = 7;
    EXPECT_FALSE(Adapter().PickPointOnModel(PixelX(-0.5f), PixelY(-0.5f), x, y, z));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(z, 7);
}

TEST_F(PickingTest, LoneItemUnderTheCursorIsPicked)
{
    // The selection finds exactly one item; it is a pick like any other.
    AddItem({1}, 7, ItemKind::Marker, 0.0f, 0.0f);
    RenderId picked;
    ASSERT_TRUE(Adapter().PickVisual(PixelX(0.0f), PixelY(0.0f), picked));
    EXPECT_EQ(picked, Path({1, 7}));
}

TEST_F(PickingTest, WindowAtTheBorderIsClampedBeforeTheSelection)
{
    // World (-1, 1) shows at pixel (0, 0), the corner where the selection window around the cursor
    // would extend past two borders at once.
    AddItem({1}, 7, ItemKind::Marker, -1.0f, 1.0f);
    GraphicsDb_Journal_Enable(1);
    RenderId picked;
    ASSERT_TRUE(Adapter().PickVisual(0, 0, picked));
    // Recording stops right after the one pick, so the journal holds a single selection call to
    // look at.
    GraphicsDb_Journal_Enable(0);
    EXPECT_EQ(picked, Path({1, 7}));
    const std::vector<std::string> calls = SelectionCalls();
    ASSERT_EQ(calls.size(), 1u);
    // Left and top reach beyond the window and arrive as -1 and 1.
    EXPECT_NE(calls[0].find("\"v\", -1, "), std::string::npos) << calls[0];
    EXPECT_NE(calls[0].find(", 1) -> 1"), std::string::npos) << calls[0];
}

TEST_F(PickingTest, ItemDirectlyInThePictureIsItsOwnKeyPath)
{
    AddItem({}, 42, ItemKind::Marker, 0.0f, 0.0f);
    RenderId picked;
    ASSERT_TRUE(Adapter().PickVisual(PixelX(0.0f), PixelY(0.0f), picked));
    EXPECT_EQ(picked, Path({42}));
}

TEST_F(PickingTest, HiddenSegmentIsNotPicked)
{
    AddItem({1, 5}, 77, ItemKind::Polyline, 0.0f, 0.0f);
    AddItem({1, 6}, 88, ItemKind::Polyline, 0.0f, 0.0f);
    // Both polylines lie at the same place. With node 5 hidden the pick has to fall through to
    // item 88 instead of failing.
    SetNodeVisibility({1, 5}, "geometry=off");
    RenderId picked;
    ASSERT_TRUE(Adapter().PickVisual(PixelX(0.0f), PixelY(0.0f), picked));
    EXPECT_EQ(picked, Path({1, 6, 88}));
    // Switching off lines is enough to hide item 88, because it is a polyline. Node 5 is still
    // hidden, so nothing remains to be picked.
    SetNodeVisibility({1, 6}, "lines=off");
    EXPECT_FALSE(Adapter().PickVisual(PixelX(0.0f), PixelY(0.0f), picked));
}

TEST_F(PickingTest, KeyPathDeeperThanTheKeyBufferIsPickedWhole)
{
    std::vector<unsigned long long> nodes;
    // Forty nested nodes and the item make a path of 41 elements. A result cut off at the size of
    // a buffer would differ from the expected path.
    for (unsigned long long id = 1; id <= 40; ++id) {
        nodes.push_back(id);
    }
    AddItem(nodes, 500, ItemKind::Marker, 0.0f, 0.0f);
    RenderId picked;
    ASSERT_TRUE(Adapter().PickVisual(PixelX(0.0f), PixelY(0.0f), picked));
    std::vector<unsigned long long> expected(nodes);
    expected.push_back(500);
    EXPECT_EQ(picked, Path(expected));
}

// Inserts a marker renumbered to itemId at world (x, y) into the segment at an absolute pathname.
void AddMarkerAt(const std::string &path, HC_KEY itemId, float x, float y)
{
    // Opening by pathname leaves the segment with its native key, unlike AddItem, which goes
    // through renumbered node segments. The tests below depend on that difference.
    HC_Open_Segment(path.c_str());
    EXPECT_EQ(HC_Renumber_Key(HC_Insert_Marker(x, y, 0.0f), itemId, "local"), itemId);
    HC_Close_Segment();
}

TEST_F(PickingTest, NeverRenumberedKeyRightBelowThePicturesChildIsNotPicked)
{
    // Creates node 1 as a renumbered segment before the plain one is put below it. Its marker sits
    // near a corner, out of reach of the pick in the middle.
    AddItem({1}, 99, ItemKind::Marker, 0.9f, 0.9f);
    AddMarkerAt(std::string(kPicturePath) + "/1/plain", 7, 0.0f, 0.0f);
    RenderId picked = Path({42});
    EXPECT_FALSE(Adapter().PickVisual(PixelX(0.0f), PixelY(0.0f), picked));
    EXPECT_EQ(picked, Path({42}));
}

TEST_F(PickingTest, NeverRenumberedKeyDeeperDownStaysOnTheKeyPath)
{
    // Only the key right below the picture's child is tested for having been renumbered.
    AddItem({1, 5}, 99, ItemKind::Marker, 0.9f, 0.9f);
    const std::string plain = std::string(kPicturePath) + "/1/5/plain";
    AddMarkerAt(plain, 7, 0.0f, 0.0f);
    RenderId picked;
    ASSERT_TRUE(Adapter().PickVisual(PixelX(0.0f), PixelY(0.0f), picked));
    const HC_KEY plainKey = LookupSegment(plain);
    ASSERT_LT(plainKey, 0);
    // The segment's native key is negative and appears in the path as its unsigned value, for
    // example -5 as 2^64 - 5.
    EXPECT_EQ(picked, Path({1, 5, static_cast<unsigned long long>(plainKey), 7}));
}

TEST_F(PickingTest, KeyListShorterThanFiveKeysIsNotPicked)
{
    // A picture two levels below the root: an item directly in it has four keys (item, picture, its
    // parent, the root), one in a node below it five.
    const char *shallow = "?Shallow";
    ASSERT_EQ(GraphicsDb_Define_Alias(shallow, "/top/shallow"), 1);
    ASSERT_EQ(GraphicsDb_Set_Window(shallow, kWindowWidth, kWindowHeight), 1);
    ASSERT_EQ(GraphicsDb_Set_Camera(shallow, kCameraPosition, kCameraTarget, kCameraUp, kFieldSize, kFieldSize,
                                    "orthographic"),
              1);
    Segments().SetPicture(shallow);
    AddMarkerAt("/top/shallow", 42, 0.0f, 0.0f);
    RenderId picked = Path({9});
    EXPECT_FALSE(Adapter().PickVisual(PixelX(0.0f), PixelY(0.0f), picked));
    EXPECT_EQ(picked, Path({9}));

    HC_Open_Segment("/top/shallow");
    // The node is renumbered so that it appears as 3 in the picked path. The marker below it is
    // placed at (0.5, 0.5), away from marker 42 at the centre, so the two picks cannot meet the
    // same item.
    EXPECT_EQ(HC_Renumber_Key(HC_Create_Segment("node"), 3, "local"), 3);
    HC_Close_Segment();
    AddMarkerAt("/top/shallow/node", 8, 0.5f, 0.5f);
    ASSERT_TRUE(Adapter().PickVisual(PixelX(0.5f), PixelY(0.5f), picked));
    EXPECT_EQ(picked, Path({3, 8}));
}

TEST_F(PickingTest, WithoutAPictureNothingIsPickedAndTheCallersSegmentStaysOpen)
{
    // This adapter is never given a picture, unlike the one from the fixture.
    View3DAdapterHoops unplaced;
    // A segment opened by the caller. The picks must neither close it nor leave another one open
    // on top, which the unchanged depth shows.
    HC_Open_Segment("/application");
    const int depth = GraphicsDb_Open_Depth();
    RenderId picked = Path({9});
    EXPECT_FALSE(unplaced.PickVisual(10, 10, picked));
    float x = 9, y = 8, z = 7;
    EXPECT_FALSE(unplaced.PickPointOnModel(10, 10, x, y, z));
    EXPECT_FALSE(unplaced.PickVisual(KavloCore::Ray(), picked));
    EXPECT_EQ(GraphicsDb_Open_Depth(), depth);
    EXPECT_EQ(picked, Path({9}));
    EXPECT_EQ(x, 9);
    HC_Close_Segment();
}

// The types are plain numbers that the test casts to EntityType. The expected index is a position
// in that list: index 1 stands for the item with id 101.
struct RankCase {
    const char *name;
    std::vector<int> types;
    unsigned long long expectedIndex;
};

// In LowerTypeLater, item 100 has type 10002 and item 101 has 10001, so 101 wins. In
// PmiKindStopsTheScan, 10100 is taken although it is higher than 10002, and the 10000 after it is
// no longer looked at. As the first pick, 10100 does not end the scan. The names become test
// names, so they must be unique and free of spaces.
const RankCase kRankCases[] = {
    {"LowerTypeLater", {10002, 10001}, 1},
    {"TieGoesToTheLater", {10001, 10001}, 1},
    {"PmiKindStopsTheScan", {10002, 10100, 10000}, 1},
    {"VertexAfterAPmiFirstPick", {10100, 10000}, 1},
    {"HigherTypeLaterIsKeptOut", {10000, 10002}, 0},
    {"VertexAlwaysTaken", {10004, 10000}, 1},
};

// Markers at one point are reported in item order; the converter gives each item its entity type.
class PickRankingTest : public PickingTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(PickRankingTest, LowestTypeWinsWithTheFixedExceptions)
{
    std::map<unsigned long long, EntityType> typeOf;
    const std::vector<int> &types = GetParam().types;
    for (std::size_t i = 0; i < types.size(); ++i) {
        const unsigned long long id = 100 + i;
        AddItem({1}, id, ItemKind::Marker, 0.0f, 0.0f);
        typeOf[id] = static_cast<EntityType>(types[i]);
    }
    // The map is captured by value, so the converter does not refer to a local variable of the
    // test once the body has returned. It looks up the last path element, the item's id. An
    // unknown id keeps the cleared type.
    KavloCore::Testing::Access::SetEntityConverter(Adapter(), [typeOf](const RenderId &path, KavloCore::EntityId &e) {
        e.Clear();
        const auto it = typeOf.find(path[path.Length() - 1]);
        if (it != typeOf.end()) {
            e.type = it->second;
        }
    });
    RenderId picked;
    ASSERT_TRUE(Adapter().PickVisual(PixelX(0.0f), PixelY(0.0f), picked));
    EXPECT_EQ(picked, Path({1, 100 + GetParam().expectedIndex}));
}

INSTANTIATE_TEST_SUITE_P(EntityTypes, PickRankingTest, ::testing::ValuesIn(kRankCases),
                         [](const ::testing::TestParamInfo<RankCase> &info) { return std::string(info.param.name); });

TEST_F(PickingTest, RayPickTruncatesItsPixelAndTakesTheFirstPick)
{
    AddItem({1}, 100, ItemKind::Marker, -0.96f, 0.5f);
    AddItem({1}, 101, ItemKind::Marker, -0.96f, 0.5f);
    // Gives item 101 the type that wins the ranking and item 100 one that loses. A ranked pick
    // therefore returns 101 and an unranked one 100, which separates the screen pick from the ray
    // pick.
    KavloCore::Testing::Access::SetEntityConverter(Adapter(), [](const RenderId &path, KavloCore::EntityId &e) {
        e.Clear();
        e.type = path[path.Length() - 1] == 101 ? KavloCore::EntityTypeVertex : KavloCore::EntityTypeFace;
    });
    const int y = PixelY(0.5f);
    GraphicsDb_Journal_Enable(1);
    RenderId screen;
    ASSERT_TRUE(Adapter().PickVisual(12, y, screen));
    EXPECT_EQ(screen, Path({1, 101}));
    // World points that show at pixel x = 12.9 and x = -0.5.
    const struct {
        // Rounding would turn 12.9 into 13, so only truncation matches pixel 12. Likewise -0.5 is
        // cut to 0.
        float pixelX;
        int expected;
    } cases[] = {{12.9f, 12}, {-0.5f, 0}};
    for (const auto &c : cases) {
        const float pixel[3] = {c.pixelX, static_cast<float>(y), 0.0f};
        KavloCore::Ray ray;
        // Works backwards from the wanted fractional pixel to the world point that the ray starts
        // from.
        ASSERT_EQ(HC_Compute_Coordinates(kPicture, "local pixels", pixel, "world", ray.origin), 1);
        RenderId picked;
        const bool hit = Adapter().PickVisual(ray, picked);
        // A screen pick at the expected whole pixel, made for its journal entry. The ray pick and
        // this one are then the last two selection calls, and equal text means that both searched
        // the same window.
        RenderId reference;
        Adapter().PickVisual(c.expected, y, reference);
        const std::vector<std::string> calls = SelectionCalls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2], calls.back()) << c.pixelX;
        // The markers show at pixel 12, so a hit is demanded there. For the other case the
        // comparison of the two windows is the whole check.
        if (c.expected == 12) {
            ASSERT_TRUE(hit);
            EXPECT_EQ(picked, Path({1, 100})); // first, not ranked
        }
    }
    GraphicsDb_Journal_Enable(0);
}

TEST_F(PickingTest, RayStartingWhereNothingShowsPicksNothing)
{
    const double eye[3] = {0, 0, 5};
    const double target[3] = {0, 0, 0};
    const double up[3] = {0, 1, 0};
    ASSERT_EQ(GraphicsDb_Set_Camera(kPicture, eye, target, up, 2, 2, "perspective"), 1);
    // Under this camera the marker shows at the corner pixel (0, 0). If the failed conversion of
    // the eye point were taken as that pixel, the marker would be picked and the test would fail.
    AddItem({1}, 7, ItemKind::Marker, -1.0f, 1.0f, 0.0f);
    // The eye itself has no pixel; it must not be read as the corner pixel (0, 0).
    const float start[3] = {0, 0, 5};
    const float direction[3] = {0, 0, -1};
    RenderId picked = Path({9});
    EXPECT_FALSE(Adapter().PickVisual(KavloCore::Ray(start, direction), picked));
    EXPECT_EQ(picked, Path({9}));
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
