/*
 * Turns a byte string into a run of calls on the graphics database and aborts the process when one
 * of its rules is broken. Run lets playOne pick a group of calls, the chosen group draws its
 * arguments from the same input, and check then asks the database whether it is still consistent.
 * Keys returned by one call go through remember into a bounded pool, from which key hands them to
 * later calls, even after the objects behind them may be gone. The database is state shared by the
 * whole process, so the constructor resets it before the first step.
 */
#include "HcCallPlayer.h"

#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace KavloFuzz {

namespace {

// Bounds the steps for one input, so a long input cannot stretch a run without limit. A single
// step may make several database calls.
constexpr int kMaxCalls = 300;
constexpr int kMaxKeys = 64;
// playGeometry draws shell, polyline and polygon counts as Below(kMaxCount) - 2, so they run from
// -2 to 37 and include negative and zero ones.
constexpr int kMaxCount = 40;
constexpr int kReportCapacity = 2048;

// Pieces of option strings: keywords of every family, values, and the syntax between them.
const char* const kOptionWords[] = {
    "geometry", "faces", "edges", "lines", "polygons", "markers", "markers only", "text", "lights",
    "cutting planes", "cut geometry", "vertices", "transmission", "diffuse", "colour", "color", "r", "g", "b",
    "red", "grey", "attribute lock", "ignore subsegment locks", "visibility", "culling", "displayname",
    "stylefor", "name", "size", "transforms", "width scale", "wsu", "oru", "pixels", "points", "<v", ">", "^",
    "*", "----", "- -", ". . .", "-.-.", "center", "collapse matrices", "merge shells", "discard user data",
    "local", "global", "subsegment", "segment", "include", "style", "shell", "polyline", "polygon", "marker",
    "everything", "modelling matrix", "user data", "object", "world", "local window", "local pixels", "wcs",
    "utf16", "utf8", "iso latin one", "face", "edge", "hoops version", "on", "off", "true", "false", "yes",
    "no", "no ", "=", "= ", ",", ", ", "(", ")", "\"", "'", " ", "0", "1", "0.5", "-1", "1e308", "nan", "inf",
    "2.5", "255", "QRISO1.otf", "?Picture", "/", "..", ".", "v",
};

// pathname joins up to four of these. For example "/", "display", "view0" and "picture", with no
// separator drawn after the first, give the /display/view0/picture that playSelection also passes
// as a display.
const char* const kPathWords[] = {"/", "?Picture", "?style library", "?include library", "?nowhere", "..", ".",
                                  "a", "b", "1", "qlbr", "-2", " ", "*", "\"", "display", "view0", "picture"};

// playSelection indexes this table with Below(6), so that literal has to change together with the
// number of entries.
const char* const kCoordinateSystems[] = {"object", "world", "local window", "local pixels", "camera", ""};

} // namespace

// The database and its injections outlive a player, so both are reset here; otherwise the outcome
// of an input would depend on the inputs run before it in the same process. One input byte is
// consumed up front, and its lowest bit decides whether the journal is on during the calls.
HcCallPlayer::HcCallPlayer(FuzzInput& input) : in_(input)
{
    GraphicsDb_Reset();
    GraphicsDb_Clear_Injections();
    GraphicsDb_Journal_Enable((in_.Byte() & 1u) != 0);
}

// Stops when the input is used up or after kMaxCalls steps. The constructor has already taken a
// byte, so an input of one byte makes no call.
void HcCallPlayer::Run()
{
    for (int calls = 0; calls < kMaxCalls && !in_.Empty(); ++calls) {
        // The label is assigned when playOne returns, so after an exception it still reads "?".
        std::string call = "?";
        // Baseline for remember: a key result of -1 within this step must have pushed the error
        // count above this value. It has to be read before playOne, because the calls happen in
        // there.
        errorsBefore_ = GraphicsDb_Error_Count();
        try {
            call = playOne();
        } catch (const std::runtime_error&) {
            // Only an injected fault of mode 1 may throw.
            call += " threw (injected)";
        } catch (...) {
            // Aborting is how a broken rule is reported: the process dies with the message on
            // stderr, and the fuzzer keeps the input that led there.
            std::fprintf(stderr, "INVARIANT VIOLATED: %s threw an undocumented exception\n", call.c_str());
            std::abort();
        }
        // Also reached after an injected throw, so a call that was cut short must still leave the
        // database consistent.
        check(call);
    }
    // Injections that have not struck yet are dropped and the journal is switched off, so neither
    // carries over to the next user of the database in this process.
    GraphicsDb_Clear_Injections();
    GraphicsDb_Journal_Enable(0);
}

// A result other than 1 counts as inconsistent. The report starts out zeroed, so it prints as an
// empty text if the database writes nothing into it.
void HcCallPlayer::check(const std::string& call) const
{
    char report[kReportCapacity] = {};
    if (GraphicsDb_Check_Consistency(report, kReportCapacity) != 1) {
        std::fprintf(stderr, "INVARIANT VIOLATED after %s: database inconsistent: %s\n", call.c_str(), report);
        std::abort();
    }
}

// The number of case labels sets the weight of a group: options, segments and queries get two of
// ten values, the others one. An input byte of 47 gives 47 % 10 = 7 and so leads to playQueries.
std::string HcCallPlayer::playOne()
{
    switch (in_.Below(10)) {
    case 0:
    case 1:
        return playOptions();
    case 2:
    case 3:
        return playSegments();
    case 4:
        return playGeometry();
    case 5:
        return playAttributes();
    case 6:
    case 7:
        return playQueries();
    case 8:
        return playSelection();
    default:
        return playEmbedding();
    }
}

// The option text and the decision to pass null are drawn before the case is chosen, so each case
// starts from the same position in the input. The returned label shows the drawn text even when
// the call received null.
std::string HcCallPlayer::playOptions()
{
    const std::string options = optionText();
    const char* text = maybeNull(options);
    char out[HC_TEXT_MAX] = {};
    switch (in_.Below(16)) {
    case 0:
        HC_Set_Color(text);
        return "HC_Set_Color " + options;
    case 1:
        HC_Set_Visibility(text);
        return "HC_Set_Visibility " + options;
    case 2:
        HC_Set_Rendering_Options(text);
        return "HC_Set_Rendering_Options " + options;
    case 3:
        HC_Set_User_Options(text);
        return "HC_Set_User_Options " + options;
    case 4:
        HC_Set_Heuristics(text);
        return "HC_Set_Heuristics " + options;
    case 5:
        HC_Set_Text_Font(text);
        return "HC_Set_Text_Font " + options;
    case 6:
        HC_Set_Text_Alignment(text);
        return "HC_Set_Text_Alignment " + options;
    case 7:
        HC_Set_Line_Pattern(text);
        return "HC_Set_Line_Pattern " + options;
    case 8:
        HC_Set_Marker_Symbol(text);
        return "HC_Set_Marker_Symbol " + options;
    case 9:
        HC_Show_Existence(text);
        return "HC_Show_Existence " + options;
    case 10:
        HC_Optimize_Segment_Tree_By_Key(key(), text);
        return "HC_Optimize_Segment_Tree_By_Key " + options;
    case 11:
        // The temporary string from optionText lives until the end of the full expression, which
        // includes the call, so the pointer taken from it is still valid there.
        HC_Set_Color_By_Value(text, in_.Bool() ? "RGB" : maybeNull(optionText()), in_.Double(), in_.Double(),
                              in_.Double());
        return "HC_Set_Color_By_Value " + options;
    case 12:
        HC_Show_One_Color(text, in_.Bool() ? out : nullptr);
        return "HC_Show_One_Color " + options;
    case 13:
        HC_Show_System_Info(text, out);
        return "HC_Show_System_Info " + options;
    case 14: {
        const std::string delimiter = in_.Bool() ? std::string(",") : in_.Text(2);
        // The integer argument runs from -2 to 5, which covers negative positions and ones past
        // the last piece of a short text. The delimiter is a named string because the pointer from
        // maybeNull refers to its buffer.
        HC_Parse_String(text, maybeNull(delimiter), static_cast<int>(in_.Below(8)) - 2, out);
        return "HC_Parse_String " + options;
    }
    default: {
        // Drawn in its own statement because C++ leaves the evaluation order of function arguments
        // open. With both draws in one argument list, the same input could swap the two keys under
        // another compiler.
        const HC_KEY target = key();
        remember(HC_Renumber_Key(target, key(), text));
        return "HC_Renumber_Key " + options;
    }
    }
}

// Opening and closing are separate steps that nothing here pairs, so the input can close a segment
// that was not opened or leave several open at the end. The path is drawn for all cases, also
// those that take a key.
std::string HcCallPlayer::playSegments()
{
    const std::string path = pathname();
    switch (in_.Below(16)) {
    case 0:
    case 1:
        remember(HC_Open_Segment(maybeNull(path)));
        return "HC_Open_Segment " + path;
    case 2:
        HC_Open_Segment_By_Key(key());
        return "HC_Open_Segment_By_Key";
    case 3:
        remember(HC_Create_Segment(maybeNull(path)));
        return "HC_Create_Segment " + path;
    case 4:
    case 5:
        HC_Close_Segment();
        return "HC_Close_Segment";
    case 6:
        // The key is not removed from keys_, so later steps can pass it again after the deletion.
        HC_Delete_By_Key(key());
        return "HC_Delete_By_Key";
    case 7:
        remember(HC_Include_Segment_By_Key(key()));
        return "HC_Include_Segment_By_Key";
    case 8:
        HC_Move_By_Key(key(), maybeNull(path));
        return "HC_Move_By_Key " + path;
    case 9: {
        const HC_KEY moved = key();
        HC_Move_Key_By_Key(moved, key());
        return "HC_Move_Key_By_Key";
    }
    case 10:
        remember(HC_Style_Segment(maybeNull(path)));
        return "HC_Style_Segment " + path;
    case 11:
        remember(HC_Style_Segment_By_Key(key()));
        return "HC_Style_Segment_By_Key";
    case 12: {
        const std::vector<float> bytes = in_.Floats(in_.Below(6));
        const long long size = in_.Bool() ? static_cast<long long>(bytes.size() * sizeof(float)) : in_.Below(9) - 4;
        // The minimum with the vector's byte size keeps the promise that a non-null array holds at
        // least as many bytes as the size says. With 3 floats the limit is 12, so a drawn size of
        // 3 stays 3.
        HC_Set_User_Data(static_cast<long long>(in_.Below(4)) - 1, in_.Bool() ? bytes.data() : nullptr,
                         std::min<long long>(size, static_cast<long long>(bytes.size() * sizeof(float))));
        return "HC_Set_User_Data";
    }
    case 13: {
        char data[64] = {};
        // The stated capacity runs from 0 to 64 and so does not exceed the buffer, while small
        // values ask for less room than the stored data may need.
        HC_Show_One_User_Data(static_cast<long long>(in_.Below(4)) - 1, in_.Bool() ? data : nullptr,
                              static_cast<long long>(in_.Below(sizeof data + 1)));
        return "HC_Show_One_User_Data";
    }
    case 14:
        HC_UnSet_One_User_Data(static_cast<long long>(in_.Below(4)) - 1);
        return "HC_UnSet_One_User_Data";
    default:
        HC_Relinquish_Memory();
        return "HC_Relinquish_Memory";
    }
}

// Counts can be negative, and the arrays are then sized as if the count were zero. In the array
// calls, a byte below 8, one value in 32, replaces the pointer by null while the count stays as
// drawn.
std::string HcCallPlayer::playGeometry()
{
    switch (in_.Below(10)) {
    case 0: {
        const int pointCount = static_cast<int>(in_.Below(kMaxCount)) - 2;
        std::vector<float> points = in_.Floats(static_cast<size_t>(std::max(pointCount, 0)) * 3);
        const int faceLength = static_cast<int>(in_.Below(kMaxCount)) - 2;
        std::vector<int> faces(static_cast<size_t>(std::max(faceLength, 0)));
        for (int& entry : faces) {
            // The bound is three above the point count, so some entries point just past the
            // points: with 4 points the values are 0 to 6, and 4, 5 and 6 are out of range. The
            // remaining 16 of 256 byte values give an arbitrary integer, negative ones included.
            entry = in_.Byte() < 240 ? static_cast<int>(in_.Below(static_cast<unsigned>(std::max(pointCount, 0) + 3)))
                                     : in_.Raw<int>();
        }
        remember(HC_Insert_Shell(pointCount, in_.Byte() < 8 ? nullptr : points.data(), faceLength,
                                 in_.Byte() < 8 ? nullptr : faces.data()));
        return "HC_Insert_Shell";
    }
    case 1:
    case 2: {
        const int count = static_cast<int>(in_.Below(kMaxCount)) - 2;
        std::vector<float> points = in_.Floats(static_cast<size_t>(std::max(count, 0)) * 3);
        const float* data = in_.Byte() < 8 ? nullptr : points.data();
        remember(in_.Bool() ? HC_Insert_Polyline(count, data) : HC_Insert_Polygon(count, data));
        return "HC_Insert_Polyline/Polygon";
    }
    case 3:
        remember(HC_Insert_Marker(in_.Double(), in_.Double(), in_.Double()));
        return "HC_Insert_Marker";
    case 4: {
        static const char* const encodings[] = {"wcs", "utf16", "utf8", "iso latin one", "ebcdic", ""};
        const char* encoding = encodings[in_.Below(6)];
        std::u16string text = in_.WideText(8);
        const std::string narrow = in_.Text(8);
        const void* data = in_.Bool() ? static_cast<const void*>(text.c_str()) : narrow.c_str();
        remember(HC_Insert_Text_With_Encoding(in_.Double(), in_.Double(), in_.Double(),
                                              in_.Byte() < 8 ? nullptr : encoding, in_.Byte() < 8 ? nullptr : data));
        return std::string("HC_Insert_Text_With_Encoding ") + encoding;
    }
    case 5:
        if (in_.Bool()) {
            HC_Open_Geometry(key());
            return "HC_Open_Geometry";
        }
        HC_Close_Geometry();
        return "HC_Close_Geometry";
    case 6:
        if (in_.Bool()) {
            // Vertex indices run from -2 to 9, and the call can come without an open geometry,
            // since opening one is a step of its own.
            HC_Open_Vertex(static_cast<int>(in_.Below(12)) - 2);
            return "HC_Open_Vertex";
        }
        HC_Close_Vertex();
        return "HC_Close_Vertex";
    case 7:
        HC_Set_Normal(in_.Double(), in_.Double(), in_.Double());
        return "HC_Set_Normal";
    case 8: {
        const int count = static_cast<int>(in_.Below(12)) - 2;
        std::vector<float> normals = in_.Floats(static_cast<size_t>(std::max(count, 0)) * 3);
        // The offset, from -1 to 4, is drawn apart from the count, so offset plus count can run
        // past the faces of the shell. The array itself still holds three floats for each counted
        // face.
        HC_MSet_Face_Normals(key(), static_cast<int>(in_.Below(6)) - 1, count,
                             in_.Byte() < 8 ? nullptr : normals.data());
        return "HC_MSet_Face_Normals";
    }
    default: {
        const int count = static_cast<int>(in_.Below(12)) - 2;
        std::vector<float> colors = in_.Floats(static_cast<size_t>(std::max(count, 0)) * 3);
        static const char* const types[] = {"face", "faces", "edge", "marker", "markers", "lines", ""};
        HC_MSet_Vertex_Colors_By_Value(key(), types[in_.Below(7)], static_cast<int>(in_.Below(6)) - 1,
                                       in_.Bool() ? "RGB" : "hsv", count,
                                       in_.Byte() < 8 ? nullptr : colors.data());
        return "HC_MSet_Vertex_Colors_By_Value";
    }
    }
}

std::string HcCallPlayer::playAttributes()
{
    switch (in_.Below(6)) {
    case 0:
        HC_Set_Line_Weight(in_.Double());
        return "HC_Set_Line_Weight";
    case 1:
        HC_Set_Marker_Size(in_.Double());
        return "HC_Set_Marker_Size";
    case 2:
        HC_Set_Text_Spacing(in_.Double());
        return "HC_Set_Text_Spacing";
    case 3: {
        float matrix[16];
        for (float& value : matrix) {
            value = in_.Float();
        }
        // The matrix is filled before null is chosen, so the sixteen draws are consumed either
        // way.
        HC_Set_Modelling_Matrix(in_.Byte() < 8 ? nullptr : matrix);
        return "HC_Set_Modelling_Matrix";
    }
    case 4: {
        char spec[HC_TEXT_MAX] = {};
        if (in_.Bool()) {
            HC_Show_Color(spec);
        } else {
            HC_Show_Visibility(spec);
        }
        return "HC_Show_Color/Visibility";
    }
    default: {
        float matrix[16] = {};
        HC_Show_Modelling_Matrix(in_.Byte() < 8 ? nullptr : matrix);
        return "HC_Show_Modelling_Matrix";
    }
    }
}

// The three buffers have the capacities the header defines for their kind of text and start out
// zeroed. Results that are keys go through remember and widen the pool for later steps.
std::string HcCallPlayer::playQueries()
{
    char text[HC_TEXT_MAX] = {};
    char status[HC_KEY_STATUS_MAX] = {};
    char type[HC_KEY_TYPE_MAX] = {};
    const std::string path = pathname();
    switch (in_.Below(12)) {
    case 0:
        HC_Show_Key_Status(key(), in_.Byte() < 8 ? nullptr : status);
        return "HC_Show_Key_Status";
    case 1:
        HC_Show_Key_Type(key(), in_.Byte() < 8 ? nullptr : type);
        return "HC_Show_Key_Type";
    case 2:
        remember(HC_Show_Original_Key(key()));
        return "HC_Show_Original_Key";
    case 3:
        remember(HC_Show_Owner(maybeNull(path), in_.Bool() ? text : nullptr));
        return "HC_Show_Owner " + path;
    case 4:
        remember(HC_Show_Owner_By_Key(key(), in_.Bool() ? text : nullptr));
        return "HC_Show_Owner_By_Key";
    case 5:
        remember(HC_Show_Include_Segment(key(), in_.Bool() ? text : nullptr));
        return "HC_Show_Include_Segment";
    case 6:
        HC_Show_Segment(key(), in_.Byte() < 8 ? nullptr : text);
        return "HC_Show_Segment";
    case 7:
        HC_Show_Pathname_Expansion(maybeNull(path), in_.Byte() < 8 ? nullptr : text);
        return "HC_Show_Pathname_Expansion " + path;
    case 8:
        // Beginning, reading and ending a search are separate steps, so a search can be read
        // without having begun, begun twice, or left open. Both temporaries live until the call
        // returns.
        HC_Begin_Contents_Search(maybeNull(path), maybeNull(optionText()));
        return "HC_Begin_Contents_Search " + path;
    case 9: {
        HC_KEY found = -1;
        const unsigned rounds = in_.Below(6);
        for (unsigned i = 0; i < rounds; ++i) {
            // A null result pointer leaves found as it was. If the call still reports success in
            // the first round, remember sees -1 and demands an error record.
            if (!HC_Find_Contents(in_.Byte() < 8 ? nullptr : type, in_.Byte() < 8 ? nullptr : &found)) {
                break;
            }
            remember(found);
        }
        return "HC_Find_Contents";
    }
    case 10:
        HC_End_Contents_Search();
        return "HC_End_Contents_Search";
    default: {
        float min[3] = {};
        float max[3] = {};
        if (in_.Bool()) {
            HC_Compute_Circumcuboid(maybeNull(path), min, max);
        } else {
            HC_Compute_Circumcuboid_By_Key(key(), min, max);
        }
        return "HC_Compute_Circumcuboid";
    }
    }
}

std::string HcCallPlayer::playSelection()
{
    const std::string path = pathname();
    switch (in_.Below(7)) {
    case 0: {
        static const char* const displays[] = {"?Picture", "/display/view0/picture", "/", "", "?nowhere"};
        HC_Compute_Selection_By_Area(displays[in_.Below(5)], maybeNull(path), in_.Bool() ? "v" : "^",
                                     in_.Double(), in_.Double(), in_.Double(), in_.Double());
        return "HC_Compute_Selection_By_Area " + path;
    }
    case 1:
        HC_Find_Related_Selection();
        return "HC_Find_Related_Selection";
    case 2: {
        int count = 0;
        HC_KEY keys[HC_SELECTION_KEYS_MAX] = {};
        HC_Show_Selection_Keys(in_.Byte() < 8 ? nullptr : &count, keys);
        // The array holds HC_SELECTION_KEYS_MAX entries, so the loop is capped there whatever
        // count reports. When null was passed, count is still 0 and nothing is read.
        for (int i = 0; i < std::min(count, HC_SELECTION_KEYS_MAX); ++i) {
            remember(keys[i]);
        }
        return "HC_Show_Selection_Keys";
    }
    case 3: {
        int count = 0;
        // The room offered is 0 to 39 keys, drawn without regard to the size of the selection, so
        // the call also has to cope with too little space.
        std::vector<HC_KEY> keys(in_.Below(40));
        HC_Show_Selection_Keys_Count(&count);
        HC_Show_Selection_Keys_Sized(static_cast<int>(keys.size()), &count, keys.data());
        return "HC_Show_Selection_Keys_Sized";
    }
    case 4: {
        float p[6] = {};
        HC_Show_Selection_Position(&p[0], &p[1], &p[2], &p[3], &p[4], in_.Byte() < 8 ? nullptr : &p[5]);
        char text[HC_TEXT_MAX] = {};
        HC_Show_Selection_Pathname(text);
        return "HC_Show_Selection_Position";
    }
    case 5: {
        const float in[3] = {in_.Float(), in_.Float(), in_.Float()};
        float out[3] = {};
        float matrix[16] = {};
        const char* from = kCoordinateSystems[in_.Below(6)];
        const char* to = kCoordinateSystems[in_.Below(6)];
        if (in_.Bool()) {
            HC_Compute_Coordinates(maybeNull(path), from, in, to, out);
        } else {
            HC_Compute_Transform(maybeNull(path), from, to, matrix);
        }
        return "HC_Compute_Coordinates/Transform " + path;
    }
    default: {
        const int count = static_cast<int>(in_.Below(8)) - 1;
        std::vector<float> points = in_.Floats(static_cast<size_t>(std::max(count, 0)) * 3);
        std::vector<float> out(points.size());
        float matrix[16];
        for (float& value : matrix) {
            value = in_.Float();
        }
        // Input and output have the same size, three floats per counted point. A count of -1 comes
        // with two empty vectors.
        HC_Compute_Transformed_Points(count, points.data(), matrix, out.data());
        return "HC_Compute_Transformed_Points";
    }
    }
}

std::string HcCallPlayer::playEmbedding()
{
    const std::string path = pathname();
    switch (in_.Below(7)) {
    case 0:
        GraphicsDb_Define_Alias(maybeNull("?" + in_.Text(6)), maybeNull(path));
        return "GraphicsDb_Define_Alias " + path;
    case 1:
        GraphicsDb_Set_Window(maybeNull(path), in_.Raw<std::int16_t>(), in_.Raw<std::int16_t>());
        return "GraphicsDb_Set_Window " + path;
    case 2: {
        const double position[3] = {in_.Double(), in_.Double(), in_.Double()};
        const double target[3] = {in_.Double(), in_.Double(), in_.Double()};
        const double up[3] = {in_.Double(), in_.Double(), in_.Double()};
        GraphicsDb_Set_Camera(maybeNull(path), position, target, up, in_.Double(), in_.Double(),
                              in_.Bool() ? "orthographic" : "perspective");
        return "GraphicsDb_Set_Camera " + path;
    }
    case 3: {
        static const char* const functions[] = {"HC_Open_Segment", "HC_Insert_Shell", "HC_Move_Key_By_Key",
                                                "HC_Renumber_Key", "HC_Set_User_Data", "HC_Include_Segment_By_Key"};
        // Nothing in the steps withdraws an injection before Run ends, so it can strike in a later
        // step than the one that set it.
        GraphicsDb_Inject(functions[in_.Below(6)], 1 + in_.Below(3),
                          in_.Bool() ? GRAPHICSDB_INJECT_FAIL : GRAPHICSDB_INJECT_THROW, "injected");
        return "GraphicsDb_Inject";
    }
    case 4: {
        GraphicsDb_Object object{};
        GraphicsDb_Inspect_Object(key(), &object);
        char text[256] = {};
        // The stated length runs from 0 to 255 and stays below the 256 bytes of the buffer.
        GraphicsDb_Inspect_Attribute(key(), "color", text, static_cast<int>(in_.Below(sizeof text)));
        return "GraphicsDb_Inspect";
    }
    case 5:
        return render(path);
    default: {
        GraphicsDb_Stats stats{};
        GraphicsDb_Statistics(&stats);
        return "GraphicsDb_Statistics";
    }
    }
}

std::string HcCallPlayer::render(const std::string& path)
{
    // Small windows keep a frame cheap; geometry, cameras and attributes are whatever the input made.
    const int width = 1 + static_cast<int>(in_.Below(40));
    const int height = 1 + static_cast<int>(in_.Below(40));
    if (in_.Bool()) {
        GraphicsDb_Set_Window(maybeNull(path), width, height);
    }
    // Now and then a size the window does not have, or no image at all, which must be refused.
    const int asked = in_.Below(8) == 0 ? width + 1 : width;
    // Sized from the width asked for, not from the window's, so the buffer fits the request even
    // when the two differ. A width of 10 and height of 5 with asked at 11 gives 4 * 11 * 5 = 220
    // bytes.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(4 * asked * height), 0);
    const double background[3] = {in_.Double(), in_.Double(), in_.Double()};
    GraphicsDb_Render(maybeNull(path), in_.Bool() ? background : nullptr, in_.Below(16) == 0 ? nullptr : rgba.data(),
                      asked, height);
    return "GraphicsDb_Render " + path + " " + std::to_string(asked) + " x " + std::to_string(height);
}

// Prefers keys the database handed out: with 7 in the pool, a byte of 100 picks index 100 % 7 = 2.
// While the pool is empty those byte values fall through to the fixed table, where a byte of 200
// gives entry 200 % 12 = 8, the key -5. From 224 on, the key is raw input bytes.
HC_KEY HcCallPlayer::key()
{
    const std::uint8_t kind = in_.Byte();
    if (kind < 160 && !keys_.empty()) {
        return keys_[kind % keys_.size()];
    }
    if (kind < 224) {
        static const HC_KEY special[] = {-1, 0, 1, 2, 5, -2, -3, -4, -5, -6, 9, 1000};
        return special[kind % 12];
    }
    return in_.Raw<HC_KEY>();
}

void HcCallPlayer::remember(HC_KEY key)
{
    // A failure result without its error record would be a failure reported as success.
    if (key == -1 && GraphicsDb_Error_Count() == errorsBefore_) {
        std::fprintf(stderr, "INVARIANT VIOLATED: a key result of -1 came without an error record\n");
        std::abort();
    }
    if (key == -1 || key == 0) {
        return;
    }
    // Drops the oldest key, so the pool stays at kMaxKeys and leans towards recent objects.
    // Duplicates are kept, which makes a repeated key more likely to be drawn.
    if (static_cast<int>(keys_.size()) >= kMaxKeys) {
        keys_.erase(keys_.begin());
    }
    keys_.push_back(key);
}

// Sixteen of 256 byte values give free text; the others join zero to four words from the table, so
// an empty path is possible.
std::string HcCallPlayer::pathname()
{
    if (in_.Byte() >= 240) {
        return in_.Text(24);
    }
    std::string path;
    const unsigned parts = in_.Below(5);
    for (unsigned i = 0; i < parts; ++i) {
        // The separator is sometimes left out, which runs two words into one: "a" and "b" become
        // "ab" instead of "a/b". The first word draws no separator byte.
        if (i > 0 && in_.Byte() < 200) {
            path += "/";
        }
        path += kPathWords[in_.Below(sizeof kPathWords / sizeof kPathWords[0])];
    }
    return path;
}

// Words are joined with nothing between them, since the table carries the syntax itself: "faces",
// "=" and "red" make "faces=red". Unbalanced quotes and brackets arise in the same way.
std::string HcCallPlayer::optionText()
{
    if (in_.Byte() >= 240) {
        return in_.Text(32);
    }
    std::string text;
    const unsigned words = in_.Below(10);
    for (unsigned i = 0; i < words; ++i) {
        text += kOptionWords[in_.Below(sizeof kOptionWords / sizeof kOptionWords[0])];
    }
    return text;
}

// Six of 256 byte values give null. Each use consumes a byte, also when the text is empty.
const char* HcCallPlayer::maybeNull(const std::string& text)
{
    // The pointer stays valid: every caller passes a string that outlives the call it is used in.
    return in_.Byte() < 6 ? nullptr : text.c_str();
}

} // namespace KavloFuzz
