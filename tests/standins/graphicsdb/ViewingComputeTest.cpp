// Views on segments and the coordinate computations, read back through the flat functions.
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "graphicsdb/viewing/ViewingChain.h"
#include "hoops/hc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// Builds small segment trees through the flat calls, gives them modelling matrices, cameras and
// windows, and checks the numbers that the coordinate, transform and bounding-box calls return.
// The segments, the open segment and the last error live between calls, so the fixture resets the
// database before and after each test. A failure case reads the error code straight after the call
// that failed, before another call can replace it. Most results are compared within a small
// tolerance, but two tests compare raw bytes with products worked out directly by Matrix4 and
// ViewingChain.
constexpr float kTolerance = 1e-4f;

// Gives GRAPHICSDB_OK when no error is recorded, so a test can compare one value whether or not
// the call before it failed.
int LastCode()
{
    GraphicsDb_Error error{};
    return GraphicsDb_Last_Error(&error) ? error.code : GRAPHICSDB_OK;
}

// Compares each component by itself. The results are floats, and near a pixel value of 639
// neighbouring floats are about 6e-5 apart, so the tolerance of 1e-4 allows roughly one step
// there.
void ExpectPoint(const float actual[3], float x, float y, float z)
{
    EXPECT_NEAR(actual[0], x, kTolerance);
    EXPECT_NEAR(actual[1], y, kTolerance);
    EXPECT_NEAR(actual[2], z, kTolerance);
}

// Puts the offsets in elements 12 to 14, the last row, because points are row vectors multiplied
// from the left. The matrix tests below depend on this layout.
void Translation(float x, float y, float z, float m[16])
{
    const float t[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    for (int i = 0; i < 16; ++i) {
        m[i] = t[i];
    }
}

// Each helper closes the segment it opens, so calling one between other steps leaves no segment
// open by accident.
class ViewingComputeTest : public ::testing::Test {
protected:
    void SetUp() override { GraphicsDb_Reset(); }
    void TearDown() override { GraphicsDb_Reset(); }

    // Opening a path also creates the segment if it does not exist yet, so tests need no separate
    // creation step. A later call on the same path replaces the matrix and keeps the contents.
    static void SetMatrix(const char *segment, float x, float y, float z)
    {
        float m[16];
        Translation(x, y, z, m);
        HC_Open_Segment(segment);
        HC_Set_Modelling_Matrix(m);
        HC_Close_Segment();
    }

    // Adds a marker on every call and replaces nothing: two calls on one path leave two markers,
    // and both count towards the segment's box.
    static void InsertMarker(const char *segment, double x, double y, double z)
    {
        HC_Open_Segment(segment);
        HC_Insert_Marker(x, y, z);
        HC_Close_Segment();
    }
};

TEST_F(ViewingComputeTest, RootViewIsTheDefaultWindowAndCamera)
{
    int width = 0;
    int height = 0;
    ASSERT_EQ(GraphicsDb_Show_Window("/", &width, &height), 1);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    const float world[3] = {1, 1, 0};
    float pixels[3] = {};
    // The default camera maps world (1, 1, 0) to the upper right window corner (1, 1). Pixels
    // count from the top left, so that corner is column 640 - 1 = 639 and row 0.
    ASSERT_EQ(HC_Compute_Coordinates("/", "world", world, "local pixels", pixels), 1);
    ExpectPoint(pixels, 639, 0, 0);
}

TEST_F(ViewingComputeTest, PictureViewConvertsBothWaysAndChildrenInheritIt)
{
    ASSERT_EQ(GraphicsDb_Set_Window("?Picture", 101, 51), 1);
    const double eye[3] = {0, 0, 10};
    const double target[3] = {0, 0, 0};
    const double up[3] = {0, 1, 0};
    ASSERT_EQ(GraphicsDb_Set_Camera("?Picture", eye, target, up, 4, 2, "perspective"), 1);
    // The matrix sits on the child while the camera and window sit on its parent, so the
    // conversion has to combine the child's own matrix with an inherited view.
    SetMatrix("?Picture/1", 1, 0, 0);
    const float object[3] = {0, 0.5f, 5}; // world (1, 0.5, 5): half the distance, so twice the size
    float window[3] = {};
    ASSERT_EQ(HC_Compute_Coordinates("?Picture/1", "object", object, "local window", window), 1);
    // The eye is 10 from the target and 5 from the point, so w = 0.5. Half the field is 2 by 1,
    // giving x = 1 / 2 / 0.5 = 1 and y = 0.5 / 1 / 0.5 = 1. Depth is (5 - 10) / (0.5 * 10) = -1.
    ExpectPoint(window, 1, 1, -1);
    float back[3] = {};
    ASSERT_EQ(HC_Compute_Coordinates("?Picture/1", "local window", window, "object", back), 1);
    ExpectPoint(back, 0, 0.5f, 5);
    int width = 0;
    int height = 0;
    // The child has no window or camera of its own, so these reads must return the values set on
    // the picture.
    ASSERT_EQ(GraphicsDb_Show_Window("?Picture/1", &width, &height), 1);
    EXPECT_EQ(width, 101);
    double p[3], t[3], u[3], fw = 0, fh = 0;
    char projection[32] = {};
    ASSERT_EQ(GraphicsDb_Show_Camera("?Picture/1", p, t, u, &fw, &fh, projection, 32), 1);
    EXPECT_STREQ(projection, "perspective");
    EXPECT_EQ(fw, 4.0);
}

TEST_F(ViewingComputeTest, PointWithoutImageFailsAndLeavesTheOutput)
{
    const double eye[3] = {0, 0, 10};
    const double target[3] = {0, 0, 0};
    const double up[3] = {0, 1, 0};
    ASSERT_EQ(GraphicsDb_Set_Camera("?Picture", eye, target, up, 2, 2, "perspective"), 1);
    const float behind[3] = {0, 0, 12};
    float out[3] = {7, 7, 7};
    // The eye is at z = 10 looking towards the origin, so a point at z = 12 lies behind it. The
    // call must fail without writing to the output, which is why the array starts with the
    // recognisable value 7.
    EXPECT_EQ(HC_Compute_Coordinates("?Picture", "world", behind, "local pixels", out), 0);
    EXPECT_EQ(LastCode(), GRAPHICSDB_E_BAD_VALUE);
    ExpectPoint(out, 7, 7, 7);
    EXPECT_EQ(HC_Compute_Coordinates("?Picture", "screen", behind, "world", out), 0);
    EXPECT_EQ(LastCode(), GRAPHICSDB_E_UNKNOWN_OPTION);
    EXPECT_EQ(HC_Compute_Coordinates("/nowhere", "world", behind, "object", out), 0);
    // A failed query must not create the segment it was asked about, unlike opening a path, so the
    // lookup still finds nothing.
    EXPECT_EQ(GraphicsDb_Lookup("/nowhere"), -1);
}

TEST_F(ViewingComputeTest, RefusesBadViewsAndChangesNothing)
{
    const double eye[3] = {0, 0, 10};
    const double up[3] = {0, 1, 0};
    const double along[3] = {0, 0, 1};
    // A null target stands for the origin, filled in by the loop. The first row passes the eye
    // itself as the target, which leaves no viewing direction, and the second passes an up vector
    // parallel to the line from eye to origin.
    const struct {
        const char *name;
        const double *target;
        const double *up;
        double width;
        const char *projection;
        int code;
    } cases[] = {
        {"same point", eye, up, 1, "orthographic", GRAPHICSDB_E_BAD_VALUE},
        {"up along the view", nullptr, along, 1, "orthographic", GRAPHICSDB_E_BAD_VALUE},
        {"zero field", nullptr, up, 0, "orthographic", GRAPHICSDB_E_BAD_VALUE},
        {"unknown projection", nullptr, up, 1, "fisheye", GRAPHICSDB_E_UNKNOWN_OPTION},
    };
    const double origin[3] = {0, 0, 0};
    for (const auto &c : cases) {
        EXPECT_EQ(GraphicsDb_Set_Camera("/a", eye, c.target ? c.target : origin, c.up, c.width, 1, c.projection), 0)
            << c.name;
        EXPECT_EQ(LastCode(), c.code) << c.name;
    }
    // A window needs at least two pixels each way. As the lookup after it shows, neither this call
    // nor the refused cameras above may leave a newly created segment behind.
    EXPECT_EQ(GraphicsDb_Set_Window("/a", 1, 100), 0);
    EXPECT_EQ(GraphicsDb_Lookup("/a"), -1);
}

TEST_F(ViewingComputeTest, TransformAccumulatesMatricesDownTheOwnershipChain)
{
    SetMatrix("/a", 1, 0, 0);
    SetMatrix("/a/b", 0, 2, 0);
    float m[16] = {};
    // The net matrix joins the segment's own matrix with its owner's: (0, 0, 3) moves by 2 in y
    // and then by 1 in x, giving (1, 2, 3).
    ASSERT_EQ(HC_Compute_Transform("/a/b", "object", "world", m), 1);
    float p[3] = {0, 0, 3};
    // Input and output are the same array, so the call has to read a whole point before it
    // overwrites it.
    ASSERT_EQ(HC_Compute_Transformed_Points(1, p, m, p), 1);
    ExpectPoint(p, 1, 2, 3);
    float inverse[16] = {};
    ASSERT_EQ(HC_Compute_Transform("/a/b", "world", "object", inverse), 1);
    ASSERT_EQ(HC_Compute_Transformed_Points(1, p, inverse, p), 1);
    ExpectPoint(p, 0, 0, 3);
}

TEST_F(ViewingComputeTest, TransformedPointAtInfinityStaysUndivided)
{
    // With this matrix w equals the point's z. A point with z = 0 therefore gets w = 0 and cannot
    // be divided.
    const float projective[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    float p[3] = {2, 3, 0};
    ASSERT_EQ(HC_Compute_Transformed_Points(1, p, projective, p), 1);
    ExpectPoint(p, 2, 3, 0);
    // The call still returns 1 and stores the undivided coordinates. Only the recorded warning
    // code tells the caller that a point was not divided.
    EXPECT_EQ(LastCode(), GRAPHICSDB_W_PARTIAL);
    EXPECT_EQ(HC_Compute_Transformed_Points(-1, p, projective, p), 0);
    // A count of zero is accepted even with null pointers, whereas the negative count above is
    // refused.
    EXPECT_EQ(HC_Compute_Transformed_Points(0, nullptr, nullptr, nullptr), 1);
}

TEST_F(ViewingComputeTest, CircumcuboidCoversSubsegmentsAndIncludesButNotItsOwnMatrix)
{
    InsertMarker("/a", 1, 1, 1);
    // This offset of 100 must not show in the result, because the box is given in the segment's
    // own object coordinates. The matrix on "/a/b" does count, since it places that child inside
    // "/a".
    SetMatrix("/a", 100, 0, 0);
    InsertMarker("/a/b", 0, 0, 0);
    SetMatrix("/a/b", 5, 0, 0);
    InsertMarker("/shared", 0, -3, 0);
    HC_Open_Segment("/a");
    HC_Include_Segment_By_Key(GraphicsDb_Lookup("/shared"));
    HC_Close_Segment();
    InsertMarker("/style", 50, 50, 50);
    HC_Open_Segment("/a");
    // Styling must not add geometry to the box: the marker at (50, 50, 50) would otherwise raise
    // the maximum.
    HC_Style_Segment("/style");
    HC_Close_Segment();
    float min[3] = {};
    float max[3] = {};
    ASSERT_EQ(HC_Compute_Circumcuboid("/a", min, max), 1);
    // Three points count: (1, 1, 1) from the segment itself, (5, 0, 0) from the moved child and
    // (0, -3, 0) from the included segment.
    ExpectPoint(min, 0, -3, 0);
    ExpectPoint(max, 5, 1, 1);
}

TEST_F(ViewingComputeTest, CircumcuboidFollowsChangesBelow)
{
    InsertMarker("/a/b", 1, 1, 1);
    float min[3] = {};
    float max[3] = {};
    ASSERT_EQ(HC_Compute_Circumcuboid("/a", min, max), 1);
    ExpectPoint(max, 1, 1, 1);
    // The box was already computed once, so this change two levels down must reach the next answer
    // for "/a": z becomes 1 + 4 = 5.
    SetMatrix("/a/b", 0, 0, 4);
    ASSERT_EQ(HC_Compute_Circumcuboid("/a", min, max), 1);
    ExpectPoint(max, 1, 1, 5);
    InsertMarker("/a/b/c", -2, 0, 0);
    ASSERT_EQ(HC_Compute_Circumcuboid("/a", min, max), 1);
    // The new marker has no matrix of its own but inherits the offset of 4 from "/a/b", so it
    // lands at (-2, 0, 4).
    ExpectPoint(min, -2, 0, 4);
    // A shared segment changing moves the box of every segment that includes it.
    InsertMarker("/shared", 0, 0, 0);
    HC_Open_Segment("/a");
    HC_Include_Segment_By_Key(GraphicsDb_Lookup("/shared"));
    HC_Close_Segment();
    // This computes the box once with the shared segment included, so the marker added next has to
    // change an answer that was already given.
    ASSERT_EQ(HC_Compute_Circumcuboid("/a", min, max), 1);
    InsertMarker("/shared", 0, 9, 0);
    ASSERT_EQ(HC_Compute_Circumcuboid("/a", min, max), 1);
    ExpectPoint(max, 1, 9, 5);
    HC_Open_Segment("/a");
    // Deleting the child must shrink the box again. What remains is the shared segment's two
    // markers, at (0, 0, 0) and (0, 9, 0).
    HC_Delete_By_Key(GraphicsDb_Lookup("/a/b"));
    HC_Close_Segment();
    ASSERT_EQ(HC_Compute_Circumcuboid("/a", min, max), 1);
    ExpectPoint(min, 0, 0, 0);
    ExpectPoint(max, 0, 9, 0);
}

TEST_F(ViewingComputeTest, EmptySegmentHasNoCircumcuboidAndZeroCorners)
{
    HC_Create_Segment("/empty");
    float min[3] = {5, 5, 5};
    float max[3] = {5, 5, 5};
    GraphicsDb_Clear_Errors();
    // An empty segment returns 0 but records no error, which lets a caller tell it from a bad
    // path. The corners are overwritten with zeros, unlike the output of a failed coordinate
    // conversion.
    EXPECT_EQ(HC_Compute_Circumcuboid("/empty", min, max), 0);
    ExpectPoint(min, 0, 0, 0);
    ExpectPoint(max, 0, 0, 0);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
}

TEST_F(ViewingComputeTest, CircumcuboidByKeyBoundsOneItemInTheCurrentSegment)
{
    HC_Open_Segment("/a");
    const float points[] = {0, 0, 0, 2, 0, 0, 0, 3, 0};
    // A face list holds a vertex count followed by that many indices, so one triangle takes four
    // integers. The marker added later is a separate item and must not widen the shell's box.
    const int faces[] = {3, 0, 1, 2};
    const HC_KEY shell = HC_Insert_Shell(3, points, 4, faces);
    HC_Insert_Marker(10, 10, 10);
    float min[3] = {};
    float max[3] = {};
    ASSERT_EQ(HC_Compute_Circumcuboid_By_Key(shell, min, max), 1);
    ExpectPoint(min, 0, 0, 0);
    ExpectPoint(max, 2, 3, 0);
    HC_Close_Segment();
    EXPECT_EQ(HC_Compute_Circumcuboid_By_Key(12345, min, max), 0);
    EXPECT_EQ(LastCode(), GRAPHICSDB_E_INVALID_KEY);
}

TEST_F(ViewingComputeTest, TransformBetweenObjectAndWorldIsTheWholeChainsMatrixBitForBit)
{
    using graphicsdb::Camera;
    using graphicsdb::CoordinateSystem;
    using graphicsdb::Matrix4;
    using graphicsdb::ViewingChain;
    // A translation, a rotation whose zeros are negative, a scale, a projective matrix and a singular one,
    // under a camera and window that are not the defaults: a transform between object and world must not
    // depend on them.
    const float matrices[][16] = {
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3.25f, -1.5f, 7, 1},
        {0, -1, -0.0f, 0, 1, 0, -0.0f, 0, -0.0f, -0.0f, 1, 0, -0.0f, 2, -0.0f, 1},
        {0.5f, 0, 0, 0, 0, 3, 0, 0, 0, 0, -2, 0, 0.1f, 0.2f, 0.3f, 1},
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.25f, 0, 0, 0, 1},
        {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
    };
    const Camera camera({1, -9, 4}, {0.5, 0.25, 0}, {0, 0, 1}, 8, 6, graphicsdb::Projection::Perspective);
    const CoordinateSystem systems[] = {CoordinateSystem::Object, CoordinateSystem::World};
    for (const auto &matrix : matrices) {
        // The multiplication by the identity is not a no-op at bit level: adding the zero products
        // turns an entry of -0.0 into +0.0. Leaving it out would break the byte comparison.
        const Matrix4 net = Matrix4() * Matrix4::fromFloats(matrix);
        const ViewingChain chain(net, camera, graphicsdb::WindowSize(640, 480));
        for (CoordinateSystem from : systems) {
            for (CoordinateSystem to : systems) {
                ASSERT_TRUE(ViewingChain::isModelling(from, to));
                Matrix4 whole;
                Matrix4 modelling;
                const bool wholeOk = chain.transform(from, to, whole);
                // The singular matrix has no inverse, so world to object fails for it. Both routes
                // must then report the same failure, and the matrices are compared only on
                // success.
                EXPECT_EQ(ViewingChain::modellingTransform(net, from, to, modelling), wholeOk);
                if (wholeOk) {
                    EXPECT_EQ(std::memcmp(whole.data(), modelling.data(), sizeof(double) * 16), 0);
                }
            }
        }
    }
    EXPECT_FALSE(ViewingChain::isModelling(CoordinateSystem::Object, CoordinateSystem::LocalWindow));
    EXPECT_FALSE(ViewingChain::isModelling(CoordinateSystem::LocalPixels, CoordinateSystem::World));
    // Through the flat function: the segment's own matrix under a picture with a view of its own.
    HC_Create_Segment("/p");
    const double eye[3] = {1, -9, 4};
    const double target[3] = {0.5, 0.25, 0};
    const double up[3] = {0, 0, 1};
    ASSERT_EQ(GraphicsDb_Set_Camera("/p", eye, target, up, 8, 6, "perspective"), 1);
    ASSERT_EQ(GraphicsDb_Set_Window("/p", 640, 480), 1);
    HC_Open_Segment("/p/leaf");
    HC_Set_Modelling_Matrix(matrices[1]);
    HC_Close_Segment();
    const Matrix4 net = Matrix4() * Matrix4::fromFloats(matrices[1]);
    const ViewingChain chain(net, camera, graphicsdb::WindowSize(640, 480));
    const char *names[] = {"object", "world"};
    for (int f = 0; f < 2; ++f) {
        for (int t = 0; t < 2; ++t) {
            float viaCall[16] = {};
            // The names and the enum values stand in the same order in their arrays, so one index
            // picks matching systems for the flat call and for the chain.
            ASSERT_EQ(HC_Compute_Transform("/p/leaf", names[f], names[t], viaCall), 1);
            Matrix4 expected;
            ASSERT_TRUE(chain.transform(systems[f], systems[t], expected));
            float expectedFloats[16] = {};
            expected.toFloats(expectedFloats);
            EXPECT_EQ(std::memcmp(viaCall, expectedFloats, sizeof viaCall), 0) << names[f] << " -> " << names[t];
        }
    }
}

TEST_F(ViewingComputeTest, TransformOfAChainIsTheProductFromTheIdentityBitForBit)
{
    using graphicsdb::Matrix4;
    // Segments with no matrix, one and several, zeros negative, and deep enough for the product to
    // overflow to infinities and NaNs: the net product written out from the identity, own matrix first,
    // then once more from the identity as the one step from object to world.
    const float withNegativeZeros[16] = {0, -1, -0.0f, 0, 1, 0, -0.0f, 0, -0.0f, -0.0f, 1, 0, -0.0f, 2, -0.0f, 1};
    const float scale[16] = {0.5f, 0, 0, 0, 0, 3, 0, 0, 0, 0, -2, 0, 0.1f, 0.2f, 0.3f, 1};
    // Nine of these factors multiply to about 2e346, beyond the largest double of about 1.8e308.
    // The chain is this deep so that the double product itself overflows, not just its conversion
    // to float.
    const float huge[16] = {3e38f, 0, 0, 0, 0, 3e38f, 0, 0, 0, 0, 3e38f, 0, 0, 0, 0, 1};
    const struct {
        const char *path;
        const float *matrix;   // null: none of its own
    } kChain[] = {{"/c", huge}, {"/c/a", nullptr}, {"/c/a/b", withNegativeZeros},
                  {"/c/a/b/d", scale}, {"/c/a/b/d/e", huge}, {"/c/a/b/d/e/f", huge},
                  {"/c/a/b/d/e/f/g", huge}, {"/c/a/b/d/e/f/g/h", huge}, {"/c/a/b/d/e/f/g/h/i", huge},
                  {"/c/a/b/d/e/f/g/h/i/j", huge}, {"/c/a/b/d/e/f/g/h/i/j/k", huge},
                  {"/c/a/b/d/e/f/g/h/i/j/k/l", huge}};
    bool overflowed = false;
    for (const auto &link : kChain) {
        HC_Open_Segment(link.path);
        if (link.matrix != nullptr) {
            HC_Set_Modelling_Matrix(link.matrix);
        }
        HC_Close_Segment();
    }
    for (std::size_t depth = 0; depth < std::size(kChain); ++depth) {
        Matrix4 expected;
        // Runs from the segment itself up to the top of the chain, because with row vectors the
        // own matrix applies first. Testing before the decrement lets the unsigned index stop
        // after 0.
        for (std::size_t i = depth + 1; i-- > 0;) {
            if (kChain[i].matrix != nullptr) {
                expected = expected * Matrix4::fromFloats(kChain[i].matrix);
            }
        }
        expected = Matrix4() * expected;
        float expectedFloats[16] = {};
        expected.toFloats(expectedFloats);
        float viaCall[16] = {};
        overflowed = overflowed || !expected.isFinite();
        ASSERT_EQ(HC_Compute_Transform(kChain[depth].path, "object", "world", viaCall), 1) << kChain[depth].path;
        EXPECT_EQ(std::memcmp(viaCall, expectedFloats, sizeof viaCall), 0) << kChain[depth].path;
    }
    // Makes sure the chain really reached values that are not finite; with smaller factors the
    // comparisons would pass without covering that case.
    EXPECT_TRUE(overflowed);
}

TEST_F(ViewingComputeTest, TheOpenSegmentIsFoundByEverySpellingOfDot)
{
    InsertMarker("/", 5, 5, 5);
    InsertMarker("/s", 1, 2, 3);
    SetMatrix("/s", 10, 0, 0);
    const struct {
        bool open;   // "/s" open, else nothing
        const char *path;
    } kCases[] = {{true, "."},  {true, " . "}, {true, "./"}, {true, "/s"}, {true, "./."},
                  {false, "."}, {false, "/"},  {false, " ."}};
    for (const auto &c : kCases) {
        if (c.open) {
            HC_Open_Segment("/s");
        }
        float min[3] = {};
        float max[3] = {};
        float matrix[16] = {};
        // The box leaves out the segment's own matrix and the transform includes it. For "/s" that
        // gives x = 1 in the box but 10 in the matrix, while from the root the same marker stands
        // at 1 + 10 = 11.
        EXPECT_EQ(HC_Compute_Circumcuboid(c.path, min, max), 1) << c.path;
        EXPECT_EQ(HC_Compute_Transform(c.path, "object", "world", matrix), 1) << c.path;
        // The root bounds its own marker and the placed one of /s.
        EXPECT_EQ(min[0], c.open ? 1.0f : 5.0f) << c.path;
        EXPECT_EQ(max[0], c.open ? 1.0f : 11.0f) << c.path;
        EXPECT_EQ(matrix[12], c.open ? 10.0f : 0.0f) << c.path;
        if (c.open) {
            HC_Close_Segment();
        }
    }
    float min[3] = {};
    float max[3] = {};
    EXPECT_EQ(HC_Compute_Circumcuboid(nullptr, min, max), 0);
    EXPECT_EQ(LastCode(), GRAPHICSDB_E_NULL_POINTER);
    // Nothing is open at this point, so a dot would mean the root, and the root has no owner for
    // ".." to reach.
    EXPECT_EQ(HC_Compute_Circumcuboid("..", min, max), 0);
    EXPECT_EQ(LastCode(), GRAPHICSDB_E_BAD_PATH);
    EXPECT_EQ(HC_Compute_Circumcuboid(".x", min, max), 0);
    EXPECT_NE(LastCode(), GRAPHICSDB_OK);
}

} // namespace
