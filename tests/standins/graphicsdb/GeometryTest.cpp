// Geometry storage: atomic, validated inserts; open geometry and vertices; normals; vertex colours; text.
#include "GraphicsDbFixture.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Geometry = GraphicsDbTest;

// Four corners of the unit square at z = 0, in counterclockwise order, as twelve packed floats.
// Vertex indices 0 to 3 are valid for it.
const float kSquare[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};

// One insert attempt and its expected outcome. The point count is given separately from the
// coordinates, so a row can claim a count that does not suit its pointer. The coordinates are
// borrowed and must outlive the cases.
struct ShellCase {
    const char *name;
    int points;
    const float *coordinates;
    std::vector<int> faces;
    bool nullFaces;
    bool accepted;
};

class ShellInserts : public GraphicsDbTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellInserts, AreAcceptedOrRefusedWhole)
{
    const ShellCase &c = GetParam();
    const HC_KEY owner = HC_Open_Segment("/s");
    // The length passed is that of the vector even when the pointer is replaced by null, which
    // makes a null list with a nonzero length possible.
    const HC_KEY key = HC_Insert_Shell(c.points, c.coordinates, static_cast<int>(c.faces.size()),
                                       c.nullFaces ? nullptr : c.faces.data());
    HC_Close_Segment();
    if (c.accepted) {
        ASSERT_LT(key, -1);
        GraphicsDb_Geometry g{};
        ASSERT_EQ(GraphicsDb_Inspect_Geometry(key, &g), 1);
        EXPECT_EQ(g.point_count, c.points);
        // Comparing the complete list checks the grouping into faces as well as the indices, which
        // matters for rows that mix triangles and quads.
        EXPECT_EQ(std::vector<int>(g.face_list, g.face_list + g.face_list_length), c.faces);
        EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    } else {
        EXPECT_EQ(key, -1);
        EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_GEOMETRY);
        // A refused shell must not leave an empty or partial item in its segment.
        EXPECT_EQ(object(owner).item_count, 0);
    }
}

const float kNan[] = {0, 0, std::numeric_limits<float>::quiet_NaN()};
const float kInfinite[] = {0, std::numeric_limits<float>::infinity(), 0};
// 100 points whose very last coordinate is NaN: coordinates are checked in blocks of 256.
const std::vector<float> kLateNan = [] {
    // 100 points make 300 floats, so the NaN sits at index 299, in the second block, which covers
    // 256 to 299. A check that stopped after the first block would accept it.
    std::vector<float> coordinates(300, 0.5f);
    coordinates.back() = std::numeric_limits<float>::quiet_NaN();
    return coordinates;
}();

// A face list repeats a vertex count followed by that many indices. In {3, 0, 1, 2, 4, 0, 1} the
// first face uses four entries, then the second asks for four indices with two left, so the whole
// shell is refused. The count 2147483647 would overflow a 32-bit int if added to a position. No
// faces at all is legal, and so are null coordinates when there are no points. This table must
// stay below kLateNan, whose data pointer it reads during initialisation.
const ShellCase kShellCases[] = {
    {"Quad", 4, kSquare, {4, 0, 1, 2, 3}, false, true},
    {"TwoTriangles", 4, kSquare, {3, 0, 1, 2, 3, 0, 2, 3}, false, true},
    {"PointSetWithNullFaceList", 4, kSquare, {}, true, true},
    {"EmptyShell", 0, nullptr, {}, true, true},
    {"IndexPastTheEnd", 4, kSquare, {3, 0, 1, 4}, false, false},
    {"NegativeIndex", 4, kSquare, {3, 0, -1, 2}, false, false},
    {"TwoVertexFace", 4, kSquare, {2, 0, 1}, false, false},
    {"NegativeFaceCount", 4, kSquare, {-3, 0, 1, 2}, false, false},
    {"TruncatedFace", 4, kSquare, {3, 0, 1, 2, 4, 0, 1}, false, false},
    {"HugeFaceCount", 4, kSquare, {2147483647, 0}, false, false},
    {"NullFacesWithLength", 4, kSquare, {3, 0, 1, 2}, true, false},
    {"NullPoints", 4, nullptr, {}, true, false},
    {"NegativePointCount", -1, kSquare, {}, true, false},
    {"NaNCoordinate", 1, kNan, {}, true, false},
    {"InfiniteCoordinate", 1, kInfinite, {}, true, false},
    {"NaNPastTheFirstBlock", 100, kLateNan.data(), {}, true, false},
    {"TriangleThenQuad", 4, kSquare, {3, 0, 1, 2, 4, 0, 1, 2, 3}, false, true},
    {"QuadThenTriangle", 4, kSquare, {4, 0, 1, 2, 3, 3, 0, 2, 3}, false, true},
    {"BadIndexInTheLastTriangle", 4, kSquare, {3, 0, 1, 2, 3, 0, 2, 3, 3, 1, 2, 4}, false, false},
    {"TriangleThenTruncatedTriangle", 4, kSquare, {3, 0, 1, 2, 3, 0, 1}, false, false},
    {"TrianglesWithoutPoints", 0, nullptr, {3, 0, 0, 0}, false, false},
};

// The case name becomes part of the test name, so each must be unique and hold only characters
// that GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(FaceLists, ShellInserts, ::testing::ValuesIn(kShellCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Geometry, ShellMemoryStaysCloseToItsRawBytes)
{
    // A 40 x 40 quad grid split into triangles: 3200 triangles on 1681 points.
    std::vector<float> points;
    std::vector<int> faces;
    for (int y = 0; y <= 40; ++y)
        for (int x = 0; x <= 40; ++x)
            points.insert(points.end(), {static_cast<float>(x), static_cast<float>(y), 0.0f});
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Each row has 41 points, so a + 1 is the next point in the row, a + 41 the one above
            // and a + 42 the diagonal. For x = 2, y = 1, a is 43 and the triangles are 43, 44, 85
            // and 43, 85, 84.
            const int a = y * 41 + x;
            faces.insert(faces.end(), {3, a, a + 1, a + 42, 3, a, a + 42, a + 41});
        }
    HC_Open_Segment("/s");
    ASSERT_LT(HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(), static_cast<int>(faces.size()),
                              faces.data()),
              -1);
    HC_Close_Segment();
    GraphicsDb_Stats stats{};
    GraphicsDb_Statistics(&stats);
    EXPECT_EQ(stats.shell_triangles, 3200);
    // Raw size is three 4-byte floats per point plus 4 bytes per face list entry. The 1600 cells
    // add eight entries each, giving 12800, so the total is 20172 + 51200 = 71372 bytes.
    EXPECT_EQ(stats.bytes_shell_raw, 12LL * 1681 + 4LL * 12800);
    // The storage may add at most half of the raw size, here 107058 bytes in total, for anything
    // kept beside the raw arrays.
    EXPECT_LE(static_cast<double>(stats.bytes_shell_stored), 1.5 * static_cast<double>(stats.bytes_shell_raw));
}

TEST_F(Geometry, NegativeFaceListLengthIsRefused)
{
    HC_Open_Segment("/s");
    EXPECT_EQ(HC_Insert_Shell(4, kSquare, -4, nullptr), -1);   // a strip of fewer than two indices
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_GEOMETRY);
    HC_Close_Segment();
}

TEST_F(Geometry, LinesPolygonsMarkers)
{
    HC_Open_Segment("/s");
    const HC_KEY one = HC_Insert_Polyline(1, kSquare);   // a one-point line is legal
    EXPECT_LT(one, -1);
    EXPECT_EQ(HC_Insert_Polyline(0, kSquare), -1);
    EXPECT_EQ(HC_Insert_Polygon(4, nullptr), -1);
    const HC_KEY polygon = HC_Insert_Polygon(4, kSquare);
    // The z value is the double just above 0.3. It would be lost in a float, so the exact
    // comparison below proves that marker positions keep double precision.
    const HC_KEY marker = HC_Insert_Marker(0.1, 0.2, 0.30000000000000004);
    // Markers refuse values that are not finite numbers, as shells do.
    EXPECT_EQ(HC_Insert_Marker(std::nan(""), 0, 0), -1);
    HC_Close_Segment();
    GraphicsDb_Geometry g{};
    ASSERT_EQ(GraphicsDb_Inspect_Geometry(polygon, &g), 1);
    EXPECT_EQ(g.point_count, 4);
    ASSERT_EQ(GraphicsDb_Inspect_Geometry(marker, &g), 1);
    EXPECT_EQ(g.position[2], 0.30000000000000004);
}

TEST_F(Geometry, NormalsThroughOpenVertex)
{
    HC_Open_Segment("/s");
    const HC_KEY shell = HC_Insert_Shell(4, kSquare, 5, std::vector<int>{4, 0, 1, 2, 3}.data());
    HC_Open_Geometry(shell);
    // Vertex 4 does not exist on a four-point shell, so opening it pushes no frame and its close
    // meets the geometry frame instead. That close must refuse and leave the frame in place, or
    // the later Close_Geometry would have nothing to close.
    for (int v = 0; v < 5; ++v) {   // one more normal than points
        HC_Open_Vertex(v);
        // The product is rounded to float before it is widened, so narrowing it again for storage
        // loses nothing and the test can compare exactly.
        HC_Set_Normal(0, 0, static_cast<double>(0.1f * static_cast<float>(v)));
        HC_Close_Vertex();
    }
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_FRAME);   // the fifth close found the geometry frame
    HC_Close_Geometry();
    EXPECT_EQ(GraphicsDb_Open_Depth(), 1);
    HC_Close_Segment();
    GraphicsDb_Geometry g{};
    ASSERT_EQ(GraphicsDb_Inspect_Geometry(shell, &g), 1);
    ASSERT_NE(g.vertex_normals, nullptr);
    // Normals are packed three floats per vertex, so index 11 is the z of vertex 3.
    EXPECT_EQ(g.vertex_normals[3 * 3 + 2], 0.1f * 3.0f);
    EXPECT_EQ(g.vertex_normal_set[3], 1);
}

TEST_F(Geometry, FaceNormalsSetWhatIsInRange)
{
    HC_Open_Segment("/s");
    const HC_KEY shell = HC_Insert_Shell(4, kSquare, 8, std::vector<int>{3, 0, 1, 2, 3, 0, 2, 3}.data());
    const float normals[] = {0, 0, 1, 0, 0, -1, 1, 0, 0};
    // The shell has two faces but three normals are offered. The first two are stored and the
    // third is reported with a warning, so a partial call is not rolled back.
    HC_MSet_Face_Normals(shell, 0, 3, normals);
    EXPECT_EQ(lastCode(), GRAPHICSDB_W_PARTIAL);
    HC_MSet_Face_Normals(HC_Insert_Marker(0, 0, 0), 0, 1, normals);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_KIND);
    HC_Close_Segment();
    GraphicsDb_Geometry g{};
    GraphicsDb_Inspect_Geometry(shell, &g);
    ASSERT_NE(g.face_normals, nullptr);
    // Index 5 is the z of the second face, the last one in range.
    EXPECT_EQ(g.face_normals[5], -1.0f);
}

TEST_F(Geometry, VertexColoursByLocalKeyAreClampedAndBounded)
{
    HC_Open_Segment("/s");
    const HC_KEY shell = HC_Insert_Shell(4, kSquare, 5, std::vector<int>{4, 0, 1, 2, 3}.data());
    HC_Renumber_Key(shell, 12, "local");
    const float values[7] = {0.5f, 2.0f, -1.0f, 0.25f, 0.25f, 0.25f, 9.0f};   // 7 floats give 2 colours
    // Integer division makes the count 2, so six floats are used and the trailing 9 is not. The
    // first colour (0.5, 2, -1) is stored as (0.5, 1, 0). Key 12 is local, so these calls must
    // come while the segment is open.
    HC_MSet_Vertex_Colors_By_Value(12, "face", 0, "rgb", 7 / 3, values);
    EXPECT_EQ(lastCode(), GRAPHICSDB_W_CLAMPED);
    HC_MSet_Vertex_Colors_By_Value(12, "edges, markers", 3, "RGB", 2, values);
    EXPECT_EQ(lastCode(), GRAPHICSDB_W_CLAMPED);
    const float line[] = {0, 0, 0, 1, 1, 1};
    const HC_KEY polyline = HC_Insert_Polyline(2, line);
    // A known word that does not suit a polyline and an unknown word give different codes.
    HC_MSet_Vertex_Colors_By_Value(polyline, "face", 0, "rgb", 1, values);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_OPTION_VALUE);
    HC_MSet_Vertex_Colors_By_Value(12, "sparkle", 0, "rgb", 1, values);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_UNKNOWN_OPTION);
    HC_Close_Segment();
    GraphicsDb_Geometry g{};
    GraphicsDb_Inspect_Geometry(shell, &g);
    ASSERT_NE(g.vertex_colors[0], nullptr);
    EXPECT_EQ(g.vertex_colors[0][1], 1.0f);
    EXPECT_EQ(g.vertex_colors[0][2], 0.0f);
    // Two colours from offset 0 cover vertices 0 and 1, so the flag of vertex 2 must stay clear.
    EXPECT_EQ(g.vertex_color_set[0][2], 0);
    EXPECT_EQ(g.vertex_color_set[1][3], 1);   // offset 3: the second colour fell outside (W_PARTIAL)
}

TEST_F(Geometry, WideTextIsStoredAsSixteenBitUnits)
{
    HC_Open_Segment("/s");
    const char16_t text[] = u"\u25FAx";
    const HC_KEY key = HC_Insert_Text_With_Encoding(0, 0, 0, "wcs", text);
    EXPECT_EQ(HC_Insert_Text_With_Encoding(0, 0, 0, "ebcdic", text), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_UNKNOWN_OPTION);
    EXPECT_EQ(HC_Insert_Text_With_Encoding(0, 0, 0, "wcs", nullptr), -1);
    // With the "utf8" encoding the same pointer argument is given a narrow string.
    EXPECT_LT(HC_Insert_Text_With_Encoding(0, 0, 0, "utf8", "plain"), -1);
    HC_Close_Segment();
    GraphicsDb_Geometry g{};
    ASSERT_EQ(GraphicsDb_Inspect_Geometry(key, &g), 1);
    EXPECT_STREQ(g.encoding, "wcs");
    EXPECT_EQ(g.unit_size, 2);
    EXPECT_EQ(g.unit_count, 2);
    char16_t units[3];
    // Three units are copied although the count is 2, because the stored text keeps its terminator
    // after the counted units.
    std::memcpy(units, g.units, sizeof units);
    EXPECT_EQ(units[0], u'\u25FA');
    EXPECT_EQ(units[2], 0);
}

TEST_F(Geometry, TooLongTextIsRefused)
{
    HC_Open_Segment("/s");
    std::vector<char16_t> text(65536, u'a');
    // The terminator goes after 65536 units, one more than is accepted. Writing a zero at index
    // 65535 below shortens the text to 65535 units, which passes.
    text.push_back(0);
    EXPECT_EQ(HC_Insert_Text_With_Encoding(0, 0, 0, "utf16", text.data()), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_GEOMETRY);
    text[65535] = 0;
    EXPECT_LT(HC_Insert_Text_With_Encoding(0, 0, 0, "utf16", text.data()), -1);
    HC_Close_Segment();
}

TEST_F(Geometry, UserDataOnOpenGeometry)
{
    HC_Open_Segment("/s");
    const HC_KEY shell = triangle();
    HC_Open_Geometry(shell);
    const long long id = 1234;
    HC_Set_User_Data(0, &id, sizeof id);
    HC_Open_Vertex(1);
    long long read = 0;
    EXPECT_EQ(HC_Show_One_User_Data(0, &read, sizeof read), 8);   // a vertex frame acts on its item
    HC_Close_Vertex();
    HC_Close_Geometry();
    // With the geometry closed, the open segment is asked instead. It has no data, and the later
    // check of the value shows that the failed read left the buffer untouched.
    EXPECT_EQ(HC_Show_One_User_Data(0, &read, sizeof read), -1);   // the segment has none
    HC_Close_Segment();
    EXPECT_EQ(read, 1234);
    HC_Open_Vertex(0);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_FRAME);
    // The root segment's key is valid but names no geometry, so the refusal concerns its kind, not
    // the key.
    HC_Open_Geometry(-2);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_WRONG_KIND);
}

} // namespace
