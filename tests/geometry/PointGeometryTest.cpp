/*
 * Checks what polylines, filled polylines, vertices and point clouds put into the graphics
 * database and which centre they report. The line tests run over both line kinds through one
 * table, while point clouds have their own fixture because their size is a marker attribute of the
 * whole segment. A test makes an item, takes its key and compares the stored geometry with the
 * input. Input that gives no geometry still gives an item, with key 0.
 */
#include "GeometryTestFixture.h"
#include "ItemKinds.h"

#include "kavlocore/AGeometryItemFilledPolyline.h"
#include "kavlocore/AGeometryItemPointCloud.h"
#include "kavlocore/AGeometryItemPolyline.h"
#include "kavlocore/AGeometryItemVertex.h"

#include <cmath>
#include <cstdlib>

namespace KavloHoops {
namespace Testing {
namespace {

std::vector<float> centerOf(KavloCore::AGeometryItem& item)
{
    // The values start at -1 so that a destination left untouched can be told apart from a centre
    // written as zeros.
    std::vector<float> center = {-1, -1, -1};
    item.GetCenter(center.data());
    return center;
}

// --- Polylines and filled polylines -----------------------------------------------------------

struct LineKind {
    const char* name;
    // The type name the database reports for the inserted object, which for a filled polyline is a
    // polygon.
    const char* type;
    // The function returns a raw pointer that the caller has to take over, as LineTest::make does.
    std::function<KavloCore::AGeometryItem*(GeometryItemFactoryHoops&, unsigned long long, float*, int)> make;
};

void PrintTo(const LineKind& c, std::ostream* out)
{
    *out << c.name;
}

const LineKind kLineKinds[] = {
    {"Polyline", "polyline",
     [](GeometryItemFactoryHoops& f, unsigned long long id, float* points, int count) {
         return f.CreatePolyline(id, points, count);
     }},
    {"FilledPolyline", "polygon",
     [](GeometryItemFactoryHoops& f, unsigned long long id, float* points, int count) {
         return f.CreateFilledPolyline(id, points, count);
     }},
};

class LineTest : public GeometryTest, public ::testing::WithParamInterface<LineKind> {
protected:
    // The coordinate count is the size of the given array.
    ItemPtr make(unsigned long long id, std::vector<float> coordinates)
    {
        // The array is taken by value because the factory wants a pointer to non-const floats; it
        // ends with this call, before the test looks at the item.
        return ItemPtr(GetParam().make(factory_, id, coordinates.data(), static_cast<int>(coordinates.size())));
    }

    // Gives -1 when nothing in the node's segment answers to the identifier.
    HC_KEY answeringTo(unsigned long long id) const { return GraphicsDb_Resolve(segment_, static_cast<HC_KEY>(id)); }
};

TEST_P(LineTest, InsertsThePointsRenumberedToTheIdentifier)
{
    const ItemPtr item = make(42, squarePoints());

    const HC_KEY key = keyOf(item.get());
    const GraphicsDb_Object line = objectOf(key);
    EXPECT_STREQ(line.type, GetParam().type);
    EXPECT_EQ(line.renumbered_key, 42);
    const GraphicsDb_Geometry geometry = geometryOf(key);
    // The database counts points, so the end of the coordinate range is three times that count.
    EXPECT_EQ(std::vector<float>(geometry.points, geometry.points + 3 * geometry.point_count), squarePoints());
    // The square runs from 0 to 2 in x and y, which puts its centre at (1, 1, 0).
    EXPECT_EQ(centerOf(*item), (std::vector<float>{1, 1, 0}));
}

TEST_P(LineTest, SurplusCoordinatesAreIgnored)
{
    // Four and five coordinates each hold one whole point, since 4 / 3 and 5 / 3 are both 1 in
    // whole numbers, and the rest is dropped. The item ends with each pass, which frees identifier
    // 42 for the next.
    for (const std::vector<float>& coordinates : {std::vector<float>{1, 2, 3, 4}, std::vector<float>{1, 2, 3, 4, 5}}) {
        const ItemPtr item = make(42, coordinates);

        EXPECT_EQ(geometryOf(keyOf(item.get())).point_count, 1) << coordinates.size() << " coordinates";
        EXPECT_EQ(centerOf(*item), (std::vector<float>{1, 2, 3}));
    }
}

TEST_P(LineTest, OnePointsWorthOfCoordinatesInsertsNothing)
{
    // Exactly three coordinates are the limit below which nothing is inserted; a fourth one is
    // enough to get a point, as the surplus test shows.
    const ItemPtr item = make(42, {1, 2, 3});

    EXPECT_EQ(keyOf(item.get()), 0);
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(answeringTo(42), -1) << "nothing renumbered";
    // The centre is written as zeros and not as the single point (1, 2, 3), because no geometry
    // was made from it.
    EXPECT_EQ(centerOf(*item), (std::vector<float>{0, 0, 0}));
}

TEST_P(LineTest, RefusedInsertionLeavesTheItemWithoutGeometry)
{
    // Throwing is allowed to show that a refused insertion does not use it: unlike a refused
    // renumbering, it only leaves an item without geometry.
    KavloCore::ScopedAllowThrow allowThrow(true);
    // The second point has a NaN as its x, which makes the database refuse the whole line.
    const ItemPtr item = make(42, {0, 0, 0, std::nanf(""), 0, 0});

    EXPECT_EQ(keyOf(item.get()), 0);
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(lastErrorCode(), GRAPHICSDB_E_BAD_GEOMETRY);
}

TEST_P(LineTest, GetCenterWithoutDestinationIsHarmless)
{
    const ItemPtr item = make(42, squarePoints());
    item->GetCenter(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineTest, ::testing::ValuesIn(kLineKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, LineBasesAreOpenWithUnitWidth)
{
    std::vector<float> points = squarePoints();
    // The two items use different identifiers, 1 and 2, so that neither is refused for a clash.
    const std::unique_ptr<KavloCore::AGeometryItemPolyline> line(factory_.CreatePolyline(1, points.data(), 12));
    const std::unique_ptr<KavloCore::AGeometryItemFilledPolyline> filled(
        factory_.CreateFilledPolyline(2, points.data(), 12));

    EXPECT_FALSE(line->IsClosed());
    EXPECT_EQ(line->GetWidth(), 1.0f);
    EXPECT_FALSE(filled->IsClosed());
    EXPECT_EQ(filled->GetWidth(), 1.0f);
}

// --- Vertices ---------------------------------------------------------------------------------

TEST_F(GeometryTest, VertexIsOneMarkerAtItsPosition)
{
    float position[3] = {0.1f, -2.5f, 3};
    const ItemPtr item(factory_.CreateVertex(42, position));

    const HC_KEY key = keyOf(item.get());
    EXPECT_STREQ(objectOf(key).type, "marker");
    EXPECT_EQ(objectOf(key).renumbered_key, 42);
    const GraphicsDb_Geometry marker = geometryOf(key);
    // The marker holds doubles, and 0.1f widened to double differs from the double 0.1, so the
    // expected value is widened the same way. The values -2.5 and 3 are exact in both.
    EXPECT_EQ(marker.position[0], static_cast<double>(0.1f));
    EXPECT_EQ(marker.position[1], -2.5);
    EXPECT_EQ(marker.position[2], 3.0);
    EXPECT_EQ(centerOf(*item), (std::vector<float>{0.1f, -2.5f, 3}));
}

// --- Point clouds -----------------------------------------------------------------------------

// The single-precision 0.1 widened to double, and twice that.
const double kPointSize = 0.10000000149011612;
// Doubling a binary floating-point value is exact here, so the tests can compare sizes for
// equality without a tolerance.
const double kEnlargedPointSize = 0.20000000298023224;

class PointCloudTest : public GeometryTest {
protected:
    // Returns the concrete type, so that tests can call the point size and enlarging methods that
    // AGeometryItem pointers from the shared makers are not used for.
    std::unique_ptr<KavloCore::AGeometryItemPointCloud> make(unsigned long long id)
    {
        std::vector<float> points = squarePoints();
        return std::unique_ptr<KavloCore::AGeometryItemPointCloud>(factory_.CreatePointCloud(id, 4, points.data()));
    }

    // The attribute is read back as text, so exact comparisons rely on that text carrying enough
    // digits to restore the double.
    double markerSize() const { return std::strtod(attribute("marker size").c_str(), nullptr); }
};

TEST_F(PointCloudTest, IsAShellOfPointsAtTheWidenedPointSize)
{
    const auto cloud = make(42);

    const HC_KEY key = keyOf(cloud.get());
    ASSERT_LT(key, -1) << "the item keeps the insertion key";
    EXPECT_EQ(objectOf(key).renumbered_key, 42);
    const GraphicsDb_Geometry shell = geometryOf(key);
    EXPECT_EQ(shell.kind, GRAPHICSDB_KIND_SHELL);
    EXPECT_EQ(shell.point_count, 4);
    // A shell with an empty face list has points but no surface.
    EXPECT_EQ(shell.face_list_length, 0);
    EXPECT_EQ(cloud->GetPointSize(), kPointSize);
    EXPECT_EQ(markerSize(), kPointSize);
}

TEST_F(PointCloudTest, SetEnlargedSetsTheSegmentsMarkerSize)
{
    // Enlarging a second time after going back shows that the size is worked out from the point
    // size and not from the last marker size: 0.1 goes to 0.2, back to 0.1 and again to 0.2.
    const struct {
        bool on;
        double size;
    } cases[] = {{true, kEnlargedPointSize}, {false, kPointSize}, {true, kEnlargedPointSize}};
    const auto cloud = make(42);
    for (const auto& c : cases) {
        cloud->SetEnlarged(c.on);
        EXPECT_EQ(markerSize(), c.size) << "enlarged " << c.on;
        EXPECT_EQ(cloud->IsEnlarged(), c.on);
    }
}

TEST_F(PointCloudTest, CloudsOfOneSegmentShareItsMarkerSize)
{
    const auto first = make(1);
    first->SetEnlarged(true);
    // Making a cloud writes its plain size to the segment, which undoes the enlargement of the
    // first cloud although that cloud still exists.
    const auto second = make(2);
    EXPECT_EQ(markerSize(), kPointSize) << "the last setting wins";
}

TEST_F(PointCloudTest, SetEnlargedFollowsTheHostsPointSize)
{
    const auto cloud = make(42);
    // Enlarging doubles the current point size, so 0.5 gives a marker size of 1.0.
    cloud->SetPointSize(0.5);
    cloud->SetEnlarged(true);
    EXPECT_EQ(markerSize(), 1.0);
}

TEST_F(PointCloudTest, ExceptionsFromItsCallsAreReportedAndLeaveNoGeometry)
{
    // Both calls are made to throw in turn, with the function's name as the message. When setting
    // the marker size throws, the shell is not inserted either, so the item has key 0 both times.
    for (const char* function : {"HC_Set_Marker_Size", "HC_Insert_Shell"}) {
        ASSERT_EQ(GraphicsDb_Inject(function, 1, GRAPHICSDB_INJECT_THROW, function), 1);
        const auto cloud = make(42);

        EXPECT_EQ(keyOf(cloud.get()), 0) << function;
        EXPECT_TRUE(items().empty()) << function;
    }
    EXPECT_EQ(debugText(), "EXCEPTION: HC_Set_Marker_Size\nEXCEPTION: HC_Insert_Shell\n");
}

TEST_F(PointCloudTest, GetCenterLeavesTheDestination)
{
    const auto cloud = make(42);
    // A point cloud writes no centre, so the -1 values that centerOf put there are still in place.
    EXPECT_EQ(centerOf(*cloud), (std::vector<float>{-1, -1, -1}));
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
