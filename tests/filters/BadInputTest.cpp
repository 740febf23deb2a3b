// Filters asked for with indices outside the ten, and a filter id set with no node open: nothing is
// shown, hidden or styled.
#include "FilterFixture.h"

#include "support/GraphicsTree.h"

#include "graphicsdb/testing/inspect.h"

#include <gtest/gtest.h>

#include <climits>

namespace KavloHoops {
namespace Testing {
namespace {

const int kOutsideIndices[] = {INT_MIN, -1, 10, 11, INT_MAX};

TEST_F(FilterFixture, IndicesOutsideTheTenChangeNothing)
{
    const long long changes = ChangeCounter();
    for (const int index : kOutsideIndices) {
        Filters().SetFilterDisplayed(index, true);
        EXPECT_FALSE(Filters().IsFilterDisplayed(index)) << index;
    }
    EXPECT_EQ(ChangeCounter(), changes);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

// With no node open the host stores no filter, so the picture (or whatever is open) is not styled.
TEST_F(FilterFixture, FilterIdWithoutAnOpenNodeStylesNothing)
{
    Adapter().StartConstruction(nullptr);
    ASSERT_EQ(Adapter().GetCurrentOpenNode(), nullptr);
    const long long changes = ChangeCounter();
    Adapter().SetFilterId(10001);
    EXPECT_EQ(ChangeCounter(), changes);
    Adapter().EndConstruction();
    EXPECT_EQ(LocalAttribute(LookupSegment(kPicturePath), "styles"), "");
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
