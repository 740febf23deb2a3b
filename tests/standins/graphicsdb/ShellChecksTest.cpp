// A shell's coordinates are checked four at a time, and a face list of triangles one triangle per
// compare, before anything else looks at them: a fault at any place of any size of input is still
// found and reported as the face-by-face checks report it, and a clean input is taken as it is.
#include "GraphicsDbFixture.h"

#include <limits>
#include <string>
#include <vector>

namespace {

using ShellChecks = GraphicsDbTest;

// Points (i, i % 2, 0): a strip for triangles (i, i + 1, i + 2).
std::vector<float> stripPoints(int count)
{
    std::vector<float> points;
    for (int i = 0; i < count; ++i)
        points.insert(points.end(), {static_cast<float>(i), static_cast<float>(i % 2), 0.0f});
    return points;
}

std::vector<int> stripTriangles(int triangles)
{
    std::vector<int> faces;
    for (int t = 0; t < triangles; ++t)
        faces.insert(faces.end(), {3, t, t + 1, t + 2});
    return faces;
}

// The insertion's key, or -1 with the code and message of the refusal.
struct Outcome {
    HC_KEY key;
    int code;
    std::string message;
};

Outcome insert(const std::vector<float> &points, const std::vector<int> &faces)
{
    GraphicsDb_Clear_Errors();
    HC_Open_Segment("/s");
    const HC_KEY key = HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(),
                                       static_cast<int>(faces.size()), faces.empty() ? nullptr : faces.data());
    HC_Close_Segment();
    GraphicsDb_Error error{};
    const bool failed = GraphicsDb_Last_Error(&error) == 1;
    return {key, failed ? error.code : 0, failed ? error.message : ""};
}

TEST_F(ShellChecks, ANonFiniteCoordinateIsFoundWhereverItIs)
{
    const float kBad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
    // 3, 6, 255, 258, 261 and 300 coordinates: whole and partial groups of four, and blocks of 256.
    for (int count : {1, 2, 85, 86, 87, 100}) {
        const int coordinates = 3 * count;
        for (int at : {0, 1, 2, 3, 4, 252, 255, 256, 257, coordinates - 2, coordinates - 1}) {
            if (at < 0 || at >= coordinates)
                continue;
            for (float bad : kBad) {
                std::vector<float> points = stripPoints(count);
                points[static_cast<std::size_t>(at)] = bad;
                const Outcome outcome = insert(points, {});
                EXPECT_EQ(outcome.key, -1) << count << " points, coordinate " << at;
                EXPECT_EQ(outcome.code, GRAPHICSDB_E_BAD_GEOMETRY);
                EXPECT_EQ(outcome.message, "a coordinate is NaN or infinite");
            }
        }
    }
}

TEST_F(ShellChecks, ExtremeFiniteCoordinatesAreTaken)
{
    const std::vector<float> points = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min(), -0.0f,
                                       std::numeric_limits<float>::min(), 0.0f};
    const Outcome outcome = insert(points, stripTriangles(0));
    EXPECT_LT(outcome.key, -1);
    EXPECT_EQ(outcome.code, 0);
}

// The coordinates are added up first: a finite sum clears them all, and any other sum is settled value
// by value. Finite values too large to add up are therefore taken, in every lane and every size of
// input, and a fault among them, or a pair of faults whose sum would cancel, is still refused.
TEST_F(ShellChecks, FiniteCoordinatesTooLargeToAddUpAreTakenAndFaultsAmongThemAreNot)
{
    const float most = std::numeric_limits<float>::max();
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char *what;
        float fill;          // every coordinate
        float first;         // placed at `at`, then
        float second;        // placed at the last coordinate when not 0
        bool taken;
    } cases[] = {
        {"all greatest", most, most, 0.0f, true},
        {"all least", -most, -most, 0.0f, true},
        {"greatest and least", most, -most, 0.0f, true},
        {"a NaN among the greatest", most, nan, 0.0f, false},
        {"an infinity among the least", -most, infinity, 0.0f, false},
        {"two infinities that cancel", 1.0f, infinity, -infinity, false},
        {"a NaN among small values", 1.0f, nan, 0.0f, false},
    };
    for (int count : {1, 2, 5, 6, 16, 17, 52, 86, 100}) {
        const int coordinates = 3 * count;
        for (int at : {0, 1, 3, 15, 16, coordinates - 2}) {
            if (at < 0 || at >= coordinates - 1)
                continue;
            for (const auto &c : cases) {
                std::vector<float> points(static_cast<std::size_t>(coordinates), c.fill);
                points[static_cast<std::size_t>(at)] = c.first;
                if (c.second != 0.0f)
                    points.back() = c.second;
                const Outcome outcome = insert(points, {});
                const std::string where = std::string(c.what) + ", " + std::to_string(count) + " points, at " +
                                          std::to_string(at);
                if (c.taken) {
                    EXPECT_LT(outcome.key, -1) << where;
                    EXPECT_EQ(outcome.code, 0) << where;
                    continue;
                }
                EXPECT_EQ(outcome.key, -1) << where;
                EXPECT_EQ(outcome.code, GRAPHICSDB_E_BAD_GEOMETRY) << where;
                EXPECT_EQ(outcome.message, "a coordinate is NaN or infinite") << where;
            }
        }
    }
}

struct FaceFault {
    const char *what;
    int lane;        // 0 the count, 1 to 3 an index
    int value;       // relative to the point count when relative
    bool relative;
    const char *message;   // null: no fault
};

const FaceFault kFaceFaults[] = {
    {"last point", 3, -1, true, nullptr},
    {"first point", 1, 0, false, nullptr},
    {"point past the end", 1, 0, true, "a face names a point outside the shell at entry "},
    {"point far past the end", 2, 1 << 30, false, "a face names a point outside the shell at entry "},
    {"negative point", 3, -1, false, "a face names a point outside the shell at entry "},
    {"most negative point", 2, std::numeric_limits<int>::min(), false, "a face names a point outside the shell at entry "},
    {"two-vertex face", 0, 2, false, "a face needs at least 3 vertices; face list entry "},
    {"negative count", 0, -3, false, "a face needs at least 3 vertices; face list entry "},
};

TEST_F(ShellChecks, AFaultInATriangleListIsReportedAtItsEntry)
{
    for (int triangles : {1, 2, 4, 5, 8, 9}) {
        const int points = triangles + 2;
        for (int at : {0, triangles / 2, triangles - 1}) {
            for (const FaceFault &fault : kFaceFaults) {
                std::vector<int> faces = stripTriangles(triangles);
                const int entry = 4 * at + fault.lane;
                faces[static_cast<std::size_t>(entry)] = fault.relative ? points + fault.value : fault.value;
                const Outcome outcome = insert(stripPoints(points), faces);
                const std::string where =
                    std::string(fault.what) + ", " + std::to_string(triangles) + " triangles, at " + std::to_string(at);
                if (!fault.message) {
                    EXPECT_LT(outcome.key, -1) << where;
                    GraphicsDb_Geometry g{};
                    ASSERT_EQ(GraphicsDb_Inspect_Geometry(outcome.key, &g), 1);
                    EXPECT_EQ(std::vector<int>(g.face_list, g.face_list + g.face_list_length), faces) << where;
                    continue;
                }
                EXPECT_EQ(outcome.key, -1) << where;
                EXPECT_EQ(outcome.code, GRAPHICSDB_E_BAD_GEOMETRY) << where;
                EXPECT_EQ(outcome.message, fault.message + std::to_string(entry)) << where;
            }
        }
    }
}

// The packed pass keeps, lane by lane, the least and the greatest entry it saw: around the largest point
// count it takes, and past it, an index just inside or just outside the shell, and a count that would
// read as 3 in 16 bits, are judged in every lane of both faces of a register as the face-by-face checks
// judge them.
TEST_F(ShellChecks, EntriesAtTheEdgesOfTheIndexRangeAreJudgedInEveryLane)
{
    const struct {
        const char *what;
        int lane;
        int value;   // relative to the point count when relative
        bool relative;
        const char *message;   // null: no fault
    } faults[] = {
        {"last point", 1, -1, true, nullptr},
        {"last point", 2, -1, true, nullptr},
        {"last point", 3, -1, true, nullptr},
        {"point past the end", 1, 0, true, "a face names a point outside the shell at entry "},
        {"point past the end", 2, 0, true, "a face names a point outside the shell at entry "},
        {"point past the end", 3, 0, true, "a face names a point outside the shell at entry "},
        {"point 65,536 past the first", 2, 65536, false, "a face names a point outside the shell at entry "},
        {"count of 3 plus 65,536", 0, 3 + 65536, false, "the face list ends inside a face at entry "},
        {"count of 3 minus 65,536", 0, 3 - 65536, false, "a face needs at least 3 vertices; face list entry "},
    };
    constexpr int kTriangles = 13;
    for (int points : {32766, 32767, 32768}) {
        const std::vector<float> coordinates = stripPoints(points);
        for (int at : {0, 3, 4, 7, 8, 12}) {
            for (const auto &fault : faults) {
                std::vector<int> faces = stripTriangles(kTriangles);
                const int entry = 4 * at + fault.lane;
                faces[static_cast<std::size_t>(entry)] = fault.relative ? points + fault.value : fault.value;
                const Outcome outcome = insert(coordinates, faces);
                const std::string where = std::string(fault.what) + " in lane " + std::to_string(fault.lane) + ", " +
                                          std::to_string(points) + " points, at " + std::to_string(at);
                if (!fault.message) {
                    EXPECT_LT(outcome.key, -1) << where;
                    GraphicsDb_Geometry g{};
                    ASSERT_EQ(GraphicsDb_Inspect_Geometry(outcome.key, &g), 1) << where;
                    EXPECT_EQ(std::vector<int>(g.face_list, g.face_list + g.face_list_length), faces) << where;
                    continue;
                }
                EXPECT_EQ(outcome.key, -1) << where;
                EXPECT_EQ(outcome.code, GRAPHICSDB_E_BAD_GEOMETRY) << where;
                EXPECT_EQ(outcome.message, fault.message + std::to_string(entry)) << where;
            }
        }
    }
}

TEST_F(ShellChecks, ALastTriangleWithTooManyVerticesEndsTheListInsideIt)
{
    for (int triangles : {1, 4, 5}) {
        std::vector<int> faces = stripTriangles(triangles);
        const int last = 4 * (triangles - 1);
        faces[static_cast<std::size_t>(last)] = 4;
        const Outcome outcome = insert(stripPoints(triangles + 2), faces);
        EXPECT_EQ(outcome.key, -1);
        EXPECT_EQ(outcome.message, "the face list ends inside a face at entry " + std::to_string(last));
    }
}

} // namespace
