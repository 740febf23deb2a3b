// The pure viewing math: matrices, cameras, windows, the coordinate chain, area tests and culling.
#include "graphicsdb/viewing/AreaFrustum.h"
#include "graphicsdb/viewing/AreaHitTest.h"
#include "graphicsdb/viewing/Box3.h"
#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/CoordinateSystem.h"
#include "graphicsdb/viewing/CullBox.h"
#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/ViewingChain.h"
#include "graphicsdb/viewing/WindowSize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace graphicsdb {
namespace {

// Checks the viewing math directly on values, with no segment database behind it. Matrices come
// first, then the cameras and windows that produce them, then the chain that joins object, world,
// window and pixel coordinates, and last the area tests and frustum culling that work on the
// results. Points are row vectors, so a product applies its left factor first. Where a faster
// route must agree with a plain one, the two are compared bit for bit or answer for answer.
constexpr double kTolerance = 1e-9;

void ExpectNear(const Vec3 &actual, const Vec3 &expected, double tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Divides by w without asking canProject first, so it suits only points in front of a perspective
// camera.
Vec3 Project(const Camera &camera, const Vec3 &world)
{
    return camera.worldToWindow().transformPoint(world);
}

// The field is 2 by 2 at the target, so in the plane z = 0 window x and y equal world x and y.
// Elsewhere w = (10 - z) / 10, the figure behind the perspective numbers in these tests.
Camera PerspectiveCamera()
{
    return Camera({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 2.0, 2.0, Projection::Perspective);
}

TEST(Matrix4Test, InverseUndoesAffineAndProjectiveMatrices)
{
    // Scaling by unequal factors between a rotation and a translation means that a plain transpose
    // or a negated offset could not pass for the inverse.
    const Matrix4 affine = Matrix4::rotationZ(0.7) * Matrix4::scale(2, 3, 4) * Matrix4::translation(1, -2, 5);
    const Matrix4 projective = PerspectiveCamera().worldToWindow();
    for (const Matrix4 &m : {affine, projective}) {
        Matrix4 inverse;
        ASSERT_TRUE(m.inverse(inverse));
        const Matrix4 product = m * inverse;
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(product[i], Matrix4()[i], 1e-12) << i;
        }
    }
}

TEST(Matrix4Test, SingularMatrixHasNoInverseAndLeavesTheOutputAlone)
{
    Matrix4 out = Matrix4::translation(7, 7, 7);
    EXPECT_FALSE(Matrix4::scale(1, 0, 1).inverse(out));
    // Element 12 is the x offset. It still holds the 7 set above, so a failed inversion leaves the
    // caller's matrix usable.
    EXPECT_EQ(out[12], 7.0);
}

TEST(Matrix4Test, RowVectorsPutTheTranslationLast)
{
    const Matrix4 m = Matrix4::rotationZ(M_PI / 2) * Matrix4::translation(10, 0, 0);
    // The rotation comes first and takes (1, 0, 0) to (0, 1, 0), then the offset gives (10, 1, 0).
    // In the opposite order the result would be (0, 11, 0).
    ExpectNear(m.transformPoint({1, 0, 0}), {10, 1, 0});
}

// Comparing bytes differs from == in two ways that matter here: 0.0 and -0.0 count as different,
// and a NaN matches an identical NaN.
bool SameBits(const Matrix4 &a, const Matrix4 &b)
{
    return std::memcmp(a.data(), b.data(), 16 * sizeof(double)) == 0;
}

// A matrix with every entry distinct and one entry replaced.
Matrix4 WithEntry(int index, double value)
{
    Matrix4 m = Matrix4::rotationZ(0.3) * Matrix4::scale(2, -3, 0.5) * Matrix4::translation(1e30, -7, 1e-300);
    m[index] = value;
    return m;
}

TEST(Matrix4Test, IdentityTimesGivesTheProductBitForBit)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double tiny = std::numeric_limits<double>::denorm_min();
    // Each row puts one awkward value into an otherwise ordinary matrix. A plain copy would fail:
    // -0.0 has to come out as +0.0, and an infinity turns the other entries of its column into
    // NaN, because 0 times infinity is NaN.
    const struct {
        int index;
        double value;
    } kCases[] = {{0, 1.0},  {1, -0.0}, {5, -0.0}, {15, -0.0}, {3, tiny}, {12, -tiny}, {2, 1e308},
                  {0, inf},  {6, -inf}, {9, nan},  {15, inf},  {14, -nan}, {7, 0.0}};
    for (const auto &c : kCases) {
        const Matrix4 m = WithEntry(c.index, c.value);
        EXPECT_TRUE(SameBits(Matrix4::identityTimes(m), Matrix4() * m)) << c.index << " " << c.value;
    }
    const Matrix4 negativeZeros = Matrix4::scale(-0.0, -0.0, -0.0);
    EXPECT_TRUE(SameBits(Matrix4::identityTimes(negativeZeros), Matrix4() * negativeZeros));
    EXPECT_TRUE(SameBits(Matrix4::identityTimes(Matrix4()), Matrix4()));
}

TEST(Matrix4Test, IsFiniteFindsAnyNonFiniteEntry)
{
    EXPECT_TRUE(Matrix4().isFinite());
    // The largest double is still finite and must not be mistaken for an overflow.
    EXPECT_TRUE(WithEntry(4, std::numeric_limits<double>::max()).isFinite());
    const double kBad[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
    // Every position is tried with every bad value, so a check that skips a row or column, or
    // misses NaN, is caught.
    for (int index = 0; index < 16; ++index) {
        for (double bad : kBad) {
            EXPECT_FALSE(WithEntry(index, bad).isFinite()) << index << " " << bad;
        }
    }
}

TEST(Matrix4Test, FromFloatsKeepsEveryEntry)
{
    float in[16];
    for (int i = 0; i < 16; ++i) {
        // Even entries become -0.0 and odd ones 1.5 times their index, for example 4.5 at index 3.
        in[i] = (i % 2 == 0 ? -0.0f : 1.5f) * static_cast<float>(i);
    }
    in[0] = -0.0f;
    const Matrix4 m = Matrix4::fromFloats(in);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], static_cast<double>(in[i]));
        // The equality above treats -0.0 and 0.0 as the same, so the sign has to be checked
        // separately.
        EXPECT_EQ(std::signbit(m[i]), std::signbit(in[i]));
    }
}

TEST(CameraTest, DefaultIsTheRootsOrthographicView)
{
    const Camera camera;
    ExpectNear(Project(camera, {0, 0, 0}), {0, 0, 0});
    ExpectNear(Project(camera, {1, 1, 0}), {1, 1, 0});
    // In an orthographic view depth does not affect x and y, so they pass through unchanged. Only
    // z shows that the point is nearer than the target, by a negative value.
    ExpectNear(Project(camera, {-0.5, 0.25, 2.5}), {-0.5, 0.25, -0.5}); // nearer is smaller
}

TEST(CameraTest, PerspectiveMatrixFollowsTheProjectionFormula)
{
    const Camera camera = PerspectiveCamera();
    ExpectNear(Project(camera, {1, 0, 0}), {1, 0, 0});
    // Depth 5 is half the distance: w = 0.5, so x doubles; z = (5 - 10) / (0.5 * 10).
    ExpectNear(Project(camera, {1, 0.5, 5}), {2, 1, -1});
    // At z = 9 w is 0.1 and the point projects. At the eye itself w is 0, and behind it w is
    // negative, so both of those are refused.
    EXPECT_TRUE(camera.canProject({0, 0, 9}));
    EXPECT_FALSE(camera.canProject({0, 0, 10}));
    EXPECT_FALSE(camera.canProject({0, 0, 11}));
}

TEST(CameraTest, OffAxisCameraKeepsItsBasisOrthonormal)
{
    // The up vector given here is not perpendicular to the slanted view, so the camera has to
    // derive its own. That one must still point upwards and not be flipped, hence the check on its
    // z.
    const Camera camera({6.0, -9.0, 4.7}, {0, 0, 0}, {0, 0, 1}, 8.4269, 6.3202, Projection::Perspective);
    EXPECT_NEAR(camera.distance(), 11.7936, 1e-4);
    EXPECT_NEAR(camera.right().dot(camera.trueUp()), 0.0, 1e-12);
    EXPECT_NEAR(camera.forward().dot(camera.trueUp()), 0.0, 1e-12);
    EXPECT_GT(camera.trueUp().z, 0.0);
    ExpectNear(Project(camera, {0, 0, 0}), {0, 0, 0});
}

TEST(CameraTest, RefusesDegenerateCameras)
{
    const struct {
        const char *name;
        Vec3 position, target, up;
        double width, height;
    } cases[] = {
        {"same point", {1, 1, 1}, {1, 1, 1}, {0, 1, 0}, 1, 1},
        {"up along the view", {0, 0, 5}, {0, 0, 0}, {0, 0, 2}, 1, 1},
        {"null up", {0, 0, 5}, {0, 0, 0}, {0, 0, 0}, 1, 1},
        {"zero width", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 0, 1},
        {"negative height", {0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 1, -1},
        {"not finite", {0, 0, NAN}, {0, 0, 0}, {0, 1, 0}, 1, 1},
    };
    for (const auto &c : cases) {
        // The check returns null for a usable camera and a non-null pointer for a refused one, so
        // the sense is the reverse of a boolean success.
        EXPECT_NE(Camera::check(c.position, c.target, c.up, c.width, c.height), nullptr) << c.name;
    }
    EXPECT_EQ(Camera::check({0, 0, 5}, {0, 0, 0}, {0, 1, 0}, 2, 2), nullptr);
}

TEST(WindowSizeTest, PixelsRunFromTheTopLeftCorner)
{
    const WindowSize window(640, 480);
    const Matrix4 toWindow = window.pixelsToWindow();
    ExpectNear(toWindow.transformPoint({0, 0, 0.25}), {-1, 1, 0.25});
    // The last pixel, not the pixel count, maps to the edge: 639 goes to 1, so one pixel spans 2 /
    // 639. The y axis flips because rows count downwards, and z passes through unchanged.
    ExpectNear(toWindow.transformPoint({639, 479, 0}), {1, -1, 0});
    ExpectNear(window.windowToPixels().transformPoint({0, 0, 0}), {319.5, 239.5, 0});
    // With a single pixel the first and last columns coincide, and the span width - 1 would be
    // zero. Valid sizes run from 2 to 65536, both ends included.
    EXPECT_FALSE(WindowSize::isValid(1, 100));
    EXPECT_FALSE(WindowSize::isValid(100, 65537));
    EXPECT_TRUE(WindowSize::isValid(2, 65536));
}

TEST(ViewingChainTest, ConvertsBetweenAllFourSystemsAndBack)
{
    const ViewingChain chain(Matrix4::translation(0.5, 0, 0), PerspectiveCamera(), WindowSize(101, 51));
    const Vec3 object{0.25, -0.5, 1.0};
    const CoordinateSystem systems[] = {CoordinateSystem::Object, CoordinateSystem::World,
                                        CoordinateSystem::LocalWindow, CoordinateSystem::LocalPixels};
    for (CoordinateSystem to : systems) {
        Vec3 there;
        // The point becomes world (0.75, -0.5, 1), where w = 0.9. That gives window (0.833,
        // -0.556, -0.111) and, in a 101 by 51 window, pixels of about (91.7, 38.9).
        ASSERT_TRUE(chain.convert(CoordinateSystem::Object, object, to, there));
        Vec3 back;
        // Going back must recover the point in every system. The depth kept in window and pixel
        // coordinates is what makes this possible for a perspective view.
        ASSERT_TRUE(chain.convert(to, there, CoordinateSystem::Object, back));
        ExpectNear(back, object, 1e-9);
        Matrix4 m;
        ASSERT_TRUE(chain.transform(CoordinateSystem::Object, to, m));
        ExpectNear(m.transformPoint(object), there, 1e-9);
    }
    Vec3 pixels;
    ASSERT_TRUE(chain.convert(CoordinateSystem::World, {0, 0, 0}, CoordinateSystem::LocalPixels, pixels));
    // The target projects to the window's centre, which is half of 100 columns and half of 50
    // rows.
    ExpectNear(pixels, {50, 25, 0});
}

TEST(ViewingChainTest, TransformsAreTheProductsOfTheirSteps)
{
    // The products as written out, starting from the identity, bit for bit, signed zeros included.
    Matrix4 objectToWorld = Matrix4::rotationZ(0.3) * Matrix4::translation(0.5, 0, 2);
    // Plants a negative zero that multiplying from the identity turns positive, so a shortcut that
    // merely copies the matrix would be noticed.
    objectToWorld[2] = -0.0;
    const Camera camera = PerspectiveCamera();
    const WindowSize window(101, 51);
    const ViewingChain chain(objectToWorld, camera, window);
    // Step i leads from system i to system i + 1. This relies on the enum values running from
    // Object, World and LocalWindow to LocalPixels as 0 to 3, so reordering them would break the
    // casts below.
    const Matrix4 steps[3] = {objectToWorld, camera.worldToWindow(), window.windowToPixels()};
    for (int a = 0; a < 4; ++a) {
        for (int b = a; b < 4; ++b) {
            Matrix4 expected;
            // Multiplies the steps a to b - 1. For a equal to b the loop does not run and the
            // expected matrix stays the identity.
            for (int i = a; i < b; ++i) {
                expected = expected * steps[i];
            }
            Matrix4 forward;
            ASSERT_TRUE(chain.transform(static_cast<CoordinateSystem>(a), static_cast<CoordinateSystem>(b), forward));
            EXPECT_TRUE(SameBits(forward, expected)) << a << " to " << b;
            Matrix4 inverse;
            Matrix4 back;
            // The way back is the inverse of the whole product, not a product of inverted steps.
            // The two agree mathematically but may differ in the last bits, which this comparison
            // would show.
            ASSERT_TRUE(expected.inverse(inverse));
            ASSERT_TRUE(chain.transform(static_cast<CoordinateSystem>(b), static_cast<CoordinateSystem>(a), back));
            EXPECT_TRUE(SameBits(back, inverse)) << b << " to " << a;
        }
    }
    Matrix4 modelling;
    ASSERT_TRUE(ViewingChain::modellingTransform(objectToWorld, CoordinateSystem::Object, CoordinateSystem::World,
                                                 modelling));
    EXPECT_TRUE(SameBits(modelling, Matrix4() * objectToWorld));
    EXPECT_EQ(modelling[2], 0.0);
    EXPECT_FALSE(std::signbit(modelling[2]));
}

TEST(CoordinateSystemTest, NamesAreFoundAsWrittenAndNormalized)
{
    const struct {
        const char *text;
        bool known;
        CoordinateSystem system;
    } kCases[] = {{"object", true, CoordinateSystem::Object},
                  {"world", true, CoordinateSystem::World},
                  {"local window", true, CoordinateSystem::LocalWindow},
                  {"local pixels", true, CoordinateSystem::LocalPixels},
                  {"WORLD", true, CoordinateSystem::World},
                  {"  Object ", true, CoordinateSystem::Object},
                  {"local\twindow", true, CoordinateSystem::LocalWindow},
                  {"objects", false, CoordinateSystem::Object},
                  {"obj", false, CoordinateSystem::Object},
                  {"w", false, CoordinateSystem::Object},
                  {"local", false, CoordinateSystem::Object},
                  {"", false, CoordinateSystem::Object},
                  {"xworld", false, CoordinateSystem::Object}};
    for (const auto &c : kCases) {
        // Starts from a value that the unknown names do not list, so the second check below can
        // tell that a failed parse left the variable alone.
        CoordinateSystem system = CoordinateSystem::LocalPixels;
        EXPECT_EQ(parseCoordinateSystem(c.text, system), c.known) << '"' << c.text << '"';
        EXPECT_EQ(system, c.known ? c.system : CoordinateSystem::LocalPixels) << '"' << c.text << '"';
    }
    CoordinateSystem untouched = CoordinateSystem::World;
    // A null name is refused like an unknown one and also leaves the output as it was.
    EXPECT_FALSE(parseCoordinateSystem(nullptr, untouched));
    EXPECT_EQ(untouched, CoordinateSystem::World);
}

TEST(ViewingChainTest, RefusesPointsBehindAPerspectiveCameraAndSingularSteps)
{
    const ViewingChain chain(Matrix4(), PerspectiveCamera(), WindowSize());
    Vec3 out{9, 9, 9};
    EXPECT_FALSE(chain.convert(CoordinateSystem::World, {0, 0, 12}, CoordinateSystem::LocalWindow, out));
    // Window depth is 1 - 10 / d for a point at distance d from the eye, so it approaches 1
    // without reaching it. A window point with z = 1 therefore has no world point.
    EXPECT_FALSE(chain.convert(CoordinateSystem::LocalWindow, {0, 0, 1}, CoordinateSystem::World, out));
    // Flattening z makes the matrix singular. Object to world would still work, but the way back
    // needs an inverse that does not exist.
    const ViewingChain flat(Matrix4::scale(1, 1, 0), Camera(), WindowSize());
    EXPECT_FALSE(flat.convert(CoordinateSystem::World, {0, 0, 0}, CoordinateSystem::Object, out));
    // One check covers all three failed conversions, because each was given the same output
    // variable.
    ExpectNear(out, {9, 9, 9});
    CoordinateSystem system;
    EXPECT_TRUE(parseCoordinateSystem(" Local   Pixels ", system));
    EXPECT_EQ(system, CoordinateSystem::LocalPixels);
    EXPECT_FALSE(parseCoordinateSystem("screen", system));
}

TEST(BoxTest, TransformedBoxBoundsAllRotatedCorners)
{
    const Box3 box({0, 0, 0}, {2, 1, 1});
    // A quarter turn takes (x, y) to (-y, x), so x now runs from -1 to 0 and y from 0 to 2.
    // Transforming only the two stored corners would not be enough for other angles, since the
    // extremes can come from the remaining corners.
    const Box3 rotated = box.transformed(Matrix4::rotationZ(M_PI / 2));
    ExpectNear(rotated.min(), {-1, 0, 0});
    ExpectNear(rotated.max(), {0, 2, 1});
    // An empty box has no corners to move. It must stay empty and not turn into a box at the
    // offset.
    EXPECT_TRUE(Box3().transformed(Matrix4::translation(1, 1, 1)).isEmpty());
}

// Area from -0.1 to 0.1 on both axes around the origin.
class AreaHitTestTest : public ::testing::Test {
protected:
    // The first pair of bounds is given in descending order on purpose: the rectangle sorts each
    // pair, as a selection dragged from right to left would need.
    AreaHitTest test{WindowRect::fromBounds(0.1, -0.1, -0.1, 0.1)};
    NearestHit best;
};

TEST_F(AreaHitTestTest, PointsHitInsideAndOnTheEdges)
{
    const struct {
        Vec3 point;
        bool hit;
    } cases[] = {{{0, 0, 0}, true}, {{0.1, 0.1, 0}, true}, {{0.1000001, 0, 0}, false}, {{0, -0.2, 0}, false}};
    for (const auto &c : cases) {
        // Each case gets its own hit record, so a nearer hit from an earlier point cannot affect
        // the result.
        NearestHit local;
        EXPECT_EQ(test.testPoint(c.point, local), c.hit) << c.point.x << "," << c.point.y;
    }
}

TEST_F(AreaHitTestTest, SegmentCrossingTheAreaHitsAtItsNearestPoint)
{
    // The nearest point to the centre lies halfway along, at x = 0. Depth is interpolated to the
    // same place, from 0 and 1 to 0.5, and the distance is the remaining 0.05 in y.
    ASSERT_TRUE(test.testSegment({-1, 0.05, 0}, {1, 0.05, 1}, best));
    EXPECT_NEAR(best.distance(), 0.05, kTolerance);
    ExpectNear(best.window, {0, 0.05, 0.5});
    // This segment runs from y = 0.5 down to 0.2 and so stays above the area, whose top is at 0.1.
    EXPECT_FALSE(test.testSegment({-1, 0.5, 0}, {1, 0.2, 0}, best));
}

TEST_F(AreaHitTestTest, FaceHoldingTheCentreHitsAtTheCentreWithInterpolatedDepth)
{
    const Vec3 triangle[] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 1}};
    // No edge comes within the area here, so the hit has to come from the centre lying inside the
    // face. Depth rises from 0 at y = -1 to 1 at y = 1, which makes it 0.5 in the middle.
    ASSERT_TRUE(test.testFace(triangle, 3, best));
    EXPECT_EQ(best.distance(), 0.0);
    ExpectNear(best.window, {0, 0, 0.5});
}

TEST_F(AreaHitTestTest, FaceTouchingTheAreaByAnEdgeHitsOnItsOutline)
{
    const Vec3 triangle[] = {{0.05, -1, 0}, {1, -1, 0}, {0.05, 1, 0}};
    // The centre lies outside the triangle. What meets the area is the edge at x = 0.05, which
    // joins the last vertex back to the first, so the outline has to be closed.
    ASSERT_TRUE(test.testFace(triangle, 3, best));
    EXPECT_GT(best.distance(), 0.0);
    const Vec3 far[] = {{0.5, -1, 0}, {1, -1, 0}, {1, 1, 0}};
    NearestHit none;
    EXPECT_FALSE(test.testFace(far, 3, none));
    EXPECT_FALSE(none.found);
}

TEST_F(AreaHitTestTest, FlatFaceIsTestedByItsEdgesOnly)
{
    // Seen edge-on, a face around the centre collapses to a line beside it.
    const Vec3 edgeOn[] = {{0.5, -1, 0}, {0.5, 1, 0}, {0.5, 0, 1}};
    // Seen from the front the three points share x = 0.5, so the face has no area that could hold
    // the centre, and its edges miss the small area.
    EXPECT_FALSE(test.testFace(edgeOn, 3, best));
    const Vec3 through[] = {{-1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    EXPECT_TRUE(test.testFace(through, 3, best));
}

TEST_F(AreaHitTestTest, ConcaveFaceUsesTheEvenOddRule)
{
    // A "U" whose notch holds the centre: no vertex or edge meets the small area, the centre is outside.
    const Vec3 u[] = {{-1, -1, 0},    {1, -1, 0},      {1, 1, 0},    {0.5, 1, 0},
                      {0.5, -0.5, 0}, {-0.5, -0.5, 0}, {-0.5, 1, 0}, {-1, 1, 0}};
    // A ray from the centre to the right crosses the outline at x = 0.5 and x = 1. Two crossings
    // are even, so the centre counts as outside; for the square below there is just one.
    EXPECT_FALSE(test.testFace(u, 8, best));
    const Vec3 square[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    EXPECT_TRUE(test.testFace(square, 4, best));
}

TEST(AreaFrustumTest, CullsBoxesOutsideTheAreaAndBehindTheCamera)
{
    const Camera camera = PerspectiveCamera();
    const AreaFrustum frustum(WindowRect::fromBounds(-0.1, 0.1, -0.1, 0.1), camera.worldToWindow(), camera.minimumW(),
                              true);
    EXPECT_TRUE(frustum.mayOverlap(Box3({-0.05, -0.05, -1}, {0.05, 0.05, 1})));
    EXPECT_FALSE(frustum.mayOverlap(Box3({0.5, 0.5, -1}, {1, 1, 1})));
    EXPECT_FALSE(frustum.mayOverlap(Box3({-1, -1, 11}, {1, 1, 12}))); // behind the eye
    EXPECT_TRUE(frustum.mayOverlap(Box3({-1, -1, 5}, {1, 1, 12})));   // across the eye's plane
    // An empty box is never kept, so segments without geometry need no separate test before
    // culling.
    EXPECT_FALSE(frustum.mayOverlap(Box3()));
    // A box touching the area's edge exactly is kept.
    EXPECT_TRUE(frustum.mayOverlap(Box3({0.1, 0, 0}, {0.3, 0.01, 0})));
}

TEST(AreaFrustumTest, OrthographicFrustumIgnoresDepth)
{
    const Camera camera;
    const AreaFrustum frustum(WindowRect::fromBounds(-0.1, 0.1, -0.1, 0.1), camera.worldToWindow(), camera.minimumW(),
                              false);
    // This box lies far behind the eye but is kept, because an orthographic view has no limit on
    // depth. Only the sides of the area can cull.
    EXPECT_TRUE(frustum.mayOverlap(Box3({-0.05, -0.05, 50}, {0.05, 0.05, 60})));
    EXPECT_FALSE(frustum.mayOverlap(Box3({0.2, -0.05, 0}, {0.3, 0.05, 0})));
}

TEST(AreaFrustumTest, CullBoxesAreAnsweredAsTheirBoxes)
{
    // Culling boxes are read in place; the answer must be the one for the same box as a Box3, whatever
    // the frustum (perspective, orthographic, a rotated and scaled modelling matrix, a small or a wide
    // area) and wherever the box lies: inside, outside each side, touching an edge, behind the eye,
    // flat, huge or with infinite bounds.
    const Camera perspective = PerspectiveCamera();
    const Camera orthographic;
    const Matrix4 modelling = Matrix4::rotationZ(0.7) * Matrix4::scale(2, -3, 0.5) * Matrix4::translation(0.3, -0.2, 1);
    const WindowRect areas[] = {WindowRect::fromBounds(-0.1, 0.1, -0.1, 0.1),
                                WindowRect::fromBounds(0.2, 0.9, -0.8, -0.3)};
    std::vector<AreaFrustum> frustums;
    for (const WindowRect &area : areas) {
        frustums.emplace_back(area, perspective.worldToWindow(), perspective.minimumW(), true);
        // The modelling matrix goes on the left, so the planes end up in object coordinates and
        // boxes can be tested without being transformed. The minimum w is unchanged, since w is
        // still the camera's.
        frustums.emplace_back(area, modelling * perspective.worldToWindow(), perspective.minimumW(), true);
        frustums.emplace_back(area, orthographic.worldToWindow(), orthographic.minimumW(), false);
        frustums.emplace_back(area, modelling * orthographic.worldToWindow(), orthographic.minimumW(), false);
    }
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const Box3 boxes[] = {
        Box3({-0.05, -0.05, -1}, {0.05, 0.05, 1}),   Box3({0.5, 0.5, -1}, {1, 1, 1}),
        Box3({-1, -1, 11}, {1, 1, 12}),              Box3({-1, -1, 5}, {1, 1, 12}),
        Box3({0.1, 0, 0}, {0.3, 0.01, 0}),           Box3({-0.3, -0.01, 0}, {-0.1, 0, 0}),
        Box3({0.2, -0.05, 0}, {0.3, 0.05, 0}),       Box3({-0.05, 0.2, 0}, {0.05, 0.4, 0}),
        Box3({-0.05, -0.4, 0}, {0.05, -0.2, 0}),     Box3({0.33, -0.71, -2}, {0.71, -0.2, 3}),
        Box3({-1e30, -1e30, -1e30}, {1e30, 1e30, 1e30}), Box3({-kInfinity, 0.5, 0}, {-0.5, kInfinity, 1}),
        Box3({0.7, 0.7, 0.7}, {0.7, 0.7, 0.7}),      Box3({-2, -2, -2}, {-1.5, -1.5, -1.5}),
    };
    int kept = 0;
    int culled = 0;
    for (std::size_t f = 0; f < frustums.size(); ++f) {
        for (std::size_t b = 0; b < std::size(boxes); ++b) {
            const CullBox cull = CullBox::enclosing(boxes[b]);
            // The expected answer uses the culling box converted back, not the original box, so
            // that both calls see exactly the same bounds even if the conversion altered them
            // slightly.
            const bool expected = frustums[f].mayOverlap(static_cast<Box3>(cull));
            EXPECT_EQ(frustums[f].mayOverlap(cull), expected) << "frustum " << f << ", box " << b;
            (expected ? kept : culled) += 1;
        }
        EXPECT_FALSE(frustums[f].mayOverlap(CullBox::enclosing(Box3())));
    }
    // The table reaches both answers.
    EXPECT_GT(kept, 0);
    EXPECT_GT(culled, 0);
}

TEST(AreaFrustumTest, BoundingMagnitudesWithinABoxChangesNoAnswerInsideIt)
{
    // A walk bounds, for the boxes of a segment's runs, how far a plane must lie beyond them to cull
    // them; the answer for every box inside must stay the one without the bound, whatever the frustum
    // and however tight the bounding box is, for boxes clearly inside or outside, touching an edge, and
    // beyond it by less or more than the slack (which hangs on each box's own magnitudes).
    const Camera perspective = PerspectiveCamera();
    const Camera orthographic;
    const Matrix4 modelling = Matrix4::rotationZ(0.7) * Matrix4::scale(2, -3, 0.5) * Matrix4::translation(0.3, -0.2, 1);
    const WindowRect area = WindowRect::fromBounds(-0.1, 0.1, -0.1, 0.1);
    std::vector<AreaFrustum> frustums;
    frustums.emplace_back(area, perspective.worldToWindow(), perspective.minimumW(), true);
    frustums.emplace_back(area, modelling * perspective.worldToWindow(), perspective.minimumW(), true);
    frustums.emplace_back(area, orthographic.worldToWindow(), orthographic.minimumW(), false);
    frustums.emplace_back(area, modelling * orthographic.worldToWindow(), orthographic.minimumW(), false);
    const Box3 boxes[] = {
        Box3({-0.05, -0.05, -1}, {0.05, 0.05, 1}), Box3({0.5, 0.5, -1}, {1, 1, 1}),
        Box3({0.1, 0, 0}, {0.3, 0.01, 0}),         Box3({0.1 + 1e-9, 0, 0}, {0.3, 0.01, 0}),
        Box3({0.1 + 1e-6, 0, 0}, {0.3, 0.01, 0}),  Box3({-0.3, -0.01, 0}, {-0.1 - 1e-8, 0, 0}),
        Box3({-0.3, -0.01, 0}, {-0.1 - 1e-5, 0, 0}), Box3({-0.05, 0.1 + 3e-8, 0}, {0.05, 0.4, 0}),
        Box3({-2, -2, -2}, {-1.5, -1.5, -1.5}),    Box3({1.9, 1.9, 1.9}, {2, 2, 2}),
        Box3({0.7, 0.7, 0.7}, {0.7, 0.7, 0.7}),    Box3({-1, -1, 5}, {1, 1, 9}),
    };
    Box3 tight;
    for (const Box3 &box : boxes) {
        tight.extend(box);
    }
    const Box3 bounds[] = {tight, Box3({-5, -5, -5}, {5, 5, 5}), Box3({-1e30, -1e30, -1e30}, {1e30, 1e30, 1e30})};
    int kept = 0;
    int culled = 0;
    for (std::size_t f = 0; f < frustums.size(); ++f) {
        for (std::size_t a = 0; a < std::size(bounds); ++a) {
            // Starts again from the unbounded frustum for each bounding box, so that one bound
            // does not build on another.
            AreaFrustum bounded = frustums[f];
            bounded.boundMagnitudesWithin(CullBox::enclosing(bounds[a]));
            for (std::size_t b = 0; b < std::size(boxes); ++b) {
                const CullBox cull = CullBox::enclosing(boxes[b]);
                const bool expected = frustums[f].mayOverlap(cull);
                EXPECT_EQ(bounded.mayOverlap(cull), expected) << "frustum " << f << ", bounds " << a << ", box " << b;
                (expected ? kept : culled) += 1;
            }
        }
    }
    // If every box were kept, or every box culled, the comparisons above would prove little, so
    // both outcomes must occur.
    EXPECT_GT(kept, 0);
    EXPECT_GT(culled, 0);
}

TEST(AreaFrustumTest, ARestoredFrustumAnswersAsAFreshOne)
{
    // A subsegment without a matrix starts from its owner's frustum, restored from whatever the owner's
    // runs did to it: it must answer every box and ball, inside the narrowing box or not, as a frustum
    // made afresh, with the same planes, whether it was narrowed once, twice or not at all.
    const Camera perspective = PerspectiveCamera();   // eye at z = 10, looking down -z
    const Camera orthographic;
    const Matrix4 modelling = Matrix4::rotationZ(0.4) * Matrix4::translation(0.2, -0.1, 0.5);
    const WindowRect area = WindowRect::fromBounds(-0.1, 0.1, -0.05, 0.15);
    const struct {
        Matrix4 m;
        double minimumW;
        bool perspective;
    } frustums[] = {
        {perspective.worldToWindow(), perspective.minimumW(), true},
        {modelling * perspective.worldToWindow(), perspective.minimumW(), true},
        {orthographic.worldToWindow(), orthographic.minimumW(), false},
        {modelling * orthographic.worldToWindow(), orthographic.minimumW(), false},
    };
    const Box3 narrowings[] = {Box3({-3, -3, -4}, {3, 3, 9}), Box3({-0.2, -0.2, -1}, {0.2, 0.2, 1})};
    const Box3 boxes[] = {
        Box3({-0.05, -0.05, -1}, {0.05, 0.05, 1}), Box3({0.5, 0.5, -1}, {1, 1, 1}),
        Box3({0.1, 0, 0}, {0.3, 0.01, 0}),         Box3({0.1 + 1e-6, 0, 0}, {0.3, 0.01, 0}),
        Box3({-1, -1, 11}, {1, 1, 12}),            Box3({-1, -1, 5}, {1, 1, 12}),
        Box3({-20, -20, -20}, {20, 20, 20}),       Box3({2, 2, 8}, {3, 3, 9}),
    };
    for (std::size_t f = 0; f < std::size(frustums); ++f) {
        const AreaFrustum fresh(area, frustums[f].m, frustums[f].minimumW, frustums[f].perspective);
        // Zero rounds compares a plain copy. Two rounds show that a restored frustum can be
        // narrowed and restored again without anything left over from the first time.
        for (int times = 0; times <= 2; ++times) {
            AreaFrustum restored = fresh;
            for (int t = 0; t < times; ++t) {
                // Both narrowings are applied before a single restore, so the restore has to undo
                // several changes at once and not just the latest one.
                for (const Box3 &narrowing : narrowings) {
                    restored.leaveOutNearPlaneWithin(CullBox::enclosing(narrowing));
                    restored.boundMagnitudesWithin(CullBox::enclosing(narrowing));
                }
                restored.restoreAsMade();
            }
            // Comparing the plane count shows whether a near plane that was left out has come
            // back, even if none of the boxes happened to depend on it.
            EXPECT_EQ(restored.planeCount(), fresh.planeCount()) << "frustum " << f;
            for (std::size_t b = 0; b < std::size(boxes); ++b) {
                const Box3 &box = boxes[b];
                EXPECT_EQ(restored.mayOverlap(CullBox::enclosing(box)), fresh.mayOverlap(CullBox::enclosing(box)))
                    << "frustum " << f << ", box " << b;
                EXPECT_EQ(restored.mayOverlap(box), fresh.mayOverlap(box)) << "frustum " << f << ", box " << b;
                const Vec3 centre = (box.min() + box.max()) * 0.5;
                // Half the diagonal gives the ball through the box's corners. It reaches beyond
                // the box's faces, so it tests other distances to the planes than the box does.
                const double radius = (box.max() - box.min()).length() * 0.5;
                EXPECT_EQ(restored.mayOverlapBall(centre, radius), fresh.mayOverlapBall(centre, radius));
            }
        }
    }
}

TEST(AreaFrustumTest, LeavingOutTheNearPlaneChangesNoAnswerWithinTheBox)
{
    // Within a box wholly in front of the camera's near limit the near plane culls nothing, so leaving
    // it out changes no answer for boxes or balls inside; a box reaching behind the eye keeps the plane.
    const Camera camera = PerspectiveCamera();   // eye at z = 10, looking down -z
    const Matrix4 modelling = Matrix4::rotationZ(0.4) * Matrix4::translation(0.2, -0.1, 0.5);
    const WindowRect area = WindowRect::fromBounds(-0.1, 0.1, -0.05, 0.15);
    // The box ends at z = 9. The modelling matrix below adds 0.5, which makes 9.5 and is still in
    // front of the eye at 10, so the near plane can be left out in both rounds.
    const Box3 inFront({-3, -3, -4}, {3, 3, 9});
    const Box3 inside[] = {
        Box3({-0.05, -0.05, -1}, {0.05, 0.05, 1}), Box3({0.5, 0.5, -1}, {1, 1, 1}),
        Box3({-3, -3, 8.9}, {3, 3, 9}),             Box3({0.1, 0, 0}, {0.3, 0.01, 0}),
        Box3({-3, -3, -4}, {3, 3, 9}),              Box3({2, 2, 8}, {3, 3, 9}),
    };
    for (const Matrix4 &m : {camera.worldToWindow(), modelling * camera.worldToWindow()}) {
        const AreaFrustum full(area, m, camera.minimumW(), true);
        AreaFrustum trimmed = full;
        trimmed.leaveOutNearPlaneWithin(CullBox::enclosing(inFront));
        // The perspective frustum has four side planes and a near plane. Requiring 5 and then 4
        // proves that the plane was really dropped; otherwise the comparisons would be between two
        // equal frustums.
        ASSERT_EQ(full.planeCount(), 5);
        ASSERT_EQ(trimmed.planeCount(), 4);
        for (const Box3 &box : inside) {
            EXPECT_EQ(trimmed.mayOverlap(CullBox::enclosing(box)), full.mayOverlap(CullBox::enclosing(box)));
            EXPECT_EQ(trimmed.mayOverlap(box), full.mayOverlap(box));
            const Vec3 centre = (box.min() + box.max()) * 0.5;
            // For the largest box the centre is at z = 2.5 and the radius about 7.76, so its ball
            // reaches z = 10.26, slightly past the eye. The answers still have to agree.
            const double radius = (box.max() - box.min()).length() * 0.5;
            EXPECT_EQ(trimmed.mayOverlapBall(centre, radius), full.mayOverlapBall(centre, radius));
        }
    }
    AreaFrustum across(area, camera.worldToWindow(), camera.minimumW(), true);
    across.leaveOutNearPlaneWithin(CullBox::enclosing(Box3({-1, -1, 5}, {1, 1, 12})));
    EXPECT_EQ(across.planeCount(), 5);
    // The side planes alone would keep this box. At z = 11 w is -0.1, so they ask for x <= -0.01
    // and x >= 0.01, and each is met by some corner. Only the near plane rejects it.
    EXPECT_FALSE(across.mayOverlap(Box3({-1, -1, 11}, {1, 1, 12})));   // behind the eye: still culled
    // The ball spans z from 11.3 to 11.7, wholly behind the eye, so the ball test must use the
    // kept plane as well.
    EXPECT_FALSE(across.mayOverlapBall({0, 0, 11.5}, 0.2));
}

} // namespace
} // namespace graphicsdb
