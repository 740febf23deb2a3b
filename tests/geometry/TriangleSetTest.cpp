/*
 * Checks how triangle lists, strips and fans become one shell in the graphics database. The
 * factory turns the indices into a face list of four entries a triangle, inserts the shell, sets
 * vertex normals and renumbers the shell to the identifier; the item keeps the insertion key,
 * through which the tests read the shell back. Failures take two paths: counts that make no sense
 * throw to the caller and give no item, while a failed or oversized insertion still gives an item,
 * with key 0. The tables drive the same checks over many counts, and the single tests cover
 * normals and errors.
 */
#include "GeometryTestFixture.h"

#include "kavlocore/AGeometryItemTriangleSet.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace KavloHoops {
namespace Testing {
namespace {

// Seven points, enough for every index the cases below name.
const std::vector<float> kPositions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0, 3, 0, 0};

class TriangleSetTest : public GeometryTest {
protected:
    // Empty normals are passed with a count of 0. The default positions are the seven shared
    // points, so indices from 0 to 6 are valid unless a test passes fewer points.
    ItemPtr createTriangleSet(unsigned long long id, std::vector<int> indices, int mode,
                              std::vector<float> normals = {}, std::vector<float> positions = kPositions)
    {
        return ItemPtr(factory_.CreateTriangleSet(id, positions.data(), normals.data(), indices.data(),
                                                  static_cast<int>(positions.size()),
                                                  static_cast<int>(normals.size()),
                                                  static_cast<int>(indices.size()), mode));
    }
};

// One input and the face list it must give. Modes 1, 2 and 3 are list, strip and fan. A face is
// written as its corner count, 3, followed by three indices.
struct FaceListCase {
    const char* name;
    int mode;
    std::vector<int> indices;
    std::vector<int> faceList;
};

void PrintTo(const FaceListCase& c, std::ostream* out)
{
    *out << c.name;
}

// count triangles cycling through the seven points, as indices or as the face list they make.
std::vector<int> cyclingTriangles(int count, bool asFaceList)
{
    std::vector<int> out;
    for (int t = 0; t < count; ++t) {
        if (asFaceList) {
            out.push_back(3);
        }
        // The indices wrap at seven to stay within the shared points: triangle 5 is 5, 6, 0 and
        // triangle 6 is 6, 0, 1. Neighboring triangles differ, so a face written to the wrong
        // place shows up.
        out.insert(out.end(), {t % 7, (t + 1) % 7, (t + 2) % 7});
    }
    return out;
}

// Small face lists are built on the stack, larger ones on the heap: both sides of the limit.
constexpr int kStackTriangles = 512;

// A strip of n indices gives n - 2 triangles, and the odd ones swap their first two corners to
// keep the same winding: 0, 1, 2, 3 gives 0 1 2 and then 2 1 3. A fan starts its triangles at the
// first index, giving 0 1 2 and then 0 2 3. Two indices are valid and give no faces. The counts
// 512 and 513 lie on either side of the stack limit, so kStackTriangles must follow the limit used
// by the code under test.
const FaceListCase kFaceListCases[] = {
    {"TrianglesKeepTheirIndices", 1, {0, 1, 2, 2, 1, 3}, {3, 0, 1, 2, 3, 2, 1, 3}},
    // Triangle lists are written with the first face apart and the rest several at a time: every count
    // of triangles left over, and none.
    {"OneTriangle", 1, cyclingTriangles(1, false), cyclingTriangles(1, true)},
    {"NoTriangles", 1, {}, {}},
    {"TwoTriangles", 1, cyclingTriangles(2, false), cyclingTriangles(2, true)},
    {"ThreeTriangles", 1, cyclingTriangles(3, false), cyclingTriangles(3, true)},
    {"FourTriangles", 1, cyclingTriangles(4, false), cyclingTriangles(4, true)},
    {"FiveTriangles", 1, cyclingTriangles(5, false), cyclingTriangles(5, true)},
    {"SixTriangles", 1, cyclingTriangles(6, false), cyclingTriangles(6, true)},
    {"SevenTriangles", 1, cyclingTriangles(7, false), cyclingTriangles(7, true)},
    {"EightTriangles", 1, cyclingTriangles(8, false), cyclingTriangles(8, true)},
    {"NineTriangles", 1, cyclingTriangles(9, false), cyclingTriangles(9, true)},
    {"TenTriangles", 1, cyclingTriangles(10, false), cyclingTriangles(10, true)},
    {"ThirteenTriangles", 1, cyclingTriangles(13, false), cyclingTriangles(13, true)},
    {"SeventeenTriangles", 1, cyclingTriangles(17, false), cyclingTriangles(17, true)},
    {"EighteenTriangles", 1, cyclingTriangles(18, false), cyclingTriangles(18, true)},
    {"TrianglesFillingTheStackBuffer", 1, cyclingTriangles(kStackTriangles, false),
     cyclingTriangles(kStackTriangles, true)},
    {"TrianglesPastTheStackBuffer", 1, cyclingTriangles(kStackTriangles + 1, false),
     cyclingTriangles(kStackTriangles + 1, true)},
    {"StripSwapsOddTriangles", 2, {0, 1, 2, 3}, {3, 0, 1, 2, 3, 2, 1, 3}},
    {"FanSharesTheFirstIndex", 3, {0, 1, 2, 3}, {3, 0, 1, 2, 3, 0, 2, 3}},
    {"StripOfTwoIndicesHasNoFaces", 2, {0, 1}, {}},
    {"FanOfTwoIndicesHasNoFaces", 3, {0, 1}, {}},
    {"StripOfSevenIndicesHasFiveTriangles", 2, {0, 1, 2, 3, 4, 5, 6},
     {3, 0, 1, 2, 3, 2, 1, 3, 3, 2, 3, 4, 3, 4, 3, 5, 3, 4, 5, 6}},
    {"FanOfSevenIndicesHasFiveTriangles", 3, {0, 1, 2, 3, 4, 5, 6},
     {3, 0, 1, 2, 3, 0, 2, 3, 3, 0, 3, 4, 3, 0, 4, 5, 3, 0, 5, 6}},
};

class TriangleSetFaceListTest : public TriangleSetTest, public ::testing::WithParamInterface<FaceListCase> {};

// The cases without faces run through here as well, so an empty face list must still insert a
// shell with its points and renumber it.
TEST_P(TriangleSetFaceListTest, InsertsOneShellRenumberedToTheIdentifier)
{
    const FaceListCase& c = GetParam();
    const ItemPtr item = createTriangleSet(42, c.indices, c.mode);

    const HC_KEY key = keyOf(item.get());
    // Inserted geometry has keys below -1. An item without geometry has key 0, so this check also
    // catches a failed insertion.
    ASSERT_LT(key, -1) << "the item keeps the insertion key";
    EXPECT_EQ(faceListOf(key), c.faceList);
    // The shell gets the whole point array, including points that no face names.
    EXPECT_EQ(geometryOf(key).point_count, 7);
    const GraphicsDb_Object shell = objectOf(key);
    EXPECT_STREQ(shell.type, "shell");
    EXPECT_EQ(shell.owner, segment_);
    EXPECT_EQ(shell.renumbered_key, 42);
    EXPECT_EQ(shell.scope, GRAPHICSDB_SCOPE_LOCAL);
}

INSTANTIATE_TEST_SUITE_P(Modes, TriangleSetFaceListTest, ::testing::ValuesIn(kFaceListCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RejectedCase {
    const char* name;
    int mode;
    int positionCount;
    int indexCount;
    const char* message;
};

void PrintTo(const RejectedCase& c, std::ostream* out)
{
    *out << c.name;
}

// The bad value stands alone where it can: -3 is divisible by three, so the sign check has to
// catch it, and 20 positions leave 20 % 3 = 2 floats over. Strips and fans need at least two
// indices, whereas a triangle list may be empty.
const RejectedCase kRejectedCases[] = {
    {"TrianglesWithPartialPoint", 1, 20, 6, "positionCount % 3 != 0"},
    {"TrianglesWithSevenIndices", 1, 21, 7, "triangleCount % 3 != 0"},
    {"TrianglesWithNegativeIndexCount", 1, 21, -3, "indexCount < 0"},
    {"StripOfOneIndex", 2, 21, 1, "indexCount < 2"},
    {"FanOfNoIndex", 3, 21, 0, "indexCount < 2"},
    {"StripWithNegativeIndexCount", 2, 21, -1, "indexCount < 2"},
};

class TriangleSetRejectedTest : public TriangleSetTest, public ::testing::WithParamInterface<RejectedCase> {};

TEST_P(TriangleSetRejectedTest, ThrowsInvalidArgumentAndInsertsNothing)
{
    const RejectedCase& c = GetParam();
    std::vector<float> positions = kPositions;
    // Seven indices and 21 floats cover the largest counts in the table, so a missing check fails
    // the test without reading past the arrays.
    std::vector<int> indices = {0, 1, 2, 2, 1, 3, 4};
    try {
        // The delete frees the item if the call returns one after all, before the test fails.
        delete factory_.CreateTriangleSet(7, positions.data(), nullptr, indices.data(), c.positionCount, 0,
                                          c.indexCount, c.mode);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_TRUE(items().empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, TriangleSetRejectedTest, ::testing::ValuesIn(kRejectedCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OversizedCase {
    const char* name;
    int mode;
    int indexCount;
};

void PrintTo(const OversizedCase& c, std::ostream* out)
{
    *out << c.name;
}

// Counts whose face lists (four entries a triangle) would be longer than an int: one triangle past the
// longest list, and the largest counts. The arrays are far shorter than the counts claim, so a list
// that was built or read would show under the address sanitizer.
constexpr int kLongestFaceListTriangles = std::numeric_limits<int>::max() / 4;
// With a 32-bit int the longest list has 2147483647 / 4 = 536870911 triangles, or 2147483644
// entries; one more triangle needs 2147483648. A strip has two indices more than triangles, hence
// + 3 for one triangle too many. The largest list count is INT_MAX - 1 because 2147483646 is
// divisible by three and INT_MAX is not, which would be rejected earlier as a bad count.
const OversizedCase kOversizedCases[] = {
    {"TrianglesOnePastTheLongestList", 1, 3 * (kLongestFaceListTriangles + 1)},
    {"TrianglesAtTheLargestCount", 1, std::numeric_limits<int>::max() - 1},
    {"StripOnePastTheLongestList", 2, kLongestFaceListTriangles + 3},
    {"FanAtTheLargestCount", 3, std::numeric_limits<int>::max()},
};

class TriangleSetOversizedTest : public TriangleSetTest, public ::testing::WithParamInterface<OversizedCase> {};

// Unlike the rejected counts, an oversized list does not throw to the caller: the message goes to
// the debug output and the item comes back without geometry. The quad set differs, as it lets its
// length error out.
TEST_P(TriangleSetOversizedTest, IsReportedAsARefusedInsertionWithoutBuildingTheList)
{
    const OversizedCase& c = GetParam();
    std::vector<float> positions = kPositions;
    std::vector<int> indices = {0, 1, 2};
    const ItemPtr item(factory_.CreateTriangleSet(7, positions.data(), nullptr, indices.data(),
                                                  static_cast<int>(positions.size()), 0, c.indexCount, c.mode));

    ASSERT_NE(item, nullptr);
    EXPECT_EQ(debugText(), "EXCEPTION: faceListLength > INT_MAX\n");
    EXPECT_EQ(keyOf(item.get()), 0);
    EXPECT_TRUE(items().empty());
}

INSTANTIATE_TEST_SUITE_P(Counts, TriangleSetOversizedTest, ::testing::ValuesIn(kOversizedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriangleSetTest, UnknownModeMakesAnItemWithoutGeometry)
{
    // Mode 4 is none of the three known modes. The indices are valid, so the mode is the sole
    // reason that nothing is inserted.
    const ItemPtr item = createTriangleSet(42, {0, 1, 2}, 4);

    ASSERT_NE(item, nullptr);
    EXPECT_EQ(keyOf(item.get()), 0);
    EXPECT_TRUE(items().empty());
}

TEST_F(TriangleSetTest, NormalsGoToTheFirstVertices)
{
    const std::vector<float> normals = {0, 0, 1, 0, 1, 0, 1, 0, 0};
    const ItemPtr item = createTriangleSet(42, {0, 1, 2, 2, 1, 3}, 1, normals);

    const GraphicsDb_Geometry shell = geometryOf(keyOf(item.get()));
    ASSERT_NE(shell.vertex_normals, nullptr);
    for (int v = 0; v < shell.point_count; ++v) {
        // Three normals for seven points: vertices 0 to 2 are marked as set and 3 to 6 are not.
        // Where the mark is 0, the normal array holds nothing that was sent.
        EXPECT_EQ(shell.vertex_normal_set[v], v < 3 ? 1 : 0) << "vertex " << v;
    }
    EXPECT_EQ(std::vector<float>(shell.vertex_normals, shell.vertex_normals + 9), normals);
    EXPECT_EQ(objectOf(keyOf(item.get())).renumbered_key, 42);
    EXPECT_EQ(GraphicsDb_Open_Depth(), openDepth_) << "geometry and vertices are closed again";
}

// Each normal is widened to the library's doubles as two overlapping pairs, (x, y) and (y, z): every
// component must reach its own place unchanged, to the bit, extreme and signed-zero values included.
TEST_F(TriangleSetTest, NormalsArriveBitForBitInTheirOwnComponents)
{
    // The largest, the smallest normal and the smallest denormal float. A conversion that flushes
    // denormals to zero would lose the last one.
    const float most = std::numeric_limits<float>::max();
    const float least = std::numeric_limits<float>::min();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // 21 floats make seven normals, one for each shared point, so no vertex is left without one.
    const std::vector<float> normals = {1.5f,   -2.25f, 3.125f,  most,   -most, least,  -0.0f,
                                        tiny,   0.1f,   -1e-30f, 1e30f,  -7.0f, 0.0f,   -tiny,
                                        -0.0f,  0.3f,   0.6f,    -0.9f,  2.0f,  -least, 1.0f};
    const ItemPtr item = createTriangleSet(42, {0, 1, 2, 3, 4, 5, 4, 5, 6}, 1, normals);

    const GraphicsDb_Geometry shell = geometryOf(keyOf(item.get()));
    ASSERT_EQ(shell.point_count, 7);
    ASSERT_NE(shell.vertex_normals, nullptr);
    for (std::size_t i = 0; i < normals.size(); ++i) {
        std::uint32_t sent = 0;
        std::uint32_t stored = 0;
        // The bits are compared because -0.0f == 0.0f holds, so a lost sign would pass a
        // comparison of floats. Widening a float to double and narrowing it again is exact, so
        // equal bits can be demanded.
        std::memcpy(&sent, &normals[i], sizeof sent);
        std::memcpy(&stored, &shell.vertex_normals[i], sizeof stored);
        EXPECT_EQ(stored, sent) << "component " << i;
    }
    for (int v = 0; v < shell.point_count; ++v) {
        EXPECT_EQ(shell.vertex_normal_set[v], 1) << "vertex " << v;
    }
}

TEST_F(TriangleSetTest, NoNormalsStillRenumbers)
{
    const ItemPtr item = createTriangleSet(42, {0, 1, 2}, 1);

    const GraphicsDb_Geometry shell = geometryOf(keyOf(item.get()));
    for (int v = 0; v < shell.point_count; ++v) {
        // Without normals the database may hold no mark array or one filled with zeros; both are
        // accepted.
        EXPECT_TRUE(shell.vertex_normal_set == nullptr || shell.vertex_normal_set[v] == 0);
    }
    EXPECT_EQ(objectOf(keyOf(item.get())).renumbered_key, 42);
    EXPECT_EQ(GraphicsDb_Open_Depth(), openDepth_);
}

TEST_F(TriangleSetTest, NormalsBeyondThePointsAreRefusedHarmlessly)
{
    // Four normals for three points: the first three are set and the fourth has no vertex to go
    // to. The refusal must not stop the renumbering or leave a segment or geometry open.
    const std::vector<float> normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<float> threePoints(kPositions.begin(), kPositions.begin() + 9);
    const ItemPtr item = createTriangleSet(42, {0, 1, 2}, 1, normals, threePoints);

    const GraphicsDb_Geometry shell = geometryOf(keyOf(item.get()));
    ASSERT_EQ(shell.point_count, 3);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(shell.vertex_normal_set[v], 1);
    }
    EXPECT_EQ(objectOf(keyOf(item.get())).renumbered_key, 42);
    EXPECT_EQ(GraphicsDb_Open_Depth(), openDepth_);
}

TEST_F(TriangleSetTest, RefusedShellLeavesTheItemWithoutGeometry)
{
    KavloCore::ScopedAllowThrow allowThrow(true);
    // Index 9 lies past the last point, 6. Even with throwing allowed, the refused insertion gives
    // an item with key 0 and no exception.
    const ItemPtr item = createTriangleSet(42, {0, 1, 9}, 1);

    EXPECT_EQ(keyOf(item.get()), 0);
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(lastErrorCode(), GRAPHICSDB_E_BAD_GEOMETRY) << "the database gives the reason";
}

TEST_F(TriangleSetTest, ExceptionFromTheInsertionIsReportedAndSwallowed)
{
    // Makes HC_Insert_Shell throw, with this text as the message that must appear in the debug
    // output.
    ASSERT_EQ(GraphicsDb_Inject("HC_Insert_Shell", 1, GRAPHICSDB_INJECT_THROW, "shell store full"), 1);
    const ItemPtr item = createTriangleSet(42, {0, 1, 2, 3}, 2, {0, 0, 1});

    // The whole output is compared, so a second report from the steps after the insertion would
    // fail the test.
    EXPECT_EQ(debugText(), "EXCEPTION: shell store full\n");
    EXPECT_EQ(keyOf(item.get()), 0);
    EXPECT_TRUE(items().empty());
}

TEST_F(TriangleSetTest, GetCenterLeavesTheDestination)
{
    const ItemPtr item = createTriangleSet(42, {0, 1, 2}, 1);
    // Values that the item could not come up with by itself. A triangle set writes no center,
    // unlike a quad set, so callers have to fill the destination beforehand.
    float center[3] = {7, 8, 9};
    item->GetCenter(center);
    EXPECT_EQ(std::vector<float>(center, center + 3), (std::vector<float>{7, 8, 9}));
}

} // namespace
} // namespace Testing
} // namespace KavloHoops
