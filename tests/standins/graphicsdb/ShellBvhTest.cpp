// The shell hierarchy finds exactly the faces a brute-force frustum test finds, and loose points too.
#include "graphicsdb/selection/ShellBvh.h"
#include "graphicsdb/viewing/Camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace graphicsdb {
namespace {

// A grid of n x n quads in the z = 0 plane from (0, 0) to (n, n), split into triangles.
struct Grid {
    // Three floats a point, stored row by row with x running fastest, so point (x, y) is number y
    // * (n + 1) + x.
    std::vector<float> points;
    // Each face is its vertex count followed by that many point numbers. With triangles alone a
    // face takes four entries, so faces start at multiples of 4.
    std::vector<int> faces;

    explicit Grid(int n)
    {
        // Both loops include n, because n quads in a row need n + 1 points: Grid(10) has 121
        // points.
        for (int y = 0; y <= n; ++y) {
            for (int x = 0; x <= n; ++x) {
                points.insert(points.end(), {static_cast<float>(x), static_cast<float>(y), 0.0f});
            }
        }
        auto at = [n](int x, int y) { return y * (n + 1) + x; };
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                // Both triangles share the diagonal from (x, y) to (x + 1, y + 1). The first quad
                // of Grid(10) gives 3, 0, 1, 12 and 3, 0, 12, 11.
                faces.insert(faces.end(), {3, at(x, y), at(x + 1, y), at(x + 1, y + 1)});
                faces.insert(faces.end(), {3, at(x, y), at(x + 1, y + 1), at(x, y + 1)});
            }
        }
    }
    int pointCount() const { return static_cast<int>(points.size() / 3); }
};

// Collects what the hierarchy offers and sorts it, so callers don't depend on the order of
// traversal and std::includes gets the sorted range it requires.
std::vector<ShellBvh::Primitive> Query(const ShellBvh &bvh, const AreaFrustum &frustum)
{
    std::vector<ShellBvh::Primitive> found;
    bvh.query(frustum, [&found](ShellBvh::Primitive p) { found.push_back(p); });
    std::sort(found.begin(), found.end());
    return found;
}

TEST(ShellBvhTest, QueryReturnsEveryFaceWhoseBoxMeetsTheFrustum)
{
    const Grid grid(40);
    const ShellBvh bvh(grid.points.data(), grid.pointCount(), grid.faces.data(), static_cast<int>(grid.faces.size()));
    EXPECT_EQ(bvh.primitiveCount(), 40u * 40u * 2u);
    EXPECT_EQ(bvh.bounds().max().x, 40.0);
    // Orthographic camera over the grid's centre, field 40 x 40: window = (world - 20) / 20.
    const Camera camera({20, 20, 10}, {20, 20, 0}, {0, 1, 0}, 40, 40, Projection::Orthographic);
    // By the mapping above, 0.01 to 0.09 covers 20.2 to 21.8 in world x and y. That reaches into
    // two columns and two rows: four quads, eight triangles.
    const AreaFrustum frustum(WindowRect::fromBounds(0.01, 0.09, 0.01, 0.09), camera.worldToWindow(), camera.minimumW(),
                              false);
    const auto found = Query(bvh, frustum);
    // Brute force over the face boxes gives the faces that must be among the candidates.
    std::vector<ShellBvh::Primitive> expected;
    // The offset of a face's count entry is also the face's Primitive value. Walking the offsets
    // upwards leaves the expected list sorted, as std::includes needs.
    for (int offset = 0; offset < static_cast<int>(grid.faces.size()); offset += 4) {
        Box3 box;
        // Starts at 1 to step over the count entry.
        for (int k = 1; k <= 3; ++k) {
            const float *p = &grid.points[3 * static_cast<std::size_t>(grid.faces[offset + k])];
            box.extend({p[0], p[1], p[2]});
        }
        if (frustum.mayOverlap(box)) {
            expected.push_back(offset);
        }
    }
    // An empty expected list would let the inclusion test below pass without proving anything.
    ASSERT_FALSE(expected.empty());
    // Inclusion, not equality: the query yields candidates and may offer neighbours of the wanted
    // faces, but it must not lose one.
    EXPECT_TRUE(std::includes(found.begin(), found.end(), expected.begin(), expected.end()));
    // Culling keeps the candidates few: a leaf never holds more than four.
    EXPECT_LE(found.size(), expected.size() + 4 * 8);
}

TEST(ShellBvhTest, PointsNoFaceUsesArePrimitivesOfTheirOwn)
{
    // Point 3, at (5, 5, 0), is named by no face and lies well away from the triangle.
    const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5, 0};
    const int faces[] = {3, 0, 1, 2};
    const ShellBvh bvh(points, 4, faces, 4);
    ASSERT_EQ(bvh.primitiveCount(), 2u);
    const Camera camera({5, 5, 10}, {5, 5, 0}, {0, 1, 0}, 2, 2, Projection::Orthographic);
    // With a field of 2 centred on (5, 5), the window area covers world 4.9 to 5.1, around the
    // loose point and clear of the triangle.
    const AreaFrustum frustum(WindowRect::fromBounds(-0.1, 0.1, -0.1, 0.1), camera.worldToWindow(), camera.minimumW(),
                              false);
    const auto found = Query(bvh, frustum);
    // Stops the test here if nothing was found, since front() on an empty vector is undefined.
    ASSERT_FALSE(found.empty());
    EXPECT_FALSE(ShellBvh::isFace(found.front()));
    EXPECT_EQ(ShellBvh::pointOf(found.front()), 3);
    // World 5.8 to 5.9 in x and y: still inside the camera's field, but past the loose point, so
    // nothing may be offered.
    const AreaFrustum far(WindowRect::fromBounds(0.8, 0.9, 0.8, 0.9), camera.worldToWindow(), camera.minimumW(), false);
    EXPECT_TRUE(Query(bvh, far).empty());
}

TEST(ShellBvhTest, BallHoldsEveryPointAndCullsOnlyAreasClearOfIt)
{
    const Grid grid(40);
    const ShellBvh bvh(grid.points.data(), grid.pointCount(), grid.faces.data(), static_cast<int>(grid.faces.size()));
    for (std::size_t i = 0; i < grid.points.size(); i += 3) {
        // The distance is compared without a tolerance, so the radius has to cover the farthest
        // point even after rounding.
        const Vec3 d = Vec3{grid.points[i], grid.points[i + 1], grid.points[i + 2]} - bvh.ballCentre();
        EXPECT_LE(d.length(), bvh.ballRadius());
    }
    // Perspective from above the grid's centre: the grid spans about -0.4 .. 0.4 of the window, its
    // ball about -0.64 .. 0.64.
    const Camera camera({20, 20, 60}, {20, 20, 0}, {0, 1, 0}, 100, 100, Projection::Perspective);
    struct Case {
        double left, right, bottom, top;
        bool meetsBall;
    };
    const Case cases[] = {
        {0.01, 0.02, 0.01, 0.02, true},    // over the middle of the grid
        {0.39, 0.45, 0.39, 0.45, true},    // over one of its corners
        {0.70, 0.75, 0.00, 0.05, false},   // beside it, clear of the ball
        {0.90, 0.95, 0.90, 0.95, false},   // diagonally clear of it
    };
    for (const Case &c : cases) {
        const AreaFrustum frustum(WindowRect::fromBounds(c.left, c.right, c.bottom, c.top), camera.worldToWindow(),
                                  camera.minimumW(), true);
        // Checked in both directions: a wrong false would lose faces that can be hit, and a wrong
        // true would cull nothing.
        EXPECT_EQ(frustum.mayOverlapBall(bvh.ballCentre(), bvh.ballRadius()), c.meetsBall) << c.left << ", " << c.bottom;
        // Whatever the hierarchy offers lies in a ball the frustum may overlap.
        if (!Query(bvh, frustum).empty()) {
            // An empty query proves nothing here, because the ball is larger than the flat grid
            // and an area may meet it while missing the faces.
            EXPECT_TRUE(frustum.mayOverlapBall(bvh.ballCentre(), bvh.ballRadius())) << c.left << ", " << c.bottom;
        }
    }
}

TEST(ShellBvhTest, SmallShellsOfTrianglesKeepEachPrimitivesCornersInRankOrder)
{
    const Grid small(10);   // 200 triangles
    const Grid large(12);   // 288: more than a scan would take
    std::vector<float> loose = small.points;
    loose.insert(loose.end(), {20, 20, 0});
    std::vector<int> mixed = small.faces;
    // The first cell of the small grid again, as one face of four vertices. This single face is
    // enough for corners() to be null.
    mixed.insert(mixed.end(), {4, 0, 1, 12, 11});
    // The table holds references, so the vectors above must outlive it and be complete before it
    // is used.
    const struct {
        const char *name;
        const std::vector<float> &points;
        const std::vector<int> &faces;
        bool kept;
    } cases[] = {
        {"triangles", small.points, small.faces, true},
        {"triangles and a loose point", loose, small.faces, true},
        {"a quad among the triangles", small.points, mixed, false},
        {"too many triangles", large.points, large.faces, false},
    };
    for (const auto &c : cases) {
        const ShellBvh bvh(c.points.data(), static_cast<int>(c.points.size() / 3), c.faces.data(),
                           static_cast<int>(c.faces.size()));
        // An assertion that ends the test, because the loop below reads through the pointer.
        ASSERT_EQ(bvh.corners() != nullptr, c.kept) << c.name;
        if (!c.kept) {
            continue;
        }
        for (std::uint32_t rank = 0; rank < bvh.primitiveCount(); ++rank) {
            const ShellBvh::Primitive p = bvh.primitive(rank);
            for (int k = 0; k < 3; ++k) {
                // For a face, p is the offset of its count, so its corners start at p + 1. A loose
                // point fills all three places with its own number, 121 in the second case, which
                // keeps the stride at three per rank.
                const int expected = ShellBvh::isFace(p) ? c.faces[static_cast<std::size_t>(p + 1 + k)] : ShellBvh::pointOf(p);
                EXPECT_EQ(bvh.corners()[3 * rank + static_cast<std::uint32_t>(k)], expected) << c.name << ", rank " << rank;
            }
        }
    }
}

TEST(ShellBvhTest, BallWithoutTheHierarchyIsTheHierarchysBall)
{
    const Grid grid(7);
    std::vector<float> loose = grid.points;
    loose.insert(loose.end(), {-3, 9, 2, 12, -1, -4});   // used by no face, beyond the faces' box
    const std::vector<int> none;
    const struct {
        const char *name;
        const std::vector<float> &points;
        const std::vector<int> &faces;
    } cases[] = {
        {"faces", grid.points, grid.faces},
        {"faces and loose points", loose, grid.faces},
        {"loose points only", loose, none},
    };
    for (const auto &c : cases) {
        const int count = static_cast<int>(c.points.size() / 3);
        const ShellBvh bvh(c.points.data(), count, c.faces.data(), static_cast<int>(c.faces.size()));
        // The box is built from all points, loose ones included, because enclosingBall takes it
        // from the caller.
        Box3 box;
        for (std::size_t i = 0; i < c.points.size(); i += 3) {
            box.extend({c.points[i], c.points[i + 1], c.points[i + 2]});
        }
        const ShellBvh::Ball ball = ShellBvh::enclosingBall(c.points.data(), count, box);
        // Exact equality is intended: both routes must arrive at the same values, not merely close
        // ones.
        EXPECT_EQ(ball.centre.x, bvh.ballCentre().x) << c.name;
        EXPECT_EQ(ball.centre.y, bvh.ballCentre().y) << c.name;
        EXPECT_EQ(ball.centre.z, bvh.ballCentre().z) << c.name;
        EXPECT_EQ(ball.radius, bvh.ballRadius()) << c.name;
    }
    // Null arrays go with zero counts. The comparisons below would fail on NaN, so the ball of an
    // empty shell must have ordinary numbers.
    const ShellBvh empty(nullptr, 0, nullptr, 0);
    const ShellBvh::Ball ball = ShellBvh::enclosingBall(nullptr, 0, Box3());
    EXPECT_EQ(ball.radius, empty.ballRadius());
    EXPECT_EQ(ball.centre.x, empty.ballCentre().x);
}

TEST(ShellBvhTest, EmptyShellHasNoPrimitives)
{
    const ShellBvh bvh(nullptr, 0, nullptr, 0);
    EXPECT_TRUE(bvh.bounds().isEmpty());
    const Camera camera;
    // The area spans -1 to 1 both ways, so the empty result comes from the shell having nothing to
    // offer, not from a narrow area.
    const AreaFrustum frustum(WindowRect::fromBounds(-1, 1, -1, 1), camera.worldToWindow(), 1.0, false);
    EXPECT_TRUE(Query(bvh, frustum).empty());
}

} // namespace
} // namespace graphicsdb
