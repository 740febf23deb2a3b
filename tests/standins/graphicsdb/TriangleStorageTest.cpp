// Shells made of triangles are stored as bare indices, in 16 or 32 bits: their face lists read back
// exactly as inserted, whatever the width, after merges with other shells, and selection finds their
// faces in place.
#include "GraphicsDbFixture.h"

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

} // namespace
