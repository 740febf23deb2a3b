// The flat HC_ functions: each is a thin forward into the one database object.
#include "hoops/hc.h"

#include "api/ApiCall.h"

using graphicsdb::ApiCall;
using graphicsdb::Database;
using graphicsdb::JournalArgs;

// The journal's argument texts capture the arguments by value: capturing them by reference would keep
// every argument in memory on the path that writes no journal, the path of nearly every call.
namespace {
// Serves as the describe argument of calls without parameters. Being a plain function it captures
// nothing, and like the lambdas elsewhere it runs only while the journal is on.
JournalArgs none() { return JournalArgs(); }

// The per-vertex calls go the general way, out of line, only when their common case does not apply.
constexpr const char *kOpenVertex = "HC_Open_Vertex";
// Each of these names goes to the error channel, the fault injector and the journal alike. A fault
// is armed under this exact text, so changing the text here would leave a fault armed under the
// old name waiting forever.
constexpr const char *kCloseVertex = "HC_Close_Vertex";
constexpr const char *kSetNormal = "HC_Set_Normal";

// Makes the whole call again from the start, which is correct only because a tryOpenVertex that
// answered false has changed nothing.
[[gnu::noinline]] void openVertexGeneral(int offset)
{
    ApiCall::runVoid(kOpenVertex, [=] { return JournalArgs().integer(offset); },
                     [&](Database &db) { db.openVertex(offset); });
}

[[gnu::noinline]] void closeVertexGeneral()
{
    // With no result to return, a call replaced by an injected failure or ended by an exception
    // looks to the caller like a completed one; only the error channel tells them apart.
    ApiCall::runVoid(kCloseVertex, none, [&](Database &db) { db.closeVertex(); });
}

[[gnu::noinline]] void setNormalGeneral(double x, double y, double z)
{
    // The journal lambda copies x, y and z while the body refers to them, which works because
    // runVoid has finished with the body before it returns.
    ApiCall::runVoid(kSetNormal, [=] { return JournalArgs().number(x).number(y).number(z); },
                     [&](Database &db) { db.setNormal(x, y, z); });
}
} // namespace

extern "C" {

// ---- Segments and structure

HC_KEY HC_Open_Segment(const char *pathname)
{
    // HC_KEY(-1) does two jobs: it fixes the result type R as HC_KEY, and it is what the caller
    // gets when a fault is injected or the body throws. Whatever openSegment itself returns is
    // passed on.
    return ApiCall::run("HC_Open_Segment", HC_KEY(-1), [=] { return JournalArgs().text(pathname); },
                        [&](Database &db) { return db.openSegment(pathname); });
}

void HC_Open_Segment_By_Key(HC_KEY key)
{
    // An injected failure skips the body, so no segment is opened and no return value says so. A
    // matching HC_Close_Segment would then meet whatever was open before.
    ApiCall::runVoid("HC_Open_Segment_By_Key", [=] { return JournalArgs().integer(key); },
                     [&](Database &db) { db.openSegmentByKey(key); });
}

HC_KEY HC_Create_Segment(const char *pathname)
{
    // [=] copies the pointer, not the characters, and the entry's text is built after the body has
    // run. The string therefore has to stay valid and unchanged until the call returns.
    return ApiCall::run("HC_Create_Segment", HC_KEY(-1), [=] { return JournalArgs().text(pathname); },
                        [&](Database &db) { return db.createSegment(pathname); });
}

void HC_Close_Segment(void)
{
    // Takes no key: what gets closed depends on the state the database keeps between calls, so it
    // is up to the caller to pair opens with closes.
    ApiCall::runVoid("HC_Close_Segment", none, [&](Database &db) { db.closeSegment(); });
}

void HC_Delete_By_Key(HC_KEY key)
{
    ApiCall::runVoid("HC_Delete_By_Key", [=] { return JournalArgs().integer(key); },
                     [&](Database &db) { db.deleteByKey(key); });
}

HC_KEY HC_Renumber_Key(HC_KEY key, HC_KEY new_key, const char *scope)
{
    // Arguments are chained in the order of the C signature, so an entry can be read against the
    // declaration; keep that order when a parameter is added.
    return ApiCall::run("HC_Renumber_Key", HC_KEY(-1),
                        [=] { return JournalArgs().integer(key).integer(new_key).text(scope); },
                        [&](Database &db) { return db.renumberKey(key, new_key, scope); });
}

HC_KEY HC_Include_Segment_By_Key(HC_KEY key)
{
    return ApiCall::run("HC_Include_Segment_By_Key", HC_KEY(-1), [=] { return JournalArgs().integer(key); },
                        [&](Database &db) { return db.includeSegmentByKey(key); });
}

void HC_Move_By_Key(HC_KEY key, const char *new_owner)
{
    ApiCall::runVoid("HC_Move_By_Key", [=] { return JournalArgs().integer(key).text(new_owner); },
                     [&](Database &db) { db.moveByKey(key, new_owner); });
}

void HC_Move_Key_By_Key(HC_KEY key, HC_KEY new_owner)
{
    ApiCall::runVoid("HC_Move_Key_By_Key", [=] { return JournalArgs().integer(key).integer(new_owner); },
                     [&](Database &db) { db.moveKeyByKey(key, new_owner); });
}

HC_KEY HC_Style_Segment(const char *style)
{
    return ApiCall::run("HC_Style_Segment", HC_KEY(-1), [=] { return JournalArgs().text(style); },
                        [&](Database &db) { return db.styleSegment(style); });
}

HC_KEY HC_Style_Segment_By_Key(HC_KEY key)
{
    return ApiCall::run("HC_Style_Segment_By_Key", HC_KEY(-1), [=] { return JournalArgs().integer(key); },
                        [&](Database &db) { return db.styleSegmentByKey(key); });
}

void HC_Optimize_Segment_Tree_By_Key(HC_KEY key, const char *options)
{
    ApiCall::runVoid("HC_Optimize_Segment_Tree_By_Key", [=] { return JournalArgs().integer(key).text(options); },
                     [&](Database &db) { db.optimizeSegmentTree(key, options); });
}

void HC_Set_User_Data(long long index, const void *data, long long size)
{
    // The size is passed twice, once as array()'s count and once as the argument itself. array()
    // is given no pointer, so the data bytes are not read for the journal.
    ApiCall::runVoid("HC_Set_User_Data", [=] { return JournalArgs().integer(index).array(size).integer(size); },
                     [&](Database &db) { db.setUserData(index, data, size); });
}

long long HC_Show_One_User_Data(long long index, void *data, long long size)
{
    // R is deduced from the failure value, hence the LL: a plain -1 would make R an int and
    // squeeze each size through it on the way to the long long returned.
    return ApiCall::run("HC_Show_One_User_Data", -1LL,
                        [=] { return JournalArgs().integer(index).output().integer(size); },
                        [&](Database &db) { return db.showOneUserData(index, data, size); });
}

void HC_UnSet_One_User_Data(long long index)
{
    ApiCall::runVoid("HC_UnSet_One_User_Data", [=] { return JournalArgs().integer(index); },
                     [&](Database &db) { db.unsetOneUserData(index); });
}

// ---- Geometry

HC_KEY HC_Insert_Shell(int point_count, const float *points, int face_list_length, const int *face_list)
{
    // Just the counts reach the journal, each as itself and as array()'s count: 8 points with a
    // face list of 30 ints give 8, array(8), 30, array(30). Counts and pointers go on to the
    // database as given, and judging them is left to insertShell.
    return ApiCall::run(
        "HC_Insert_Shell", HC_KEY(-1),
        [=] { return JournalArgs().integer(point_count).array(point_count).integer(face_list_length).array(face_list_length); },
        [&](Database &db) { return db.insertShell(point_count, points, face_list_length, face_list); });
}

HC_KEY HC_Insert_Polyline(int count, const float *points)
{
    return ApiCall::run("HC_Insert_Polyline", HC_KEY(-1), [=] { return JournalArgs().integer(count).array(count); },
                        [&](Database &db) { return db.insertPolyline(count, points); });
}

HC_KEY HC_Insert_Polygon(int count, const float *points)
{
    return ApiCall::run("HC_Insert_Polygon", HC_KEY(-1), [=] { return JournalArgs().integer(count).array(count); },
                        [&](Database &db) { return db.insertPolygon(count, points); });
}

HC_KEY HC_Insert_Marker(double x, double y, double z)
{
    return ApiCall::run("HC_Insert_Marker", HC_KEY(-1), [=] { return JournalArgs().number(x).number(y).number(z); },
                        [&](Database &db) { return db.insertMarker(x, y, z); });
}

HC_KEY HC_Insert_Text_With_Encoding(double x, double y, double z, const char *encoding, const void *text)
{
    // The text comes without a length, so the entry gets a count of 1 for a text and 0 for a null
    // pointer. The test looks at the pointer alone and reads no characters.
    return ApiCall::run(
        "HC_Insert_Text_With_Encoding", HC_KEY(-1),
        [=] { return JournalArgs().number(x).number(y).number(z).text(encoding).array(text ? 1 : 0); },
        [&](Database &db) { return db.insertText(x, y, z, encoding, text); });
}

void HC_Open_Geometry(HC_KEY key)
{
    ApiCall::runVoid("HC_Open_Geometry", [=] { return JournalArgs().integer(key); },
                     [&](Database &db) { db.openGeometry(key); });
}

void HC_Close_Geometry(void)
{
    ApiCall::runVoid("HC_Close_Geometry", none, [&](Database &db) { db.closeGeometry(); });
}

void HC_Open_Vertex(int offset)
{
    // The quick way is refused while any Noise bit is set, and kNoContext is set from the start.
    // If this is the first call of the process, it goes through openVertexGeneral, where
    // Context::instance() creates the database and clears the bit; the next call can then take the
    // quick way.
    if (ApiCall::runQuick([=](Database &db) { return db.tryOpenVertex(offset); }))
        return;
    openVertexGeneral(offset);
}

void HC_Close_Vertex(void)
{
    // A false from tryCloseVertex is not yet an error, it just says that the short form did not
    // apply. closeVertexGeneral then makes the call in full and records whatever there is to
    // report.
    if (ApiCall::runQuick([](Database &db) { return db.tryCloseVertex(); }))
        return;
    closeVertexGeneral();
}

void HC_Set_Normal(double x, double y, double z)
{
    // Arming a fault for any function sets the shared kFaults bit, so this call goes the general
    // way too, until the last armed fault has fired or the faults are cleared. Otherwise a true
    // from trySetNormal ends the call here, without a journal entry.
    if (ApiCall::runQuick([=](Database &db) { return db.trySetNormal(x, y, z); }))
        return;
    setNormalGeneral(x, y, z);
}

void HC_MSet_Face_Normals(HC_KEY key, int offset, int count, const float *normals)
{
    ApiCall::runVoid("HC_MSet_Face_Normals",
                     [=] { return JournalArgs().integer(key).integer(offset).integer(count).array(count); },
                     [&](Database &db) { db.msetFaceNormals(key, offset, count, normals); });
}

void HC_MSet_Vertex_Colors_By_Value(HC_KEY key, const char *type, int offset, const char *color_space, int count,
                                    const float *values)
{
    // [=] captures just what the lambda names. The values pointer is not named, so it stays out of
    // the closure that is passed by value to the journal, and the entry shows the values as a
    // count.
    ApiCall::runVoid(
        "HC_MSet_Vertex_Colors_By_Value",
        [=] { return JournalArgs().integer(key).text(type).integer(offset).text(color_space).integer(count).array(count); },
        [&](Database &db) { db.msetVertexColors(key, type, offset, color_space, count, values); });
}

// ---- Attributes

void HC_Set_Color(const char *spec)
{
    // The string goes on as it came, null included. Whatever parsing it needs happens inside the
    // body, so an exception thrown there becomes an error record and does not reach the C caller.
    ApiCall::runVoid("HC_Set_Color", [=] { return JournalArgs().text(spec); },
                     [&](Database &db) { db.setColor(spec); });
}

void HC_Set_Color_By_Value(const char *types, const char *color_space, double a, double b, double c)
{
    // What a, b and c mean depends on color_space, so the entry holds them as plain numbers next
    // to that name.
    ApiCall::runVoid("HC_Set_Color_By_Value",
                     [=] { return JournalArgs().text(types).text(color_space).number(a).number(b).number(c); },
                     [&](Database &db) { db.setColorByValue(types, color_space, a, b, c); });
}

void HC_Set_Visibility(const char *spec)
{
    ApiCall::runVoid("HC_Set_Visibility", [=] { return JournalArgs().text(spec); },
                     [&](Database &db) { db.setVisibility(spec); });
}

void HC_Set_Rendering_Options(const char *options)
{
    ApiCall::runVoid("HC_Set_Rendering_Options", [=] { return JournalArgs().text(options); },
                     [&](Database &db) { db.setRenderingOptions(options); });
}

void HC_Set_User_Options(const char *options)
{
    // The literal is a second copy of the function's name that the compiler does not compare with
    // the first. When one of these near-identical setters is copied, both the literal and the
    // method called must change, or journal entries and armed faults end up under the wrong
    // function.
    ApiCall::runVoid("HC_Set_User_Options", [=] { return JournalArgs().text(options); },
                     [&](Database &db) { db.setUserOptions(options); });
}

void HC_Set_Heuristics(const char *options)
{
    ApiCall::runVoid("HC_Set_Heuristics", [=] { return JournalArgs().text(options); },
                     [&](Database &db) { db.setHeuristics(options); });
}

void HC_Set_Line_Pattern(const char *pattern)
{
    ApiCall::runVoid("HC_Set_Line_Pattern", [=] { return JournalArgs().text(pattern); },
                     [&](Database &db) { db.setLinePattern(pattern); });
}

void HC_Set_Line_Weight(double weight)
{
    ApiCall::runVoid("HC_Set_Line_Weight", [=] { return JournalArgs().number(weight); },
                     [&](Database &db) { db.setLineWeight(weight); });
}

void HC_Set_Marker_Size(double size)
{
    ApiCall::runVoid("HC_Set_Marker_Size", [=] { return JournalArgs().number(size); },
                     [&](Database &db) { db.setMarkerSize(size); });
}

void HC_Set_Marker_Symbol(const char *symbol)
{
    ApiCall::runVoid("HC_Set_Marker_Symbol", [=] { return JournalArgs().text(symbol); },
                     [&](Database &db) { db.setMarkerSymbol(symbol); });
}

void HC_Set_Modelling_Matrix(const float matrix[16])
{
    // In a parameter list matrix[16] is just a pointer: the size is not enforced and null can
    // arrive. The entry therefore counts 16 values or 0 by testing the pointer.
    ApiCall::runVoid("HC_Set_Modelling_Matrix", [=] { return JournalArgs().array(matrix ? 16 : 0); },
                     [&](Database &db) { db.setModellingMatrix(matrix); });
}

void HC_Set_Text_Font(const char *options)
{
    ApiCall::runVoid("HC_Set_Text_Font", [=] { return JournalArgs().text(options); },
                     [&](Database &db) { db.setTextFont(options); });
}

void HC_Set_Text_Alignment(const char *alignment)
{
    ApiCall::runVoid("HC_Set_Text_Alignment", [=] { return JournalArgs().text(alignment); },
                     [&](Database &db) { db.setTextAlignment(alignment); });
}

void HC_Set_Text_Spacing(double spacing)
{
    ApiCall::runVoid("HC_Set_Text_Spacing", [=] { return JournalArgs().number(spacing); },
                     [&](Database &db) { db.setTextSpacing(spacing); });
}

// ---- Queries

void HC_Show_Key_Status(HC_KEY key, char *status)
{
    // The answer goes into the caller's buffer, and as no size is passed the caller must provide
    // enough room. An injected failure skips the body and leaves status as it was, so a caller
    // that reads it regardless should fill it beforehand.
    ApiCall::runVoid("HC_Show_Key_Status", [=] { return JournalArgs().integer(key).output(); },
                     [&](Database &db) { db.showKeyStatus(key, status); });
}

void HC_Show_Key_Type(HC_KEY key, char *type)
{
    ApiCall::runVoid("HC_Show_Key_Type", [=] { return JournalArgs().integer(key).output(); },
                     [&](Database &db) { db.showKeyType(key, type); });
}

HC_KEY HC_Show_Original_Key(HC_KEY key)
{
    return ApiCall::run("HC_Show_Original_Key", HC_KEY(-1), [=] { return JournalArgs().integer(key); },
                        [&](Database &db) { return db.showOriginalKey(key); });
}

HC_KEY HC_Show_Owner(const char *segment, char *owner)
{
    // There are two answers, the key returned and the name written to owner. output() takes no
    // argument, so the name stays out of the entry even though the buffer is filled by the time
    // the entry is made.
    return ApiCall::run("HC_Show_Owner", HC_KEY(-1), [=] { return JournalArgs().text(segment).output(); },
                        [&](Database &db) { return db.showOwner(segment, owner); });
}

HC_KEY HC_Show_Owner_By_Key(HC_KEY key, char *owner)
{
    return ApiCall::run("HC_Show_Owner_By_Key", HC_KEY(-1), [=] { return JournalArgs().integer(key).output(); },
                        [&](Database &db) { return db.showOwnerByKey(key, owner); });
}

HC_KEY HC_Show_Include_Segment(HC_KEY key, char *pathname)
{
    return ApiCall::run("HC_Show_Include_Segment", HC_KEY(-1), [=] { return JournalArgs().integer(key).output(); },
                        [&](Database &db) { return db.showIncludeSegment(key, pathname); });
}

void HC_Show_Segment(HC_KEY key, char *pathname)
{
    ApiCall::runVoid("HC_Show_Segment", [=] { return JournalArgs().integer(key).output(); },
                     [&](Database &db) { db.showSegment(key, pathname); });
}

void HC_Show_Pathname_Expansion(const char *pathname, char *expanded)
{
    ApiCall::runVoid("HC_Show_Pathname_Expansion", [=] { return JournalArgs().text(pathname).output(); },
                     [&](Database &db) { db.showPathnameExpansion(pathname, expanded); });
}

int HC_Show_Existence(const char *filter)
{
    // 0 is the failure value and also the answer when nothing matches; a caller that has to tell
    // these apart must ask the error channel.
    return ApiCall::run("HC_Show_Existence", 0, [=] { return JournalArgs().text(filter); },
                        [&](Database &db) { return db.showExistence(filter); });
}

void HC_Show_Color(char *spec)
{
    ApiCall::runVoid("HC_Show_Color", [=] { return JournalArgs().output(); },
                     [&](Database &db) { db.showColor(spec); });
}

void HC_Show_One_Color(const char *type, char *color)
{
    ApiCall::runVoid("HC_Show_One_Color", [=] { return JournalArgs().text(type).output(); },
                     [&](Database &db) { db.showOneColor(type, color); });
}

void HC_Show_Visibility(char *spec)
{
    ApiCall::runVoid("HC_Show_Visibility", [=] { return JournalArgs().output(); },
                     [&](Database &db) { db.showVisibility(spec); });
}

void HC_Show_Modelling_Matrix(float matrix[16])
{
    // The matrix is written here and not read, so it is journaled with output() and not with the
    // count that HC_Set_Modelling_Matrix gives.
    ApiCall::runVoid("HC_Show_Modelling_Matrix", [=] { return JournalArgs().output(); },
                     [&](Database &db) { db.showModellingMatrix(matrix); });
}

HC_BOOL HC_Show_System_Info(const char *item, char *text)
{
    // R is deduced from the literal 0 as int, and the result becomes an HC_BOOL at the return. A
    // failed call thus reads as false.
    return ApiCall::run("HC_Show_System_Info", 0, [=] { return JournalArgs().text(item).output(); },
                        [&](Database &db) { return db.showSystemInfo(item, text); });
}

void HC_Begin_Contents_Search(const char *segment, const char *filter)
{
    // Starts a search whose state stays in the database between calls: HC_Find_Contents steps
    // through it and HC_End_Contents_Search ends it. The three are counted separately for fault
    // injection, so a failure can also strike in the middle of a walk.
    ApiCall::runVoid("HC_Begin_Contents_Search", [=] { return JournalArgs().text(segment).text(filter); },
                     [&](Database &db) { db.beginContentsSearch(segment, filter); });
}

HC_BOOL HC_Find_Contents(char *type, HC_KEY *key)
{
    // 0 means failure as well as the end of the results, so a loop that runs while the answer is
    // nonzero stops on an injected failure too. The body is skipped in that case, and type and key
    // still hold the previous hit.
    return ApiCall::run("HC_Find_Contents", 0, [=] { return JournalArgs().output().output(); },
                        [&](Database &db) { return db.findContents(type, key); });
}

void HC_End_Contents_Search(void)
{
    ApiCall::runVoid("HC_End_Contents_Search", none, [&](Database &db) { db.endContentsSearch(); });
}

HC_BOOL HC_Parse_String(const char *string, const char *delimiter, int offset, char *field)
{
    // Although it works on strings alone, this goes through run like the calls that touch the
    // tree: it can be made to fail, it is journaled, and as a process's first call it creates the
    // context.
    return ApiCall::run("HC_Parse_String", 0,
                        [=] { return JournalArgs().text(string).text(delimiter).integer(offset).output(); },
                        [&](Database &db) { return db.parseString(string, delimiter, offset, field); });
}

void HC_Relinquish_Memory(void)
{
    // An exception out of relinquishMemory is recorded as E_NO_MEMORY and the caller sees an
    // ordinary return.
    ApiCall::runVoid("HC_Relinquish_Memory", none, [&](Database &db) { db.relinquishMemory(); });
}

} // extern "C"
