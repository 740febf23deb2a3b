/*
 * Checks how a quad set becomes a shell in the graphics database: face list, face normals,
 * renumbering, center and refused input. The tests create items through the factory and then read
 * the database back. The item carries no insertion key, so a shell is looked up by the identifier
 * it was renumbered to, or among the segment's items when the renumbering was refused.
 */
#include "GeometryTestFixture.h"

#include <limits>
#include <stdexcept>

namespace KavloHoops {
namespace Testing {
namespace {

class QuadSetTest : public GeometryTest {
protected:
    // The counts passed on are numbers of floats and indices, not of points or faces. The vectors
    // are copies that end with the call, so a test compares the database with values of its own.
    ItemPtr createQuadSet(unsigned long long id, std::vector<float> positions, std::vector<int> indices,
                          std::vector<float> normals = {})
    {
        return ItemPtr(factory_.CreateQuadSet(id, positions.data(), indices.data(),
                                              static_cast<int>(positions.size()), static_cast<int>(indices.size()),
                                              normals.data(), static_cast<int>(normals.size())));
    }

    static std::vector<float> centerOf(KavloCore::AGeometryItem& item)
    {
        // Starts at -1 so that a GetCenter that writes nothing is told apart from a center at the
        // origin.
        std::vector<float> center(3, -1.0f);
        item.GetCenter(center.data());
        return center;
    }

    // The shell the quad set inserted, found by the identifier it was renumbered to.
    HC_KEY shellOf(unsigned long long id) const { return GraphicsDb_Resolve(segment_, static_cast<HC_KEY>(id)); }
};

const std::vector<float> kSixPoints = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0, 2, 1, 0};

TEST_F(QuadSetTest, NineIndicesMakeTwoQuadrilateralsWithFaceNormals)
{
    const std::vector<float> normals = {0, 0, 1, 0, 0, -1};
    // Nine indices give 9 / 4 = 2 faces; the ninth index, 3, is left over and appears in no face.
    const ItemPtr item = createQuadSet(42, kSixPoints, {0, 1, 2, 3, 1, 4, 5, 2, 3}, normals);

    const HC_KEY shell = shellOf(42);
    ASSERT_NE(shell, -1);
    EXPECT_EQ(faceListOf(shell), (std::vector<int>{4, 0, 1, 2, 3, 4, 1, 4, 5, 2}));
    const GraphicsDb_Geometry geometry = geometryOf(shell);
    ASSERT_EQ(geometry.face_count, 2);
    ASSERT_NE(geometry.face_normals, nullptr);
    EXPECT_EQ(std::vector<float>(geometry.face_normals, geometry.face_normals + 6), normals);
    EXPECT_EQ(keyOf(item.get()), 0) << "the quad set carries no insertion key";
}

// One quadrilateral past the longest face list an int length can give (five entries a quadrilateral).
// The indices are far fewer than the count claims: the list must not be built.
TEST_F(QuadSetTest, FaceListTooLongForTheInsertionThrowsLengthError)
{
    std::vector<float> positions = kSixPoints;
    std::vector<int> indices = {0, 1, 2, 3};
    // With a 32-bit int this is 429496730 quadrilaterals, which need 2147483650 entries, three
    // more than fit. The index count, 4 * 429496730 = 1717986920, still fits, so the face list
    // length alone is at fault.
    const int quadCount = std::numeric_limits<int>::max() / 5 + 1;
    try {
        delete factory_.CreateQuadSet(42, positions.data(), indices.data(), static_cast<int>(positions.size()),
                                      4 * quadCount, nullptr, 0);
        FAIL() << "no exception";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "faceListLength > INT_MAX");
    }
    EXPECT_TRUE(items().empty());
}

TEST_F(QuadSetTest, CenterIsTheMeanOfAllPositions)
{
    const ItemPtr item = createQuadSet(42, {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 4}, {0, 1, 2, 3});
    EXPECT_EQ(centerOf(*item), (std::vector<float>{1, 1, 1}));
}

TEST_F(QuadSetTest, NoPositionsKeepTheCenterAtTheOrigin)
{
    const ItemPtr item = createQuadSet(42, {}, {});
    EXPECT_EQ(centerOf(*item), (std::vector<float>{0, 0, 0}));
}

TEST_F(QuadSetTest, DestroyingTheItemLeavesTheShell)
{
    createQuadSet(42, kSixPoints, {0, 1, 2, 3}).reset();
    EXPECT_NE(shellOf(42), -1);
}

TEST_F(QuadSetTest, RefusedRenumberingIsNotReportedEvenWhenThrowingIsAllowed)
{
    KavloCore::ScopedAllowThrow allowThrow(true);
    const ItemPtr first = createQuadSet(42, kSixPoints, {0, 1, 2, 3});
    const ItemPtr second = createQuadSet(42, kSixPoints, {1, 4, 5, 2});

    ASSERT_NE(second, nullptr);
    const std::vector<HC_KEY> shells = items();
    ASSERT_EQ(shells.size(), 2u);
    EXPECT_EQ(shellOf(42), shells[0]) << "the identifier stays with the first shell";
    // A renumbered key of -1 means that the shell has no identifier of its own.
    EXPECT_EQ(objectOf(shells[1]).renumbered_key, -1);
}

TEST_F(QuadSetTest, RefusedShellIsNeitherGivenNormalsNorRenumbered)
{
    // Index 8 lies past the six points, so the shell is refused. A further call on the missing
    // shell could replace the error code checked below. The center comes from the positions alone:
    // x = 6 / 6 = 1, y = 3 / 6 = 0.5.
    const ItemPtr item = createQuadSet(42, kSixPoints, {0, 1, 2, 8}, {0, 0, 1});

    EXPECT_TRUE(items().empty());
    EXPECT_EQ(lastErrorCode(), GRAPHICSDB_E_BAD_GEOMETRY) << "the refusal is the last thing reported";
    EXPECT_EQ(centerOf(*item), (std::vector<float>{1, 0.5f, 0}));
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
