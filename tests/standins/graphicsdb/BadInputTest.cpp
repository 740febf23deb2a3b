// Every pointer a function takes, passed as null; and unknown keywords in every option string. Each is
// refused with its error record and leaves the database, its open frames and its searches as they were.
#include "GraphicsDbFixture.h"

#include <functional>
#include <string>

namespace {

// Context every case runs in: segment "/a" open with a shell, an include and a style reference in it;
// the picture alias with a window, a camera and a finished selection.
struct Keys {
    // Key that HC_Open_Segment("/a") gives in SetUp. The option tests also read attributes back
    // through it, because the setters act on whichever segment is open and that is this one.
    HC_KEY segment;
    HC_KEY shell;
    HC_KEY include;
};

// One refused call. The keys come in as an argument rather than a capture because the table is
// built at static initialisation, before a fixture has made any segment.
struct NullCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    std::function<void(const Keys &)> call;
    int code;
};

// Serves as one point, and in the vertex colour rows as one RGB triple; both need three floats for
// a count of 1.
const float kPoint[3] = {0, 0, 0};
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// A face list in count-then-indices form: 3 corners, then vertices 0, 1 and 2. That makes four
// ints, which is the length the shell rows pass, and it fits their count of three points.
const int kFace[4] = {3, 0, 1, 2};
// Output for rows whose null is some other argument, so that a missing buffer cannot be the reason
// for the refusal.
char gText[HC_TEXT_MAX];
// Rows may pass this for several outputs at once, as the circumcuboid and selection position rows
// do; the overlap does no harm as long as the call is refused before it writes.
float gOut[3];
int gCount;
// Has room for the largest selection, since HC_Show_Selection_Keys is given no capacity.
HC_KEY gKeys[HC_SELECTION_KEYS_MAX];

constexpr int kNull = GRAPHICSDB_E_NULL_POINTER;
// A geometry array that is null while its count says it holds something.
constexpr int kNoArray = GRAPHICSDB_E_BAD_GEOMETRY;

// A row passes null for the pointer it names and usable values for the rest, so the expected code
// can only come from that pointer. The two selection area rows also pass null as their second
// argument, which is allowed: SetUp does the same in a call that has to succeed. A function with
// several pointers gets a row for each one tested, because a check on the first says nothing about
// the others.
const NullCase kNullCases[] = {
    {"OpenSegment", [](const Keys &) { HC_Open_Segment(nullptr); }, kNull},
    {"CreateSegment", [](const Keys &) { HC_Create_Segment(nullptr); }, kNull},
    {"RenumberScope", [](const Keys &k) { HC_Renumber_Key(k.shell, 5, nullptr); }, kNull},
    {"MoveByKeyOwner", [](const Keys &k) { HC_Move_By_Key(k.shell, nullptr); }, kNull},
    {"StyleSegment", [](const Keys &) { HC_Style_Segment(nullptr); }, kNull},
    {"OptimizeOptions", [](const Keys &k) { HC_Optimize_Segment_Tree_By_Key(k.segment, nullptr); }, kNull},
    {"SetUserData", [](const Keys &) { HC_Set_User_Data(0, nullptr, 8); }, kNull},
    {"ShowUserData", [](const Keys &) { HC_Show_One_User_Data(0, nullptr, 8); }, kNull},
    {"ShellPoints", [](const Keys &) { HC_Insert_Shell(3, nullptr, 4, kFace); }, kNoArray},
    {"ShellFaces", [](const Keys &) { HC_Insert_Shell(1, kPoint, 4, nullptr); }, kNoArray},
    {"PolylinePoints", [](const Keys &) { HC_Insert_Polyline(1, nullptr); }, kNoArray},
    {"PolygonPoints", [](const Keys &) { HC_Insert_Polygon(1, nullptr); }, kNoArray},
    {"TextEncoding", [](const Keys &) { HC_Insert_Text_With_Encoding(0, 0, 0, nullptr, "t"); }, kNull},
    {"TextUnits", [](const Keys &) { HC_Insert_Text_With_Encoding(0, 0, 0, "utf8", nullptr); }, kNull},
    {"FaceNormals", [](const Keys &k) { HC_MSet_Face_Normals(k.shell, 0, 1, nullptr); }, kNull},
    {"VertexColorType", [](const Keys &k) { HC_MSet_Vertex_Colors_By_Value(k.shell, nullptr, 0, "RGB", 1, kPoint); },
     kNull},
    {"VertexColorSpace", [](const Keys &k) { HC_MSet_Vertex_Colors_By_Value(k.shell, "face", 0, nullptr, 1, kPoint); },
     kNull},
    {"VertexColorValues", [](const Keys &k) { HC_MSet_Vertex_Colors_By_Value(k.shell, "face", 0, "RGB", 1, nullptr); },
     kNull},
    {"SetColor", [](const Keys &) { HC_Set_Color(nullptr); }, kNull},
    {"ColorByValueTypes", [](const Keys &) { HC_Set_Color_By_Value(nullptr, "RGB", 1, 0, 0); }, kNull},
    {"ColorByValueSpace", [](const Keys &) { HC_Set_Color_By_Value("faces", nullptr, 1, 0, 0); }, kNull},
    {"SetVisibility", [](const Keys &) { HC_Set_Visibility(nullptr); }, kNull},
    {"SetRenderingOptions", [](const Keys &) { HC_Set_Rendering_Options(nullptr); }, kNull},
    {"SetUserOptions", [](const Keys &) { HC_Set_User_Options(nullptr); }, kNull},
    {"SetHeuristics", [](const Keys &) { HC_Set_Heuristics(nullptr); }, kNull},
    {"SetLinePattern", [](const Keys &) { HC_Set_Line_Pattern(nullptr); }, kNull},
    {"SetMarkerSymbol", [](const Keys &) { HC_Set_Marker_Symbol(nullptr); }, kNull},
    {"SetModellingMatrix", [](const Keys &) { HC_Set_Modelling_Matrix(nullptr); }, kNull},
    {"SetTextFont", [](const Keys &) { HC_Set_Text_Font(nullptr); }, kNull},
    {"SetTextAlignment", [](const Keys &) { HC_Set_Text_Alignment(nullptr); }, kNull},
    {"ShowKeyStatus", [](const Keys &k) { HC_Show_Key_Status(k.shell, nullptr); }, kNull},
    {"ShowKeyType", [](const Keys &k) { HC_Show_Key_Type(k.shell, nullptr); }, kNull},
    {"ShowOwnerSegment", [](const Keys &) { HC_Show_Owner(nullptr, gText); }, kNull},
    {"ShowOwnerOutput", [](const Keys &) { HC_Show_Owner("/a", nullptr); }, kNull},
    {"ShowOwnerByKeyOutput", [](const Keys &k) { HC_Show_Owner_By_Key(k.shell, nullptr); }, kNull},
    {"ShowIncludeSegmentOutput", [](const Keys &k) { HC_Show_Include_Segment(k.include, nullptr); }, kNull},
    {"ShowSegmentOutput", [](const Keys &k) { HC_Show_Segment(k.segment, nullptr); }, kNull},
    {"PathnameExpansionInput", [](const Keys &) { HC_Show_Pathname_Expansion(nullptr, gText); }, kNull},
    {"PathnameExpansionOutput", [](const Keys &) { HC_Show_Pathname_Expansion("/a", nullptr); }, kNull},
    {"ShowExistence", [](const Keys &) { HC_Show_Existence(nullptr); }, kNull},
    {"ShowColor", [](const Keys &) { HC_Show_Color(nullptr); }, kNull},
    {"ShowOneColorType", [](const Keys &) { HC_Show_One_Color(nullptr, gText); }, kNull},
    {"ShowOneColorOutput", [](const Keys &) { HC_Show_One_Color("faces", nullptr); }, kNull},
    {"ShowVisibility", [](const Keys &) { HC_Show_Visibility(nullptr); }, kNull},
    {"ShowModellingMatrix", [](const Keys &) { HC_Show_Modelling_Matrix(nullptr); }, kNull},
    {"SystemInfoItem", [](const Keys &) { HC_Show_System_Info(nullptr, gText); }, kNull},
    {"SystemInfoOutput", [](const Keys &) { HC_Show_System_Info("hoops version", nullptr); }, kNull},
    {"ContentsSearchFilter", [](const Keys &) { HC_Begin_Contents_Search("/a", nullptr); }, kNull},
    {"ParseStringInput", [](const Keys &) { HC_Parse_String(nullptr, ",", 0, gText); }, kNull},
    {"ParseStringDelimiter", [](const Keys &) { HC_Parse_String("a,b", nullptr, 0, gText); }, kNull},
    {"ParseStringOutput", [](const Keys &) { HC_Parse_String("a,b", ",", 0, nullptr); }, kNull},
    {"SelectionDisplay",
     [](const Keys &) { HC_Compute_Selection_By_Area(nullptr, nullptr, "v", -1, 1, -1, 1); }, kNull},
    {"SelectionAction",
     [](const Keys &) { HC_Compute_Selection_By_Area("?Picture", nullptr, nullptr, -1, 1, -1, 1); }, kNull},
    {"SelectionKeysCount", [](const Keys &) { HC_Show_Selection_Keys(nullptr, gKeys); }, kNull},
    {"SelectionKeysBuffer", [](const Keys &) { HC_Show_Selection_Keys(&gCount, nullptr); }, kNull},
    {"SelectionKeysCountOnly", [](const Keys &) { HC_Show_Selection_Keys_Count(nullptr); }, kNull},
    {"SelectionKeysSizedBuffer", [](const Keys &) { HC_Show_Selection_Keys_Sized(4, &gCount, nullptr); }, kNull},
    {"SelectionPathname", [](const Keys &) { HC_Show_Selection_Pathname(nullptr); }, kNull},
    {"SelectionPosition",
     [](const Keys &) { HC_Show_Selection_Position(&gOut[0], &gOut[1], &gOut[2], &gOut[0], &gOut[1], nullptr); },
     kNull},
    {"CoordinatesSegment",
     [](const Keys &) { HC_Compute_Coordinates(nullptr, "world", kPoint, "local pixels", gOut); }, kNull},
    {"CoordinatesInSystem",
     [](const Keys &) { HC_Compute_Coordinates("?Picture", nullptr, kPoint, "local pixels", gOut); }, kNull},
    {"CoordinatesInput",
     [](const Keys &) { HC_Compute_Coordinates("?Picture", "world", nullptr, "local pixels", gOut); }, kNull},
    {"CoordinatesOutSystem",
     [](const Keys &) { HC_Compute_Coordinates("?Picture", "world", kPoint, nullptr, gOut); }, kNull},
    {"CoordinatesOutput",
     [](const Keys &) { HC_Compute_Coordinates("?Picture", "world", kPoint, "local pixels", nullptr); }, kNull},
    {"CircumcuboidSegment", [](const Keys &) { HC_Compute_Circumcuboid(nullptr, gOut, gOut); }, kNull},
    {"CircumcuboidMax", [](const Keys &) { HC_Compute_Circumcuboid("/a", gOut, nullptr); }, kNull},
    {"CircumcuboidByKeyMin", [](const Keys &k) { HC_Compute_Circumcuboid_By_Key(k.shell, nullptr, gOut); }, kNull},
    {"TransformSegment",
     [](const Keys &) { float m[16]; HC_Compute_Transform(nullptr, "world", "local pixels", m); }, kNull},
    {"TransformOutput", [](const Keys &) { HC_Compute_Transform("?Picture", "world", "local pixels", nullptr); },
     kNull},
    {"TransformedPointsInput",
     [](const Keys &) { float out[3]; HC_Compute_Transformed_Points(1, nullptr, kIdentity, out); }, kNull},
    {"TransformedPointsMatrix",
     [](const Keys &) { float out[3]; HC_Compute_Transformed_Points(1, kPoint, nullptr, out); }, kNull},
    {"TransformedPointsOutput",
     [](const Keys &) { HC_Compute_Transformed_Points(1, kPoint, kIdentity, nullptr); }, kNull},
};

// Keeps "/a" open through the test body. Setters that act on the current segment therefore have a
// target, and a null argument is the only thing left for them to refuse.
class BadInput : public GraphicsDbTest {
protected:
    // The picture is completed and selected from before "/a" is opened, so "/a" is the single open
    // segment when a test starts. A failed ASSERT here makes the framework skip the test body.
    void SetUp() override
    {
        GraphicsDbTest::SetUp();
        const double position[3] = {0, 0, 5};
        const double target[3] = {0, 0, 0};
        const double up[3] = {0, 1, 0};
        ASSERT_EQ(GraphicsDb_Set_Window("?Picture", 100, 100), 1);
        // The camera sits at z = 5, looks at the origin and has a field 2 wide and 2 high, so an
        // orthographic view covers -1 to 1 in x and y around the target.
        ASSERT_EQ(GraphicsDb_Set_Camera("?Picture", position, target, up, 2, 2, "orthographic"), 1);
        // The key stays usable after the segment is closed; it is what the include in "/a" refers
        // to further down.
        const HC_KEY picture = HC_Open_Segment("?Picture");
        HC_Open_Segment("p");
        triangle();
        HC_Close_Segment();
        HC_Close_Segment();
        // At least one hit is required. With an empty selection, the rows that query its keys,
        // pathname or position could be refused for lack of a result instead of for their null
        // pointer.
        ASSERT_GE(HC_Compute_Selection_By_Area("?Picture", nullptr, "v", -1, 1, -1, 1), 1);
        // Left open on purpose; TearDown closes it. This one frame is the open depth of 1 that the
        // tests expect.
        keys_.segment = HC_Open_Segment("/a");
        keys_.shell = triangle();
        keys_.include = HC_Include_Segment_By_Key(picture);
        HC_Style_Segment("/b");
        // A key of -1 would mean the include was not made, and the row that asks for the include's
        // segment would then be testing a bad key.
        ASSERT_NE(keys_.include, -1);
        // Must come last: the tests expect exactly one error, so whatever the setup recorded has
        // to be gone first.
        GraphicsDb_Clear_Errors();
    }

    void TearDown() override
    {
        // Pairs with the open of "/a" in SetUp and has to run before the base fixture takes its
        // own state down.
        HC_Close_Segment();
        GraphicsDbTest::TearDown();
    }

    // Snapshot of the database's change counter. Equal values before and after a call show that it
    // altered nothing, without comparing segments or attributes one by one.
    static long long changes()
    {
        GraphicsDb_Stats stats{};
        GraphicsDb_Statistics(&stats);
        return stats.change_counter;
    }

    Keys keys_{};
};

// SetUp runs afresh for each row, so no row sees errors or changes left by another.
class NullPointer : public BadInput, public ::testing::WithParamInterface<NullCase> {};

TEST_P(NullPointer, IsRefusedAndChangesNothing)
{
    // Read after SetUp, whose own segments and attributes would otherwise count as changes.
    const long long before = changes();
    GetParam().call(keys_);
    // The message names the code actually recorded, since the bare numbers of a mismatch say
    // little.
    EXPECT_EQ(lastCode(), GetParam().code) << GraphicsDb_Code_Name(lastCode()) << ": " << lastMessage();
    // Exactly one record: a call that reported the same null at two levels would fail here even
    // with the right code.
    EXPECT_EQ(GraphicsDb_Error_Count(), 1);
    EXPECT_EQ(changes(), before);
    // Still just "/a". A refused open must not push a frame, or the close in TearDown would pop
    // the wrong one.
    EXPECT_EQ(GraphicsDb_Open_Depth(), 1);
    // Matters for the contents search row: a refused begin must not leave a search waiting for its
    // end.
    EXPECT_EQ(GraphicsDb_Search_Depth(), 0);
}

// The generator replaces the default numeric suffix, so a failing row shows up as, for example,
// Functions/NullPointer.IsRefusedAndChangesNothing/OpenSegment.
INSTANTIATE_TEST_SUITE_P(Functions, NullPointer, ::testing::ValuesIn(kNullCases),
                         [](const ::testing::TestParamInfo<NullCase> &info) { return info.param.name; });

// Setters of option strings, each given one clause it cannot know.
struct OptionCase {
    const char *name;
    // Takes the whole option string, which lets both tests below share the table while passing
    // different bad input.
    std::function<void(const char *)> set;
    // Name under which the setter's effect is read back. It need not resemble the setter:
    // rendering options are read through "locks".
    const char *attribute;
};

const OptionCase kOptionCases[] = {
    {"Color", [](const char *o) { HC_Set_Color(o); }, "color"},
    {"Visibility", [](const char *o) { HC_Set_Visibility(o); }, "visibility"},
    {"RenderingOptions", [](const char *o) { HC_Set_Rendering_Options(o); }, "locks"},
    {"Heuristics", [](const char *o) { HC_Set_Heuristics(o); }, "heuristics"},
    {"TextFont", [](const char *o) { HC_Set_Text_Font(o); }, "text font"},
};

// Relies on "/a" being both the open segment, which the setters write to, and keys_.segment, which
// the tests read.
class UnknownOption : public BadInput, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(UnknownOption, IsSkippedWithItsRecord)
{
    // Compared with itself later instead of with a literal, so the test does not depend on how an
    // untouched attribute is spelled.
    const std::string before = attribute(keys_.segment, GetParam().attribute);
    // Well formed as a clause, so the keyword is the only thing to object to and the code must be
    // the unknown option one, not the syntax one.
    GetParam().set("frobnicate = on");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_UNKNOWN_OPTION);
    // The message has to quote the offending keyword, so that a caller with a long option string
    // can tell which clause was skipped.
    EXPECT_NE(lastMessage().find("frobnicate"), std::string::npos) << lastMessage();
    EXPECT_EQ(attribute(keys_.segment, GetParam().attribute), before);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 1);
}

TEST_P(UnknownOption, UnbalancedStringAppliesNothing)
{
    const std::string before = attribute(keys_.segment, GetParam().attribute);
    // Three brackets open and none closes, so the string fails before any keyword can be looked
    // up; hence a different code from the test above.
    GetParam().set("(((");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_OPTION_SYNTAX);
    EXPECT_EQ(attribute(keys_.segment, GetParam().attribute), before);
}

// Both tests of the fixture run for every row: five setters give ten tests.
INSTANTIATE_TEST_SUITE_P(Setters, UnknownOption, ::testing::ValuesIn(kOptionCases),
                         [](const ::testing::TestParamInfo<OptionCase> &info) { return info.param.name; });

} // namespace
