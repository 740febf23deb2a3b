/*
 * Checks that an adapter hands out the same Hoops factory when asked twice, and that this factory
 * inserts geometry into the segment that is open at the time.
 */
#include "GeometryTestFixture.h"

#include "bridge/View3DAdapterHoops.h"

namespace KavloHoops {
namespace Testing {
namespace {

TEST_F(GeometryTest, AdapterOwnsOneWorkingFactory)
{
    View3DAdapterHoops adapter;
    KavloCore::AGeometryItemFactory* factory = adapter.GetGeometryItemFactory();
    ASSERT_NE(dynamic_cast<GeometryItemFactoryHoops*>(factory), nullptr);
    EXPECT_EQ(adapter.GetGeometryItemFactory(), factory);

    float position[3] = {1, 2, 3};
    const ItemPtr vertex(factory->CreateVertex(42, position));
    EXPECT_EQ(objectOf(keyOf(vertex.get())).owner, segment_);
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
