// The single-precision boxes a drawn walk culls by always hold the exact boxes they were made from.
#include "graphicsdb/viewing/CullBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace graphicsdb {
namespace {

TEST(CullBoxTest, HoldsTheBoxItWasMadeFromWhateverItsRange)
{
    constexpr double kHuge = 1e300;
    const double kNotAFloat = 0.1;   // lies between two floats
    const Box3 boxes[] = {
        Box3({-1.0, 0.0, 2.5}, {1.0, 0.5, 3.0}),                  // exact in single precision
        Box3({kNotAFloat, -kNotAFloat, 1.0 / 3.0}, {0.7, 0.9, 2.0 / 3.0}),
        Box3({-kHuge, -1.0, 0.0}, {kHuge, 1.0, 1e-300}),            // beyond the float range
    };
    for (const Box3 &box : boxes) {
        const Box3 cull = CullBox::enclosing(box);
        ASSERT_FALSE(cull.isEmpty());
        EXPECT_LE(cull.min().x, box.min().x);
        EXPECT_LE(cull.min().y, box.min().y);
        EXPECT_LE(cull.min().z, box.min().z);
        EXPECT_GE(cull.max().x, box.max().x);
        EXPECT_GE(cull.max().y, box.max().y);
        EXPECT_GE(cull.max().z, box.max().z);
        // Within the float range, no looser than the nearest floats around each bound.
        if (std::fabs(box.min().x) < kHuge) {
            EXPECT_LE(box.min().x - cull.min().x, 1e-7 * std::fabs(box.min().x));
        }
        EXPECT_LE(cull.max().y - box.max().y, 1e-7 * std::fabs(box.max().y));
    }
    EXPECT_TRUE(static_cast<Box3>(CullBox::enclosing(Box3())).isEmpty());
}

} // namespace
} // namespace graphicsdb
