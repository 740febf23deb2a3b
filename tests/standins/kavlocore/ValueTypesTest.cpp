/*
 * Checks what small value types hold when constructed and after being set: zeros or ones by
 * default, coordinates exactly as passed, and zeros where a null array is passed. The tests share
 * no state, and two of them also pin memory layout, which code reading these types as raw floats
 * depends on.
 */
#include "kavlocore/FontAttr.h"
#include "kavlocore/Pick.h"
#include "kavlocore/Ray.h"
#include "kavlocore/VizBox.h"

#include <gtest/gtest.h>

namespace KavloCore {
namespace {

TEST(Pick, StartsAtZeroAndCopies)
{
    Pick pick(0, 0.0f, 0.0f);
    EXPECT_TRUE(pick.GetRenderId().IsEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pick.GetPosition()[i], 0.0);
    }
    pick.SetRenderId(RenderId{1, 5});
    pick.GetPosition()[2] = 4.5;
    const Pick copy(pick);
    EXPECT_EQ(copy.GetRenderId(), (RenderId{1, 5}));
    EXPECT_EQ(copy.position[2], 4.5);
}

TEST(Ray, BeginsWithItsStartPoint)
{
    const float origin[3] = {1.0f, 2.0f, 3.0f};
    const float direction[3] = {0.0f, 0.0f, -1.0f};
    const Ray ray(origin, direction);
    // Reads the object's first bytes as floats, so this holds only while origin is the first
    // member of Ray and no virtual table pointer precedes it.
    const float* start = reinterpret_cast<const float*>(&ray);
    EXPECT_EQ(start[0], 1.0f);
    EXPECT_EQ(start[2], 3.0f);
    EXPECT_EQ(ray.direction[2], -1.0f);
    const Ray fromNull(nullptr, nullptr);
    EXPECT_EQ(fromNull.origin[0], 0.0f);
    EXPECT_EQ(Ray().direction[1], 0.0f);
}

TEST(VizBox, KeepsCornersAsGivenWithoutReordering)
{
    // Each coordinate here exceeds its partner in second (5 against -1), so a constructor that
    // sorted the corners would fail the loop below.
    const double first[3] = {5.0, 6.0, 7.0};
    const double second[3] = {-1.0, -2.0, -3.0};
    VizBox box;
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.GetMin()[0], 0.0);
    box = VizBox(first, second);
    EXPECT_FALSE(box.IsEmpty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(box.GetMin()[i], first[i]);
        EXPECT_EQ(box.GetMax()[i], second[i]);
    }
    const VizBox fromNull(nullptr, nullptr);
    EXPECT_EQ(fromNull.GetMax()[1], 0.0);
}

TEST(FontAttr, DefaultsToOne)
{
    const FontAttr attr;
    EXPECT_EQ(attr.size, 1.0f);
    EXPECT_EQ(attr.spacing, 1.0f);
    EXPECT_EQ(attr.widthScale, 1.0f);
    // Adding a field or padding to FontAttr breaks this check.
    EXPECT_EQ(sizeof(FontAttr), 3 * sizeof(float));
}

} // namespace
} // namespace KavloCore
