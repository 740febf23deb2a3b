// Null arrays handed to the factory, whatever counts come with them: the item is made, reads nothing
// of the missing array, inserts nothing that needs it, and leaves the open frames as they were.
#include "GeometryTestFixture.h"

#include <functional>
#include <stdexcept>

namespace KavloHoops {
namespace Testing {
namespace {

struct NullArrayCase {
    const char* name;
    std::function<KavloCore::AGeometryItem*(GeometryItemFactoryHoops&)> make;
    bool inserts;  // whether what is left of the arguments still makes geometry
};

float gPositions[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
int gIndices[4] = {0, 1, 2, 3};

const NullArrayCase kNullArrayCases[] = {
    {"TriangleSetPositions",
     [](GeometryItemFactoryHoops& f) { return f.CreateTriangleSet(40, nullptr, nullptr, gIndices, 9, 0, 3, 1); },
     false},
    {"TriangleSetIndices",
     [](GeometryItemFactoryHoops& f) { return f.CreateTriangleSet(41, gPositions, nullptr, nullptr, 9, 0, 3, 1); },
     true},
    {"TriangleSetNormals",
     [](GeometryItemFactoryHoops& f) { return f.CreateTriangleSet(42, gPositions, nullptr, gIndices, 9, 9, 3, 1); },
     true},
    {"Polyline", [](GeometryItemFactoryHoops& f) { return f.CreatePolyline(44, nullptr, 6); }, false},
    {"FilledPolyline", [](GeometryItemFactoryHoops& f) { return f.CreateFilledPolyline(45, nullptr, 9); }, false},
    // As with a count of 0: an empty cloud.
    {"PointCloud", [](GeometryItemFactoryHoops& f) { return f.CreatePointCloud(46, 4, nullptr); }, true},
    {"QuadSetPositions",
     [](GeometryItemFactoryHoops& f) { return f.CreateQuadSet(47, nullptr, gIndices, 12, 4, nullptr, 0); }, false},
    {"QuadSetIndices",
     [](GeometryItemFactoryHoops& f) { return f.CreateQuadSet(48, gPositions, nullptr, 12, 4, nullptr, 0); }, true},
    {"QuadSetNormals",
     [](GeometryItemFactoryHoops& f) { return f.CreateQuadSet(49, gPositions, gIndices, 12, 4, nullptr, 3); }, true},
    {"VertexPosition", [](GeometryItemFactoryHoops& f) { return f.CreateVertex(50, nullptr); }, true},
    {"TextPosition",
     [](GeometryItemFactoryHoops& f) {
         return f.CreateText(51, u"t", u"Arial", nullptr, KavloCore::FontAttr(1.0f, 1.0f, 1.0f), 0.0f);
     },
     true},
};

class NullArray : public GeometryTest, public ::testing::WithParamInterface<NullArrayCase> {};

TEST_P(NullArray, ItemReadsNothingOfIt)
{
    const std::size_t before = items().size();
    ItemPtr item;
    ASSERT_NO_THROW(item.reset(GetParam().make(factory_)));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(items().size(), before + (GetParam().inserts ? 1 : 0));
    EXPECT_EQ(GraphicsDb_Open_Depth(), openDepth_);
    float center[3] = {7, 7, 7};
    item->GetCenter(center);
    // Items that own their geometry take it with them.
    const bool owning = dynamic_cast<const GeometryItemHoops*>(item.get()) != nullptr;
    item.reset();
    if (owning) {
        EXPECT_EQ(items().size(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Arrays, NullArray, ::testing::ValuesIn(kNullArrayCases),
                         [](const ::testing::TestParamInfo<NullArrayCase>& info) { return info.param.name; });

// No indices are fewer than two: refused as such, with nothing inserted.
TEST_F(GeometryTest, StripWithoutIndicesIsRefused)
{
    EXPECT_THROW(ItemPtr(factory_.CreateTriangleSet(43, gPositions, nullptr, nullptr, 12, 0, 4, 2)),
                 std::invalid_argument);
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(GraphicsDb_Open_Depth(), openDepth_);
}

TEST_F(GeometryTest, VertexColoursForNoItemAreIgnored)
{
    const long long errors = GraphicsDb_Error_Count();
    factory_.SetVertexColors(nullptr, {1, 0, 0});
    EXPECT_EQ(GraphicsDb_Error_Count(), errors);
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
