// The error channel, the journal, fault injection, bounded text outputs, string parsing, system
// information, and that misuse leaves the database consistent.
#include "GraphicsDbFixture.h"

#include <cstring>
#include <stdexcept>

namespace {

using ErrorChannel = GraphicsDbTest;

// The handler gets back the user pointer it was registered with, which lets a captureless lambda
// fill a local struct. One bad delete must reach the handler once and also raise the stored error
// count to 1, so both ways of seeing an error are checked against the same call.
TEST_F(ErrorChannel, RecordsCarryFunctionCodeAndMessageAndReachTheHandler)
{
    struct Seen {
        int calls = 0;
        GraphicsDb_Error last{};
    } seen;
    GraphicsDb_Set_Error_Handler(
        [](const GraphicsDb_Error *error, void *user) {
            auto *s = static_cast<Seen *>(user);
            ++s->calls;
            // The whole record is copied, so the checks below do not depend on how long the record
            // behind the pointer lives.
            s->last = *error;
        },
        &seen);
    HC_Delete_By_Key(-12345);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.last.severity, GRAPHICSDB_ERROR);
    EXPECT_EQ(seen.last.code, GRAPHICSDB_E_INVALID_KEY);
    EXPECT_STREQ(seen.last.function, "HC_Delete_By_Key");
    EXPECT_NE(std::string(seen.last.message).find("-12345"), std::string::npos);
    EXPECT_STREQ(GraphicsDb_Code_Name(seen.last.code), "E_INVALID_KEY");
    EXPECT_EQ(GraphicsDb_Error_Count(), 1);
    GraphicsDb_Clear_Errors();
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    // After a clear there is no last record, and the query says so by returning 0 instead of
    // giving back the old one.
    GraphicsDb_Error none{};
    EXPECT_EQ(GraphicsDb_Last_Error(&none), 0);
    // The registered pointer refers to a local of this test, so it is withdrawn before the test
    // returns; an error raised later could otherwise write into a dead stack frame.
    GraphicsDb_Set_Error_Handler(nullptr, nullptr);
}

TEST_F(ErrorChannel, MisuseOfEveryKindLeavesTheDatabaseIntact)
{
    const HC_KEY a = HC_Open_Segment("/a");
    const HC_KEY shell = triangle();
    HC_Close_Segment();
    // The baseline is taken after the one segment and its shell exist and with nothing left open,
    // so a difference later can come only from the bad calls.
    GraphicsDb_Stats before{};
    GraphicsDb_Statistics(&before);
    char buffer[HC_TEXT_MAX];
    HC_Open_Segment(nullptr);
    HC_Open_Segment_By_Key(0);
    HC_Delete_By_Key(-1);
    HC_Include_Segment_By_Key(shell);
    HC_Move_By_Key(shell, "/nowhere");
    HC_Move_Key_By_Key(shell, shell);
    HC_Renumber_Key(shell, 0, "local");
    HC_Set_Color(nullptr);
    HC_Set_Modelling_Matrix(nullptr);
    HC_Show_Key_Type(shell, nullptr);
    HC_Show_Include_Segment(a, buffer);
    HC_Show_Segment(shell, buffer);
    HC_Show_Owner("/", buffer);
    HC_Insert_Polyline(-5, nullptr);
    HC_MSet_Face_Normals(shell, 0, -1, nullptr);
    HC_Set_User_Data(0, nullptr, 1);
    HC_Optimize_Segment_Tree_By_Key(shell, "merge shells");
    HC_Close_Geometry();
    HC_Close_Vertex();
    HC_End_Contents_Search();
    HC_Begin_Contents_Search("/a", "nonsense");
    HC_Begin_Contents_Search(nullptr, "geometry");
    // There are 22 bad calls above and the count must match exactly: a silent refusal or a call
    // that reports twice shifts it. Adding or removing a call means changing this number.
    EXPECT_EQ(GraphicsDb_Error_Count(), 22);
    GraphicsDb_Stats after{};
    GraphicsDb_Statistics(&after);
    EXPECT_EQ(after.segments, before.segments);
    EXPECT_EQ(after.shells, before.shells);
    // Equal object counts would miss a moved shell or a changed attribute; the change counter
    // covers edits that add and remove nothing.
    EXPECT_EQ(after.change_counter, before.change_counter);
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
    EXPECT_EQ(GraphicsDb_Search_Depth(), 0);
}

TEST_F(ErrorChannel, TextsThatDoNotFitAreNeverCut)
{
    // Pathnames stay within the text capacity by construction; a parsed field can be longer.
    const std::string longText(HC_TEXT_MAX + 10, 'x');
    char field[HC_TEXT_MAX];
    // Filling the buffer without a terminator means the empty string checked below must have been
    // written by the call itself.
    std::memset(field, '?', sizeof field);
    EXPECT_EQ(HC_Parse_String(longText.c_str(), "/", 0, field), 0);
    EXPECT_STREQ(field, "");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_TEXT_TOO_LONG);
}

// Offsets count fields from 0 at the front or from -1 at the back. "/a/b" splits into an empty
// field, "a" and "b", so 1 gives "a", -1 gives "b", and both 3 and -4 fall outside the three
// fields. The return value tells an empty field (1) from a missing one (0), since the text is
// empty in both cases.
TEST_F(ErrorChannel, ParseStringFields)
{
    const struct {
        const char *text;
        const char *delimiters;
        int offset;
        HC_BOOL found;
        const char *field;
    } cases[] = {
        {"/a/b", "/", -1, 1, "b"}, {"/a/b", "/", 0, 1, ""}, {"/a/b", "/", 1, 1, "a"}, {"/a/b", "/", 3, 0, ""},
        {"/a/b", "/", -4, 0, ""},  {"x,y;z", ",;", 2, 1, "z"}, {"plain", "", 0, 1, "plain"},
    };
    for (const auto &c : cases) {
        // The prefilled text shows that a missing field still overwrites the output.
        char field[HC_TEXT_MAX] = "junk";
        EXPECT_EQ(HC_Parse_String(c.text, c.delimiters, c.offset, field), c.found) << c.text << " " << c.offset;
        EXPECT_STREQ(field, c.field) << c.text << " " << c.offset;
    }
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);   // a missing field is a normal answer
}

TEST_F(ErrorChannel, SystemInfo)
{
    char text[HC_TEXT_MAX];
    EXPECT_EQ(HC_Show_System_Info("hoops version", text), 1);
    EXPECT_STREQ(text, "graphicsdb stand-in 1.0");
    // The buffer still holds the version text here, so the empty result proves that a refused
    // query clears it.
    EXPECT_EQ(HC_Show_System_Info("driver", text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_UNKNOWN_OPTION);
}

TEST_F(ErrorChannel, JournalListsCallsWithResultsAndCodes)
{
    GraphicsDb_Journal_Enable(1);
    // The key -5 in the expected entry follows from the alias: it stands for
    // /display/view0/picture, and its three new segments take -3, -4 and -5.
    HC_Open_Segment("?Picture");
    HC_Set_Color_By_Value("geometry", "RGB", 0.5, 1, 0);
    HC_Close_Segment();
    HC_Close_Segment();
    GraphicsDb_Journal_Enable(0);
    // This close fails just like the one before it, but it comes after the journal was switched
    // off and so must not add a fifth entry.
    HC_Close_Segment();
    ASSERT_EQ(GraphicsDb_Journal_Size(), 4);
    const char *expected[] = {
        "HC_Open_Segment(\"?Picture\") -> -5",
        "HC_Set_Color_By_Value(\"geometry\", \"RGB\", 0.5, 1, 0)",
        "HC_Close_Segment()",
        "HC_Close_Segment() !E_NOTHING_OPEN",
    };
    for (int i = 0; i < 4; ++i) {
        char entry[256];
        ASSERT_EQ(GraphicsDb_Journal_Entry(i, entry, sizeof entry), 1);
        EXPECT_STREQ(entry, expected[i]);
    }
    char tiny[4];
    // An entry that does not fit is refused and leaves an empty string, not its first three
    // characters.
    EXPECT_EQ(GraphicsDb_Journal_Entry(0, tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "");
}

TEST_F(ErrorChannel, InjectedFailuresAndExceptions)
{
    HC_Open_Segment("/s");
    // The fault is set for the second insert: the first triangle succeeds, the second fails with
    // the injected code, and the third succeeds again because the fault is used up.
    ASSERT_EQ(GraphicsDb_Inject("HC_Insert_Shell", 2, GRAPHICSDB_INJECT_FAIL, nullptr), 1);
    EXPECT_LT(triangle(), -1);
    EXPECT_EQ(triangle(), -1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_INJECTED);
    EXPECT_LT(triangle(), -1);   // fired once
    ASSERT_EQ(GraphicsDb_Inject("HC_Move_Key_By_Key", 1, GRAPHICSDB_INJECT_THROW, "boom"), 1);
    try {
        HC_Move_Key_By_Key(-3, -2);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "boom");
    }
    // Two items remain from the first and third triangles; neither the failed insert nor the move
    // that threw left a trace.
    EXPECT_EQ(object(GraphicsDb_Lookup("/s")).item_count, 2);
    // A fault that is armed and then cleared must not fire, so the close works and the depth
    // returns to 0.
    GraphicsDb_Inject("HC_Close_Segment", 1, GRAPHICSDB_INJECT_FAIL, nullptr);
    GraphicsDb_Clear_Injections();
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
}

TEST_F(ErrorChannel, ResetRestartsKeysAndForgetsEverything)
{
    HC_Create_Segment("/a/b/c");
    HC_Open_Segment("/a");
    // This bad key leaves an error behind, so that the reset has an open segment, an error and an
    // active journal to forget.
    HC_Delete_By_Key(77);
    GraphicsDb_Journal_Enable(1);
    GraphicsDb_Reset();
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(GraphicsDb_Lookup("/a"), -1);
    EXPECT_EQ(HC_Create_Segment("/x"), -3);
    // The size is read after another HC_ call has run, so it shows that recording was switched off
    // as well as emptied.
    EXPECT_EQ(GraphicsDb_Journal_Size(), 0);
}

TEST_F(ErrorChannel, RelinquishMemoryKeepsTheTree)
{
    HC_Open_Segment("/styles/s");
    HC_Set_Color("faces = red");
    HC_Close_Segment();
    HC_Open_Segment("/n");
    HC_Style_Segment("/styles/s");
    HC_Close_Segment();
    // The red comes through the style, not from an attribute of the node. Reading it before and
    // after the release shows that inherited values survive it.
    EXPECT_EQ(net("/n", "color faces"), "(r=1 g=0 b=0)");
    HC_Relinquish_Memory();
    EXPECT_EQ(net("/n", "color faces"), "(r=1 g=0 b=0)");
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
}

} // namespace
