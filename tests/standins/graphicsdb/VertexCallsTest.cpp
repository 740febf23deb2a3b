// The per-vertex calls (open vertex, set normal, close vertex) take a short way while no fault is armed
// and the journal is off. Each script here runs that way and the general way (journal on, or a fault armed
// for another function), and every step must leave the same error records, frames, change counter and
// normals.
#include "GraphicsDbFixture.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace {

// Each value stands for one library call that perform makes, except OpenSegments, which repeats
// its call. A new value needs a case in perform's switch, otherwise its steps do nothing and the
// three ways agree on a call that was not made.
enum class Op { OpenGeometry, CloseGeometry, OpenVertex, CloseVertex, SetNormal, CloseSegment, OpenSegments };
// The values double as indices into the array of keys that run fills, so Count must stay last: it
// sizes that array.
enum class Item { Shell, Polyline, Marker, EmptyShell, Count };

// One field, value, serves three operations, so its meaning depends on op. The defaults let the
// helpers below name just the fields their operation reads.
struct Step {
    Op op;
    int value = 0;            // OpenGeometry: an Item; OpenVertex: the offset; OpenSegments: how many
    double x = 0, y = 0, z = 0;   // SetNormal
};

// The name is shown in the test's name through TestNameOf, and the steps run in order within one
// open segment.
struct Script {
    const char *name;
    std::vector<Step> steps;
};

// Short is the run with nothing switched on; the other two each meet one of the conditions that
// rule the short way out.
enum class Way { Short, Journal, UnrelatedFault };

// A NaN or an infinity in one component makes the whole normal not finite. The scripts put them in
// different components, so a check that looks at one or two of the three would show.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// The largest finite double: kMax + kMax is infinity though both terms are finite, and kInf - kInf
// is NaN. Finiteness judged from a plain sum of components would therefore be wrong for
// normal(kMax, kMax, 0), which holds finite values only.
constexpr double kMax = std::numeric_limits<double>::max();

// The Item travels as a plain int in value, and perform uses it directly as the index of the key
// to open.
Step openGeometry(Item item) { return {Op::OpenGeometry, static_cast<int>(item)}; }
Step closeGeometry() { return {Op::CloseGeometry}; }
Step openVertex(int offset) { return {Op::OpenVertex, offset}; }
Step closeVertex() { return {Op::CloseVertex}; }
Step normal(double x, double y, double z) { return {Op::SetNormal, 0, x, y, z}; }
Step closeSegment() { return {Op::CloseSegment}; }
// Opens the segment of the items again, count times: frames up to the stack's limit.
Step openSegments(int count) { return {Op::OpenSegments, count}; }

// The depth limit the last three scripts are built around. run already holds one segment open, so
// kMaxFrames - 3 more make 4,094 frames, the geometry is frame 4,095 and the vertex frame 4,096.
// With kMaxFrames - 2 the geometry takes the last place and no vertex fits; with kMaxFrames - 1
// the geometry itself finds no room until two segments are closed.
constexpr int kMaxFrames = 4096;

// Steps that must be refused are as much part of a script as those that succeed, since a refusal
// shows in the error record, the error count and the depth. A script may also close the segment
// run opened, or leave frames open at its end: the reset at the start of the next run clears them.
const Script kScripts[] = {
    {"every vertex of a shell", {openGeometry(Item::Shell), openVertex(0), normal(0, 0, 1), closeVertex(),
                                 openVertex(1), normal(0, 1, 0), closeVertex(), openVertex(2), normal(1, 0, 0),
                                 closeVertex(), openVertex(3), normal(0.5, 0.5, 0.25), closeVertex(),
                                 closeGeometry()}},
    {"normals set again, once allocated", {openGeometry(Item::Shell), openVertex(2), normal(0, 0, 1), normal(0, 0, -1),
                                           closeVertex(), closeGeometry(), openGeometry(Item::Shell), openVertex(2),
                                           normal(1, 2, 3), closeVertex(), openVertex(0), normal(4, 5, 6),
                                           closeVertex(), closeGeometry()}},
    {"a polyline's vertices", {openGeometry(Item::Polyline), openVertex(1), normal(0, 0, 1), closeVertex(),
                               openVertex(0), normal(0, 1, 0), closeVertex(), closeGeometry()}},
    {"offsets outside the points", {openGeometry(Item::Shell), openVertex(-1), openVertex(4), openVertex(1 << 30),
                                    openVertex(std::numeric_limits<int>::min()), openVertex(3), closeVertex(),
                                    closeGeometry()}},
    {"values that are not finite", {openGeometry(Item::Shell), openVertex(1), normal(kNan, 0, 1), normal(0, kInf, 1),
                                    normal(0, 0, -kInf), normal(0, 0, 1), normal(kNan, 0, 1), closeVertex(),
                                    closeGeometry()}},
    {"finite values whose sum overflows", {openGeometry(Item::Shell), openVertex(1), normal(0, 0, 1),
                                           normal(kMax, kMax, 0), normal(kMax, kMax, -kMax), normal(-kMax, -kMax, 1),
                                           normal(kMax, -kMax, kMax), closeVertex(), closeGeometry()}},
    {"infinities that cancel, and faults beside overflowing values",
     {openGeometry(Item::Shell), openVertex(2), normal(0, 0, 1), normal(kInf, -kInf, 0), normal(kMax, kMax, kNan),
      normal(-kMax, kInf, -kMax), normal(-0.0, 0, -0.0), closeVertex(), closeGeometry()}},
    {"a first normal that is not finite", {openGeometry(Item::Shell), openVertex(0), normal(0, kNan, 0),
                                           closeVertex(), closeGeometry()}},
    {"a geometry without vertices", {openGeometry(Item::Marker), openVertex(0), normal(0, 0, 1), closeVertex(),
                                     closeGeometry()}},
    {"the wrong frames", {openVertex(0), normal(0, 0, 1), closeVertex(), openGeometry(Item::Shell), normal(0, 0, 1),
                          closeVertex(), openVertex(0), openVertex(1), closeVertex(), closeVertex(), closeGeometry(),
                          closeVertex()}},
    {"nothing open at all", {closeSegment(), openVertex(0), normal(0, 0, 1), closeVertex(), closeVertex()}},
    {"more closes than opens, then vertex calls", {closeSegment(), closeSegment(), closeGeometry(), openVertex(0),
                                                   openVertex(-1), normal(0, 0, 1), closeVertex(), closeGeometry()}},
    {"a stack emptied and filled again", {closeSegment(), openVertex(0), openSegments(1), openGeometry(Item::Shell),
                                          openVertex(1), normal(0, 1, 0), closeVertex(), closeGeometry(),
                                          closeSegment(), normal(1, 0, 0), closeVertex()}},
    {"a shell without points", {openGeometry(Item::EmptyShell), openVertex(0), normal(0, 0, 1), closeVertex(),
                                openVertex(-1), closeGeometry()}},
    {"a vertex frame as the last frame there is room for",
     {openSegments(kMaxFrames - 3), openGeometry(Item::Shell), openVertex(3), normal(0, 0, 1), closeVertex(),
      openVertex(0), normal(1, 0, 0), closeVertex(), closeGeometry()}},
    {"a geometry frame as the last frame there is room for",
     {openSegments(kMaxFrames - 2), openGeometry(Item::Shell), openVertex(0), normal(0, 0, 1), closeVertex(),
      openVertex(4), closeGeometry(), openGeometry(Item::Polyline), openVertex(1), closeGeometry()}},
    {"a geometry opened again after the stack was full",
     {openSegments(kMaxFrames - 1), openGeometry(Item::Shell), closeSegment(), closeSegment(), openGeometry(Item::Shell),
      openVertex(2), normal(0, 1, 0), closeVertex(), closeGeometry()}},
};

// run plays a script and returns what it left behind as text, so comparing two ways comes down to
// comparing two strings, and a mismatch prints the lines that differ.
class VertexCalls : public GraphicsDbTest, public ::testing::WithParamInterface<Script> {
protected:
    // The trace of a script run one way: a line per step, then the normals of the shell and the polyline.
    static std::string run(const Script &script, Way way)
    {
        // Each test calls run three times in one process. Without the reset, the error count,
        // depth and change counter of one run would carry into the next and the traces would
        // differ for that reason alone.
        GraphicsDb_Reset();
        HC_KEY items[static_cast<int>(Item::Count)];
        // The four corners of a unit square. The shell takes all four, the polyline the first
        // three, so offset 3 is valid for the shell and outside the polyline.
        static const float points[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
        // A single face: its vertex count, 4, followed by four point indices, which is why the
        // shell is inserted with a list length of 5.
        static const int faces[] = {4, 0, 1, 2, 3};
        // Left open for the script, which therefore starts at depth one; the key is kept so that
        // OpenSegments can open the same segment again.
        const HC_KEY segment = HC_Open_Segment("/s");
        items[static_cast<int>(Item::Shell)] = HC_Insert_Shell(4, points, 5, faces);
        items[static_cast<int>(Item::Polyline)] = HC_Insert_Polyline(3, points);
        // A marker gives the scripts a geometry that can be opened but has no vertices to open.
        items[static_cast<int>(Item::Marker)] = HC_Insert_Marker(0, 0, 0);
        // Both lengths are zero, so even offset 0 lies outside this shell.
        items[static_cast<int>(Item::EmptyShell)] = HC_Insert_Shell(0, points, 0, faces);
        // Switched on after the items exist, so the setup runs alike in all three ways and just
        // the script's own calls differ in route.
        if (way == Way::Journal)
            GraphicsDb_Journal_Enable(1);
        if (way == Way::UnrelatedFault) {
            // No step calls this function, so the fault stays armed through the whole script
            // without firing. The check is an EXPECT because an ASSERT returns without a value and
            // would not compile in a function returning a string.
            EXPECT_EQ(GraphicsDb_Inject("HC_Insert_Text_With_Encoding", 1, GRAPHICSDB_INJECT_FAIL, "unused"), 1);
        }
        std::ostringstream trace;
        // The state is written down after each step, not once at the end, so a difference that a
        // later step would cancel, such as a frame opened and closed again, still shows, and the
        // trace tells at which step the ways part.
        for (const Step &step : script.steps) {
            perform(step, segment, items);
            trace << describe() << "\n";
        }
        // Both are undone whichever way was run, before the normals are read, so the readings
        // below are made under the same conditions for all three.
        GraphicsDb_Journal_Enable(0);
        GraphicsDb_Clear_Injections();
        for (int item : {static_cast<int>(Item::Shell), static_cast<int>(Item::Polyline)})
            trace << normals(items[item]) << "\n";
        return trace.str();
    }

private:
    // Return values are not looked at: what a call did, or why it was refused, is picked up by
    // describe afterwards.
    static void perform(const Step &step, HC_KEY segment, const HC_KEY *items)
    {
        switch (step.op) {
        case Op::OpenGeometry:
            HC_Open_Geometry(items[step.value]);
            break;
        case Op::CloseGeometry:
            HC_Close_Geometry();
            break;
        case Op::OpenVertex:
            HC_Open_Vertex(step.value);
            break;
        case Op::CloseVertex:
            HC_Close_Vertex();
            break;
        case Op::SetNormal:
            HC_Set_Normal(step.x, step.y, step.z);
            break;
        case Op::CloseSegment:
            HC_Close_Segment();
            break;
        case Op::OpenSegments:
            // The loop is one step and leaves one line in the trace, so 4,093 opens are compared
            // by the depth and counters they end with.
            for (int i = 0; i < step.value; ++i)
                HC_Open_Segment_By_Key(segment);
            break;
        }
    }

    // The last error stays the same after a step that succeeds, so the record alone cannot tell an
    // old error from an equal new one; the error count beside it does.
    static std::string describe()
    {
        std::ostringstream out;
        GraphicsDb_Error error{};
        // With no error recorded yet the line starts directly at the first bar, which also differs
        // from any recorded error.
        if (GraphicsDb_Last_Error(&error))
            out << error.severity << " " << error.code << " " << error.function << ": " << error.message;
        GraphicsDb_Stats stats{};
        GraphicsDb_Statistics(&stats);
        out << " | errors " << GraphicsDb_Error_Count() << " | depth " << GraphicsDb_Open_Depth() << " | changes "
            << stats.change_counter;
        return out.str();
    }

    // A missing geometry, a geometry without a normals array and an array with unset entries give
    // three different texts, so two ways that differ in whether they allocate the array do not
    // compare equal.
    static std::string normals(HC_KEY key)
    {
        GraphicsDb_Geometry g{};
        if (GraphicsDb_Inspect_Geometry(key, &g) != 1)
            return "no geometry";
        if (!g.vertex_normals)
            return "no normals";
        std::ostringstream out;
        // The cast prints the flag as a number, where a byte type would be written as a character.
        // Streaming also keeps the sign of zero, so a normal of -0 reads differently from one of
        // 0.
        for (int v = 0; v < g.point_count; ++v)
            out << int(g.vertex_normal_set[v]) << ":" << g.vertex_normals[3 * v] << "," << g.vertex_normals[3 * v + 1]
                << "," << g.vertex_normals[3 * v + 2] << " ";
        return out.str();
    }
};

TEST_P(VertexCalls, TheShortWayLeavesWhatTheGeneralWayLeaves)
{
    // The journalled run is the reference for the other two. Because the journal itself is not
    // part of the trace, its entries cannot make the runs differ.
    const std::string general = run(GetParam(), Way::Journal);
    EXPECT_EQ(run(GetParam(), Way::Short), general);
    EXPECT_EQ(run(GetParam(), Way::UnrelatedFault), general);
}

INSTANTIATE_TEST_SUITE_P(Scripts, VertexCalls, ::testing::ValuesIn(kScripts),
                         [](const ::testing::TestParamInfo<Script> &info) { return TestNameOf(info.param.name); });

TEST_F(GraphicsDbTest, VertexCallsAreJournalledAndTakeInjectedFaults)
{
    static const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    HC_Open_Segment("/s");
    const HC_KEY line = HC_Insert_Polyline(3, points);
    HC_Open_Geometry(line);
    // Switched on after the segment, the polyline and the geometry are in place, so the journal
    // holds exactly the four calls below.
    GraphicsDb_Journal_Enable(1);
    HC_Open_Vertex(2);
    HC_Set_Normal(0, 0, 1);
    HC_Close_Vertex();
    // No vertex is open any more. The refused call is journalled like the others, with its error
    // code added after the call.
    HC_Close_Vertex();
    GraphicsDb_Journal_Enable(0);
    char entry[256];
    ASSERT_EQ(GraphicsDb_Journal_Size(), 4);
    const char *expected[] = {"HC_Open_Vertex(2)", "HC_Set_Normal(0, 0, 1)", "HC_Close_Vertex()",
                              "HC_Close_Vertex() !E_WRONG_FRAME"};
    for (int i = 0; i < 4; ++i) {
        // The size must be positive before the text is compared, because entry is not initialised.
        ASSERT_GT(GraphicsDb_Journal_Entry(i, entry, sizeof entry), 0);
        EXPECT_STREQ(entry, expected[i]);
    }
    // The second open is the one that fails; the first and third go through.
    ASSERT_EQ(GraphicsDb_Inject("HC_Open_Vertex", 2, GRAPHICSDB_INJECT_FAIL, "no vertex today"), 1);
    // Opens are counted from the arming, so HC_Open_Vertex(2) above does not count: this is the
    // first, offset 1 is refused as the second, and the same offset goes through as the third.
    HC_Open_Vertex(0);
    HC_Close_Vertex();
    EXPECT_EQ(GraphicsDb_Open_Depth(), 2);
    HC_Open_Vertex(1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_INJECTED);
    EXPECT_EQ(lastMessage(), "no vertex today");
    // Still segment and geometry: the refused open pushed no frame, so no close belongs to it. One
    // here would itself be refused for the wrong frame.
    EXPECT_EQ(GraphicsDb_Open_Depth(), 2);
    // The same offset now succeeds, which shows that the fault is spent once it has fired.
    HC_Open_Vertex(1);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 3);
    HC_Close_Vertex();
    HC_Close_Geometry();
    HC_Close_Segment();
}

// Normals, face normals and vertex colours keep their values and set flags in one block per array:
// for every size around the flags' rounding, each entry reads back as set, and the others stay unset
// and zero.
class VertexArrays : public GraphicsDbTest, public ::testing::WithParamInterface<int> {};

// The parameter n is the number of faces, and there are n + 2 points, so one run covers two
// different array sizes: n = 7 gives seven face normals and nine vertex normals.
TEST_P(VertexArrays, ReadBackWhatWasSetAndNothingElse)
{
    const int n = GetParam();
    std::vector<float> points;
    std::vector<int> faces;
    // The points zigzag between y = 0 and y = 1, and from the third on each closes a triangle with
    // the two before it.
    for (int i = 0; i < n + 2; ++i) {
        points.insert(points.end(), {static_cast<float>(i), static_cast<float>(i % 2), 0});
        if (i >= 2)
            faces.insert(faces.end(), {3, i - 2, i - 1, i});
    }
    const int pointCount = n + 2;
    const int faceCount = n;
    HC_Open_Segment("/s");
    const HC_KEY shell = HC_Insert_Shell(pointCount, points.data(), static_cast<int>(faces.size()), faces.data());
    // Each entry and component gets its own value, none of them zero, so a value in the wrong
    // place or left out shows. Entry 2, component 0 gives 0.25 * 7 = 1.75. Multiples of a quarter
    // this small are exact in float, which allows the comparisons below to ask for equality.
    auto valueOf = [](int i, int k) { return 0.25f * static_cast<float>(3 * i + k + 1); };
    // Entries 0, 2, 3, 5 and 6 are set, 1 and 4 are not. Even the smallest size, with three
    // points, has an unset entry between two set ones.
    auto chosen = [](int i) { return i % 3 != 1; };   // every pattern of set and unset neighbours
    HC_Open_Geometry(shell);
    for (int v = 0; v < pointCount; ++v)
        if (chosen(v)) {
            HC_Open_Vertex(v);
            HC_Set_Normal(valueOf(v, 0), valueOf(v, 1), valueOf(v, 2));
            HC_Close_Vertex();
        }
    HC_Close_Geometry();
    for (int f = 0; f < faceCount; ++f)
        if (chosen(f)) {
            const float normal[3] = {valueOf(f, 0), valueOf(f, 1), valueOf(f, 2)};
            // One normal per call, starting at face f, so the faces passed over are left untouched
            // rather than written with zeros.
            HC_MSet_Face_Normals(shell, f, 1, normal);
        }
    for (int v = 0; v < pointCount; ++v)
        if (chosen(v)) {
            // Green alone varies with the vertex. Dividing by 256 keeps it within 0 to 1, as the
            // largest value here is 40.75, and a division by a power of two stays exact.
            const float rgb[3] = {0.5f, valueOf(v, 0) / 256, 0.25f};
            HC_MSet_Vertex_Colors_By_Value(shell, "edges", v, "RGB", 1, rgb);
        }
    HC_Close_Segment();
    EXPECT_EQ(lastCode(), 0);
    GraphicsDb_Geometry g{};
    ASSERT_EQ(GraphicsDb_Inspect_Geometry(shell, &g), 1);
    // The arrays exist only once something was set in them, so the pointers are asserted before
    // the loops index them.
    ASSERT_NE(g.vertex_normals, nullptr);
    ASSERT_NE(g.face_normals, nullptr);
    ASSERT_NE(g.vertex_colors[1], nullptr);
    for (int v = 0; v < pointCount; ++v) {
        EXPECT_EQ(g.vertex_normal_set[v], chosen(v) ? 1 : 0) << v;
        EXPECT_EQ(g.vertex_color_set[1][v], chosen(v) ? 1 : 0) << v;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(g.vertex_normals[3 * v + k], chosen(v) ? valueOf(v, k) : 0.0f) << v << " " << k;
        EXPECT_EQ(g.vertex_colors[1][3 * v + 1], chosen(v) ? valueOf(v, 0) / 256 : 0.0f) << v;
    }
    for (int f = 0; f < faceCount; ++f) {
        EXPECT_EQ(g.face_normal_set[f], chosen(f) ? 1 : 0) << f;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(g.face_normals[3 * f + k], chosen(f) ? valueOf(f, k) : 0.0f) << f << " " << k;
    }
    // Colours set for "edges" are read at index 1; the other two arrays must not have been created
    // along with it.
    EXPECT_EQ(g.vertex_colors[0], nullptr);
    EXPECT_EQ(g.vertex_colors[2], nullptr);
}


// Normals set before anything else share one block with the arrays' bookkeeping; set after a colour, they
// get a block of their own. Either way they read back the same, and the statistics count the same bytes.
struct ShellReading {
    // These are copies taken from the inspected arrays, so the readings of two shells can be
    // compared after both calls have returned.
    std::vector<float> normals;
    std::vector<unsigned char> normalSet;
    std::vector<float> colors;
    long long storedBytes = 0;
};

// Makes the same calls with the same values in either order; normalsFirst decides merely whether
// the single colour is set before or after the normals.
ShellReading shellWithNormalsAndColors(const char *segment, int pointCount, bool normalsFirst)
{
    std::vector<float> points;
    std::vector<int> faces;
    for (int i = 0; i < pointCount; ++i) {
        points.insert(points.end(), {static_cast<float>(i), static_cast<float>(i % 2), 0});
        if (i >= 2)
            faces.insert(faces.end(), {3, i - 2, i - 1, i});
    }
    // Taken before the shell is inserted, so the difference at the end is what this shell and its
    // arrays added, even with an earlier shell still stored.
    GraphicsDb_Stats before{};
    GraphicsDb_Statistics(&before);
    HC_Open_Segment(segment);
    const HC_KEY shell = HC_Insert_Shell(pointCount, points.data(), static_cast<int>(faces.size()), faces.data());
    const float rgb[3] = {0.5f, 0.25f, 0.125f};
    if (!normalsFirst)
        HC_MSet_Vertex_Colors_By_Value(shell, "faces", pointCount - 1, "RGB", 1, rgb);
    HC_Open_Geometry(shell);
    // Starts at the last point and steps down by two, so the first normal set is at the far end of
    // the array. Five points get normals at 4, 2 and 0, four points at 3 and 1.
    for (int v = pointCount - 1; v >= 0; v -= 2) {
        HC_Open_Vertex(v);
        HC_Set_Normal(v, 1, -v);
        HC_Close_Vertex();
    }
    HC_Close_Geometry();
    if (normalsFirst)
        HC_MSet_Vertex_Colors_By_Value(shell, "faces", pointCount - 1, "RGB", 1, rgb);
    HC_Close_Segment();
    GraphicsDb_Stats after{};
    GraphicsDb_Statistics(&after);
    GraphicsDb_Geometry g{};
    ShellReading reading;
    // An incomplete shell returns an empty reading, which the caller notices by the size of
    // normals; no null array is read.
    if (GraphicsDb_Inspect_Geometry(shell, &g) != 1 || g.vertex_normals == nullptr || g.vertex_colors[0] == nullptr)
        return reading;
    const auto n = static_cast<std::size_t>(pointCount);
    reading.normals.assign(g.vertex_normals, g.vertex_normals + 3 * n);
    reading.normalSet.assign(g.vertex_normal_set, g.vertex_normal_set + n);
    reading.colors.assign(g.vertex_colors[0], g.vertex_colors[0] + 3 * n);
    reading.storedBytes = after.bytes_shell_stored - before.bytes_shell_stored;
    return reading;
}

// Both shells live in the same database under different segments, with no reset between them.
TEST_P(VertexArrays, NormalsReadTheSameWhicheverArrayCameFirst)
{
    const int pointCount = GetParam() + 2;
    const ShellReading first = shellWithNormalsAndColors("/normals_first", pointCount, true);
    const ShellReading second = shellWithNormalsAndColors("/colours_first", pointCount, false);
    EXPECT_EQ(lastCode(), 0);
    // An empty reading stops here. Two empty readings would pass the comparisons that follow, and
    // the loop at the end would index beyond them.
    ASSERT_EQ(first.normals.size(), 3 * static_cast<std::size_t>(pointCount));
    EXPECT_EQ(first.normals, second.normals);
    EXPECT_EQ(first.normalSet, second.normalSet);
    EXPECT_EQ(first.colors, second.colors);
    EXPECT_EQ(first.storedBytes, second.storedBytes);
    // Equal byte counts mean little if both are zero.
    EXPECT_GT(first.storedBytes, 0);
    for (int v = 0; v < pointCount; ++v) {
        // Mirrors the downward loop: a point was set if its distance from the last one is even.
        // Point 0 has a z of 0 whether set or not, so there the flag is what tells the two apart.
        const bool set = (pointCount - 1 - v) % 2 == 0;
        EXPECT_EQ(first.normalSet[static_cast<std::size_t>(v)], set ? 1 : 0) << v;
        EXPECT_EQ(first.normals[3 * static_cast<std::size_t>(v) + 2], set ? static_cast<float>(-v) : 0.0f) << v;
    }
}

// Both tests of VertexArrays run for each of these sizes.
INSTANTIATE_TEST_SUITE_P(Sizes, VertexArrays, ::testing::Values(1, 2, 3, 4, 5, 6, 7, 8, 9, 50, 51, 52, 53));

} // namespace

namespace {

// The common way of the vertex calls is taken only while nothing could leave a trace; a reset turns the
// journal off and drops the armed faults, and the calls after it must neither be journalled nor fail.
enum class Trace { Journal, Fault, FiredFault };

class VertexCallsAfterReset : public GraphicsDbTest, public ::testing::WithParamInterface<Trace> {};

TEST_P(VertexCallsAfterReset, LeaveNoTrace)
{
    static const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    switch (GetParam()) {
    case Trace::Journal:
        GraphicsDb_Journal_Enable(1);
        break;
    case Trace::Fault:
        // If this fault survived the reset, the first HC_Set_Normal below would be refused and
        // vertex 0 would keep its flag unset.
        ASSERT_EQ(GraphicsDb_Inject("HC_Set_Normal", 1, GRAPHICSDB_INJECT_FAIL, "no normal today"), 1);
        break;
    case Trace::FiredFault:
        ASSERT_EQ(GraphicsDb_Inject("HC_Close_Segment", 1, GRAPHICSDB_INJECT_FAIL, "fired"), 1);
        // Uses the fault up. The injected code is reported although no segment has been opened
        // here, so the fault comes before the frame check.
        HC_Close_Segment();
        EXPECT_EQ(lastCode(), GRAPHICSDB_E_INJECTED);
        break;
    }
    // The fired fault gets no reset: having fired, it must no longer affect later calls by itself.
    if (GetParam() != Trace::FiredFault)
        GraphicsDb_Reset();
    // The fired fault left an error record, which would otherwise be counted in the check for zero
    // errors below.
    GraphicsDb_Clear_Errors();
    HC_Open_Segment("/s");
    const HC_KEY line = HC_Insert_Polyline(3, points);
    HC_Open_Geometry(line);
    for (int v = 0; v < 3; ++v) {
        HC_Open_Vertex(v);
        // Vertex 0 receives a normal of length zero. It is accepted and marked as set, so the
        // check on its flag is what proves the call took effect.
        HC_Set_Normal(0, 0, v);
        HC_Close_Vertex();
    }
    HC_Close_Geometry();
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(GraphicsDb_Journal_Size(), 0);
    GraphicsDb_Geometry g{};
    ASSERT_EQ(GraphicsDb_Inspect_Geometry(line, &g), 1);
    ASSERT_NE(g.vertex_normals, nullptr);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(g.vertex_normal_set[v], 1) << v;
        EXPECT_EQ(g.vertex_normals[3 * v + 2], static_cast<float>(v)) << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Traces, VertexCallsAfterReset,
                         ::testing::Values(Trace::Journal, Trace::Fault, Trace::FiredFault));

} // namespace

namespace {

// The common way of the vertex calls neither names itself in the error channel nor forgets the codes of
// the call before: what follows must still carry its own name and only its own codes.
TEST_F(GraphicsDbTest, CallsAfterTheVertexCallsReportUnderTheirOwnNameAndCodes)
{
    static const float points[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    HC_Open_Segment("/s");
    const HC_KEY line = HC_Insert_Polyline(3, points);
    HC_Open_Geometry(line);
    HC_Open_Vertex(7);   // refused: the last call recorded a code
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_INDEX);
    // Three calls that succeed after a refused one. They must neither replace the recorded error
    // nor add to the count, which the checks below confirm.
    HC_Open_Vertex(0);
    HC_Set_Normal(0, 0, 1);
    HC_Close_Vertex();
    GraphicsDb_Error error{};
    ASSERT_EQ(GraphicsDb_Last_Error(&error), 1);
    EXPECT_STREQ(error.function, "HC_Open_Vertex");
    EXPECT_EQ(GraphicsDb_Error_Count(), 1);
    // Enabled after the vertex calls, so the first entry belongs to HC_Close_Geometry.
    GraphicsDb_Journal_Enable(1);
    HC_Close_Geometry();
    HC_Close_Geometry();   // nothing but the segment open: refused under its own name
    GraphicsDb_Journal_Enable(0);
    ASSERT_EQ(GraphicsDb_Last_Error(&error), 1);
    EXPECT_STREQ(error.function, "HC_Close_Geometry");
    EXPECT_EQ(error.code, GRAPHICSDB_E_WRONG_FRAME);
    char entry[256];
    ASSERT_EQ(GraphicsDb_Journal_Size(), 2);
    ASSERT_GT(GraphicsDb_Journal_Entry(0, entry, sizeof entry), 0);
    // No code follows the call: the bad index recorded earlier must not be attached to a later
    // call that succeeds.
    EXPECT_STREQ(entry, "HC_Close_Geometry()");
    ASSERT_GT(GraphicsDb_Journal_Entry(1, entry, sizeof entry), 0);
    EXPECT_STREQ(entry, "HC_Close_Geometry() !E_WRONG_FRAME");
    // The refused close left the segment open, so it still has to be closed here.
    HC_Close_Segment();
}

} // namespace
