// Shells made of triangles are stored as bare indices, in 16 or 32 bits: their face lists read back
// exactly as inserted, whatever the width, after merges with other shells, and selection finds their
// faces in place.
#include "GraphicsDbFixture.h"

#include <climits>
#include <string>
#include <vector>

namespace {

using TriangleStorage = GraphicsDbTest;

// A strip of triangles along x: point pairs (i, 0) and (i, 1), two triangles per unit.
struct Strip {
    std::vector<float> points;
    std::vector<int> faces;
};

Strip strip(int columns)
{
    Strip s;
    for (int i = 0; i <= columns; ++i) {
        s.points.insert(s.points.end(), {static_cast<float>(i), 0.0f, 0.0f, static_cast<float>(i), 1.0f, 0.0f});
    }
    for (int i = 0; i < columns; ++i) {
        const int a = 2 * i;
        s.faces.insert(s.faces.end(), {3, a, a + 2, a + 1, 3, a + 1, a + 2, a + 3});
    }
    return s;
}

HC_KEY insert(const Strip &s)
{
    return HC_Insert_Shell(static_cast<int>(s.points.size() / 3), s.points.data(), static_cast<int>(s.faces.size()),
                           s.faces.data());
}

std::vector<int> faceList(HC_KEY shell)
{
    GraphicsDb_Geometry g{};
    EXPECT_EQ(GraphicsDb_Inspect_Geometry(shell, &g), 1);
    return std::vector<int>(g.face_list, g.face_list + g.face_list_length);
}

struct WidthCase {
    const char *name;
    int columns;
};

class TriangleWidths : public TriangleStorage, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(TriangleWidths, FaceListReadsBackAsInserted)
{
    const Strip s = strip(GetParam().columns);
    HC_Open_Segment("/s");
    const HC_KEY key = insert(s);
    HC_Close_Segment();
    EXPECT_EQ(faceList(key), s.faces);
    EXPECT_EQ(object(key).face_count, static_cast<int>(s.faces.size() / 4));
}

// 32,768 columns make 65,538 points: the last indices no longer fit 16 bits.
INSTANTIATE_TEST_SUITE_P(Widths, TriangleWidths,
                         ::testing::Values(WidthCase{"Narrow", 8}, WidthCase{"AtTheLimit", 32767},
                                           WidthCase{"Wide", 32768}),
                         [](const auto &info) { return std::string(info.param.name); });

// Triangles whose indices vary in every corner, so that a corner written in the wrong place or left
// unwritten shows: the packed pass takes faces four at a time from the last one down and leaves the
// first one to four to the face-by-face pass, so every count around those steps is read back.
TEST_F(TriangleStorage, EveryTriangleCountReadsBackAsInserted)
{
    for (int pointCount : {3, 52, 32767}) {
        std::vector<float> points(3 * static_cast<std::size_t>(pointCount), 0.5f);
        for (int triangles : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 20, 21, 24, 25, 100, 101}) {
            std::vector<int> faces;
            for (int t = 0; t < triangles; ++t)
                faces.insert(faces.end(), {3, (7 * t) % pointCount, (7 * t + 1 + t / 3) % pointCount,
                                           pointCount - 1 - t % pointCount});
            HC_Open_Segment("/s");
            const HC_KEY key = HC_Insert_Shell(pointCount, points.data(), static_cast<int>(faces.size()), faces.data());
            HC_Close_Segment();
            SCOPED_TRACE("points " + std::to_string(pointCount) + ", triangles " + std::to_string(triangles));
            ASSERT_NE(key, -1);
            EXPECT_EQ(faceList(key), faces);
            EXPECT_EQ(object(key).face_count, triangles);
        }
    }
}

TEST_F(TriangleStorage, MergedShellsKeepEveryFaceWhateverTheirKinds)
{
    const float quad[] = {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const int quadFaces[] = {4, 0, 1, 2, 3};
    const Strip big = strip(32767);   // 65,536 points: the merge must widen
    const Strip small = strip(1);
    const HC_KEY node = HC_Open_Segment("/node");
    const HC_KEY first = insert(small);
    insert(big);
    HC_Insert_Shell(4, quad, 5, quadFaces);
    insert(small);
    HC_Close_Segment();
    HC_Optimize_Segment_Tree_By_Key(node, "merge shells = on");
    ASSERT_EQ(GraphicsDb_Error_Count(), 0);

    std::vector<int> expected = small.faces;
    int shift = static_cast<int>(small.points.size() / 3);
    auto appendShifted = [&](const std::vector<int> &faces) {
        for (std::size_t i = 0; i < faces.size(); i += static_cast<std::size_t>(faces[i]) + 1) {
            expected.push_back(faces[i]);
            for (int k = 1; k <= faces[i]; ++k) {
                expected.push_back(faces[i + static_cast<std::size_t>(k)] + shift);
            }
        }
    };
    appendShifted(big.faces);
    shift += static_cast<int>(big.points.size() / 3);
    appendShifted(std::vector<int>(quadFaces, quadFaces + 5));
    shift += 4;
    appendShifted(small.faces);
    EXPECT_EQ(faceList(first), expected);
    EXPECT_EQ(object(first).point_count, shift + 4);
}

// Narrow triangles lie in their shell's own block until a merge needs more room, drops them for a face
// list or takes them into another shell: every way must read back the faces as a shell holding its
// indices apart would.
struct BlockCase {
    const char *name;
    std::vector<int> shells;   // in insertion order: columns of a strip, 0 for a point set, -1 for a quad
};

class TrianglesInTheShellsBlock : public TriangleStorage, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(TrianglesInTheShellsBlock, ReadBackThroughMerges)
{
    const float quad[] = {0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const std::vector<int> quadFaces = {4, 0, 1, 2, 3};
    const float lone[] = {5, 5, 5, 6, 6, 6};
    const HC_KEY node = HC_Open_Segment("/node");
    HC_KEY first = -1;
    std::vector<int> expected;
    int shift = 0;
    for (int columns : GetParam().shells) {
        HC_KEY key = -1;
        std::vector<int> faces;
        int points = 0;
        if (columns > 0) {
            const Strip s = strip(columns);
            key = insert(s);
            faces = s.faces;
            points = static_cast<int>(s.points.size() / 3);
        } else if (columns == 0) {
            key = HC_Insert_Shell(2, lone, 0, nullptr);
            points = 2;
        } else {
            key = HC_Insert_Shell(4, quad, static_cast<int>(quadFaces.size()), quadFaces.data());
            faces = quadFaces;
            points = 4;
        }
        ASSERT_NE(key, -1);
        if (first == -1)
            first = key;
        for (std::size_t i = 0; i < faces.size(); i += static_cast<std::size_t>(faces[i]) + 1) {
            expected.push_back(faces[i]);
            for (int k = 1; k <= faces[i]; ++k)
                expected.push_back(faces[i + static_cast<std::size_t>(k)] + shift);
        }
        shift += points;
    }
    HC_Close_Segment();
    HC_Optimize_Segment_Tree_By_Key(node, "merge shells = on");
    ASSERT_EQ(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(faceList(first), expected);
    EXPECT_EQ(object(first).point_count, shift);
    HC_Delete_By_Key(first);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
}

const BlockCase kBlockCases[] = {
    {"alone", {25}},
    {"followed by triangles", {25, 3}},
    {"followed by a quad", {25, -1}},
    {"after a quad", {-1, 25}},
    {"taken by a point set", {0, 25, 2}},
    {"one triangle each", {1, 1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TrianglesInTheShellsBlock, ::testing::ValuesIn(kBlockCases),
                         [](const ::testing::TestParamInfo<BlockCase> &info) { return TestNameOf(info.param.name); });

TEST_F(TriangleStorage, MergedTrianglesPastSixteenBitsReadBackWidened)
{
    const Strip a = strip(20000);   // 40,002 points each: together past 65,536
    const HC_KEY node = HC_Open_Segment("/node");
    const HC_KEY first = insert(a);
    insert(a);
    HC_Close_Segment();
    HC_Optimize_Segment_Tree_By_Key(node, "merge shells = on");
    std::vector<int> expected = a.faces;
    for (std::size_t i = 0; i < a.faces.size(); ++i) {
        expected.push_back(i % 4 == 0 ? 3 : a.faces[i] + 40002);
    }
    EXPECT_EQ(faceList(first), expected);
}

// A face list of triangles is checked and taken in one pass, several faces at a time; anything it refuses
// goes through the face-by-face checks. For faults of every kind at the first, a middle and the last face
// and in every entry of the face, the insertion fails with the message of the first fault, as the
// face-by-face checks (written out again below) find it, and a list without fault is taken as bare indices.
class TriangleChecks : public TriangleStorage {
protected:
    // The first fault of a face list as the face-by-face checks report it, or "" for none.
    static std::string firstFault(const std::vector<int> &faces, int pointCount)
    {
        const long long length = static_cast<long long>(faces.size());
        for (long long i = 0; i < length;) {
            const int count = faces[static_cast<std::size_t>(i)];
            if (count < 3)
                return "a face needs at least 3 vertices; face list entry " + std::to_string(i);
            if (count > length - i - 1)
                return "the face list ends inside a face at entry " + std::to_string(i);
            for (long long j = i + 1; j <= i + count; ++j) {
                const int index = faces[static_cast<std::size_t>(j)];
                if (index < 0 || index >= pointCount)
                    return "a face names a point outside the shell at entry " + std::to_string(j);
            }
            i += count + 1;
        }
        return "";
    }

    static bool onlyTriangles(const std::vector<int> &faces)
    {
        for (std::size_t i = 0; i < faces.size(); i += static_cast<std::size_t>(faces[i]) + 1)
            if (faces[i] != 3)
                return false;
        return true;
    }

    static long long shellBytes()
    {
        GraphicsDb_Stats stats{};
        GraphicsDb_Statistics(&stats);
        return stats.bytes_shell_stored;
    }

    // Inserts the list and checks the outcome against firstFault; the bytes a shell of these points
    // holds without faces tell the bytes of its faces.
    static void expectChecked(const std::vector<float> &points, const std::vector<int> &faces, const std::string &what)
    {
        const int pointCount = static_cast<int>(points.size() / 3);
        const std::string fault = firstFault(faces, pointCount);
        const long long before = shellBytes();
        const HC_KEY key = HC_Insert_Shell(pointCount, points.data(), static_cast<int>(faces.size()), faces.data());
        if (!fault.empty()) {
            EXPECT_EQ(key, -1) << what;
            EXPECT_EQ(lastMessage(), fault) << what;
            return;
        }
        ASSERT_NE(key, -1) << what << ": " << lastMessage();
        const long long withFaces = shellBytes() - before;
        const long long start = shellBytes();
        HC_Insert_Shell(pointCount, points.data(), 0, faces.data());
        const long long withoutFaces = shellBytes() - start;
        EXPECT_EQ(faceList(key), faces) << what;
        // One more block: the indices, in 16 or 32 bits, when all faces are triangles, else the face list.
        const long long block = 16;
        const auto entries = static_cast<long long>(faces.size());
        const long long faceBytes = onlyTriangles(faces) ? entries / 4 * (pointCount > 65536 ? 12 : 6) : 4 * entries;
        EXPECT_EQ(withFaces - withoutFaces, block + faceBytes) << what;
    }

    // triangles faces whose indices walk the points, ending on the last point.
    static std::vector<int> triangleList(int triangles, int pointCount)
    {
        std::vector<int> faces;
        for (int t = 0; t < triangles; ++t)
            for (int k = 0; k < 4; ++k)
                faces.push_back(k == 0 ? 3 : (pointCount - 1 - (3 * t + k - 1) % pointCount));
        return faces;
    }

    static void checkFaults(int pointCount, const std::vector<int> &triangleCounts)
    {
        GraphicsDb_Reset();
        HC_Open_Segment("/s");
        const std::vector<float> points(3 * static_cast<std::size_t>(pointCount), 0.0f);
        const int values[] = {-1, 0, 2, 3, 4, pointCount - 1, pointCount, 32766, 32767, 32768, 65535, 65536,
                              INT_MIN, INT_MAX};
        for (int triangles : triangleCounts) {
            const std::vector<int> valid = triangleList(triangles, pointCount);
            expectChecked(points, valid, std::to_string(triangles) + " triangles");
            for (int face : {0, triangles / 2, triangles - 1})
                for (int entry = 0; entry < 4; ++entry)
                    for (int value : values) {
                        std::vector<int> faces = valid;
                        faces[static_cast<std::size_t>(4 * face + entry)] = value;
                        expectChecked(points, faces,
                                      std::to_string(pointCount) + " points, " + std::to_string(triangles) +
                                          " triangles, face " + std::to_string(face) + " entry " +
                                          std::to_string(entry) + " = " + std::to_string(value));
                    }
        }
        HC_Close_Segment();
    }
};

TEST_F(TriangleChecks, SmallMeshesFindTheFirstFaultAnywhere)
{
    for (int pointCount : {1, 3, 52})
        checkFaults(pointCount, {1, 2, 3, 4, 5, 6, 8, 9, 100});
}

TEST_F(TriangleChecks, MeshesAroundTheSixteenBitLimitsFindTheFirstFault)
{
    for (int pointCount : {32766, 32767, 32768, 65535, 65536, 65537})
        checkFaults(pointCount, {1, 5, 9});
}

} // namespace
