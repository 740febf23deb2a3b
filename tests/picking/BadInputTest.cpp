// Picks, boxes and entity types asked with pixels, rays and identifiers that reach nothing: no answer,
// outputs untouched, both stacks and the graphics tree as they were.
#include "PickingScene.h"

#include "support/GraphicsTree.h"

#include "graphicsdb/testing/inspect.h"
#include "kavlocore/EntityType.h"
#include "kavlocore/Ray.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/VizBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using KavloCore::RenderId;

namespace KavloHoops {
namespace Testing {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Node 1 -> 5 with a shell 77 at the origin.
class PickingBadInputTest : public PickingTest {
protected:
    // The snapshots come last: building the scene changes the tree, and those changes must not
    // count against the queries under test.
    void SetUp() override
    {
        PickingTest::SetUp();
        AddItem({1, 5}, 77, ItemKind::Shell, 0.0f, 0.0f);
        depths_ = Depths();
        changes_ = ChangeCounter();
    }

    // Belongs at the end of a test, after its queries. It compares with the snapshots from SetUp,
    // so a test that changes the scene itself cannot use it.
    void ExpectAsBefore()
    {
        ExpectDepths(depths_);
        EXPECT_EQ(ChangeCounter(), changes_);
        EXPECT_EQ(ConsistencyReport(), "");
    }

    StackDepths depths_{};
    long long changes_ = 0;
};

struct Pixel {
    int x;
    int y;
};

// Extreme values on both axes would expose an overflow in the pixel conversion; the last two pairs
// are far out on one axis only.
const Pixel kFarPixels[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, {-100000, 240},
                            {320, 100000}};

TEST_F(PickingBadInputTest, PixelsFarOutsideThePicturePickNothing)
{
    for (const Pixel& pixel : kFarPixels) {
        // No node or item of the scene is numbered 42, so a write to the output shows.
        RenderId picked{42};
        EXPECT_FALSE(Adapter().PickVisual(pixel.x, pixel.y, picked)) << pixel.x << ", " << pixel.y;
        EXPECT_EQ(picked, (RenderId{42}));
        float x = 7, y = 8, z = 9;
        EXPECT_FALSE(Adapter().PickPointOnModel(pixel.x, pixel.y, x, y, z));
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        EXPECT_EQ(z, 9);
    }
    ExpectAsBefore();
}

TEST_F(PickingBadInputTest, RaysFromNowhereFiniteAreNotPicked)
{
    const float direction[3] = {0, 0, -1};
    // The direction is valid, which leaves the origin as the sole cause. The last origin is
    // finite, but so far away that its ray passes the shell.
    const float origins[][3] = {{kNaN, 0, 5}, {0, kInfinity, 5}, {-kInfinity, kNaN, kNaN}, {1e30f, 1e30f, 5}};
    for (const auto& origin : origins) {
        RenderId picked{42};
        EXPECT_FALSE(Adapter().PickVisual(KavloCore::Ray(origin, direction), picked));
        EXPECT_EQ(picked, (RenderId{42}));
    }
    ExpectAsBefore();
}

// Paths that lead to nothing. In {1, 6} the node 1 exists and 6 does not; in {1, 5, 12345} the
// item is missing; 1ull << 63 is too large for a signed 64-bit key.
struct BadPath {
    const char* name;
    RenderId id;
};

// (An empty path names the picture itself, whose box is the whole scene's.)
const BadPath kBadPaths[] = {
    {"Zero", RenderId{0}},
    {"AllBits", RenderId{~0ull, ~0ull}},
    {"UnknownNode", RenderId{1, 6}},
    {"UnknownItem", RenderId{1, 5, 12345}},
    {"BeyondKeys", RenderId{1, 5, 1ull << 63}},
};

class BadPathQuery : public PickingBadInputTest, public ::testing::WithParamInterface<BadPath> {};

TEST_P(BadPathQuery, GivesNoBoxAndNoType)
{
    const double first[3] = {1, 2, 3};
    const double second[3] = {4, 5, 6};
    KavloCore::VizBox box(first, second);
    EXPECT_FALSE(Adapter().GetBox(GetParam().id, box));
    // One coordinate from each corner is enough to show that the box was not replaced.
    EXPECT_EQ(box.GetMin()[0], 1);
    EXPECT_EQ(box.GetMax()[2], 6);
    auto type = static_cast<KavloCore::EntityType>(-1);
    // The query returns true even for a path that leads nowhere and leaves the type alone. A
    // caller must therefore preset the type and look at it, not at the result.
    EXPECT_TRUE(Adapter().QueryEntityType(GetParam().id, type));
    EXPECT_EQ(static_cast<int>(type), -1);
    ExpectAsBefore();
}

INSTANTIATE_TEST_SUITE_P(Paths, BadPathQuery, ::testing::ValuesIn(kBadPaths),
                         [](const ::testing::TestParamInfo<BadPath>& info) { return info.param.name; });

} // namespace
} // namespace Testing
} // namespace KavloHoops
