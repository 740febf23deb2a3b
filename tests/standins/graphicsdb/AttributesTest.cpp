// Attribute setters: the option strings the back-end passes parse to the intended settings, and the
// show functions give them back.
#include "GraphicsDbFixture.h"

#include <cstring>
#include <limits>
#include <string>

namespace {

using Attributes = GraphicsDbTest;

// A modelling matrix is checked whole before it is taken: a value that is NaN or infinite in any place
// refuses the matrix and keeps the one set before; any finite value, however large or small, is taken.
TEST_F(Attributes, ModellingMatrixRefusedForAnyValueNotFiniteWhereverItIs)
{
    using Limits = std::numeric_limits<float>;
    // Scale 2 with a translation of 1, 2, 3 in elements 12 to 14. As it is not the identity, a
    // refusal that reset the matrix would be noticed.
    const float before[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    HC_Open_Segment("/m");
    for (int place = 0; place < 16; ++place) {
        for (float bad : {Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity()}) {
            // Set again for each bad value, so that a matrix wrongly taken in one round cannot
            // affect the next. The errors are cleared after it, which leaves the count of 1 to the
            // bad matrix alone.
            HC_Set_Modelling_Matrix(before);
            GraphicsDb_Clear_Errors();
            float matrix[16];
            std::memcpy(matrix, before, sizeof matrix);
            matrix[place] = bad;
            HC_Set_Modelling_Matrix(matrix);
            SCOPED_TRACE("place " + std::to_string(place) + ", value " + std::to_string(bad));
            EXPECT_EQ(GraphicsDb_Error_Count(), 1);
            EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_VALUE);
            EXPECT_EQ(lastMessage(), "value is NaN or infinite");
            float shown[16];
            HC_Show_Modelling_Matrix(shown);
            // The comparison is by bytes, so the kept matrix has to be the same bit for bit.
            EXPECT_EQ(std::memcmp(shown, before, sizeof shown), 0);
        }
        // The largest values of both signs must not count as infinite, and the smallest denormal
        // must not be flushed to zero. Negative zero equals zero under ==, so only the byte
        // comparison below shows that its sign is kept.
        for (float good : {Limits::max(), -Limits::max(), Limits::denorm_min(), -0.0f}) {
            GraphicsDb_Clear_Errors();
            float matrix[16];
            std::memcpy(matrix, before, sizeof matrix);
            matrix[place] = good;
            HC_Set_Modelling_Matrix(matrix);
            EXPECT_EQ(GraphicsDb_Error_Count(), 0);
            float shown[16];
            HC_Show_Modelling_Matrix(shown);
            EXPECT_EQ(std::memcmp(shown, matrix, sizeof shown), 0) << "place " << place << ", value " << good;
        }
    }
    HC_Close_Segment();
}

// One setter with its input and the text expected back. The attribute is the name under which the
// result is read, which may be narrower than what the setter covers, such as "color faces" for
// HC_Set_Color.
struct OptionCase {
    const char *name;
    void (*set)(const char *);
    std::vector<const char *> strings;   // applied in order to a fresh segment
    const char *attribute;
    const char *expected;
};

class OptionStrings : public GraphicsDbTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionStrings, ParseToTheIntendedSetting)
{
    const OptionCase &c = GetParam();
    // The key outlives the open segment: the setters work on whatever is open, while the attribute
    // is read by key after the close.
    const HC_KEY segment = HC_Open_Segment("/s");
    for (const char *text : c.strings)
        c.set(text);
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Error_Count(), 0) << lastMessage();
    EXPECT_EQ(attribute(segment, c.attribute), c.expected);
}

// The expected text is a normal form, not an echo of the input. Parts come in a fixed order, so
// cutting planes follow edges although they were set first, and numbers lose trailing zeros,
// 12.000000 becoming 12. Wide names are spread out: "geometry=off" turns off seven kinds, and
// "markers" sets both markers only and vertices. Repeated calls merge by part: a later edges
// setting replaces the earlier one, while a transmission joins the diffuse colour already there
// and a second lock adds to the first. A font size without a unit is read as points.
const OptionCase kOptionCases[] = {
    {"HiddenStyle", HC_Set_Visibility, {"geometry=off", "lights = on", "cutting planes = on", "cut geometry = on"},
     "visibility",
     "faces=off,edges=off,lines=off,polygons=off,markers only=off,vertices=off,text=off,lights=on,cutting planes=on,"
     "cut geometry=on"},
    {"FilterPmiPieces", HC_Set_Visibility, {"lines= on", " polygons= off", " text= off", " markers= on"}, "visibility",
     "lines=on,polygons=off,markers only=on,vertices=on,text=off"},
    {"MarkersOnlyIsNotMarkers", HC_Set_Visibility, {"markers only= off"}, "visibility", "markers only=off"},
    {"LaterSettingWins", HC_Set_Visibility, {"edges = on", "edges = off", "faces= off", "no text"}, "visibility",
     "faces=off,edges=off,text=off"},
    {"CaseAndBlanks", HC_Set_Visibility, {"  Cutting   Planes =  ON ,EDGES=Off"}, "visibility",
     "edges=off,cutting planes=on"},
    {"LockColor", HC_Set_Rendering_Options, {"attribute lock = color"}, "locks",
     "color=(faces,edges,lines,markers,text)"},
    {"LockVisibility", HC_Set_Rendering_Options, {"attribute lock=visibility"}, "locks",
     "visibility=(faces,edges,lines,polygons,markers only,vertices,text,lights,cutting planes,cut geometry)"},
    {"LockEdgeColor", HC_Set_Rendering_Options, {"attribute lock = ( color = edges )"}, "locks", "color=(edges)"},
    {"LocksAdd", HC_Set_Rendering_Options, {"attribute lock = (color = edges)", "attribute lock = (visibility = faces)"},
     "locks", "color=(edges),visibility=(faces)"},
    {"NoAttributeLockClears", HC_Set_Rendering_Options, {"attribute lock = color", "no attribute lock"}, "locks", ""},
    {"IgnoreLocks", HC_Set_Rendering_Options, {"ignore subsegment locks = color"}, "ignore locks",
     "color=(faces,edges,lines,markers,text)"},
    {"FacesTransmission", HC_Set_Color, {"faces = (transmission = (r=0.498039 g=0.498039 b=0.498039))"}, "color faces",
     "(transmission=(r=0.498039 g=0.498039 b=0.498039))"},
    {"LinesTransmission", HC_Set_Color, {"lines = (transmission = (r=1.000000 g=1.000000 b=1.000000))"},
     "color lines", "(transmission=(r=1 g=1 b=1))"},
    {"DiffuseAndTransmissionMerge", HC_Set_Color,
     {"faces = (r=1 g=0.8 b=0)", "faces = (transmission = (r=0.5, g=0.5, b=0.5))"}, "color faces",
     "(diffuse=(r=1 g=0.8 b=0),transmission=(r=0.5 g=0.5 b=0.5))"},
    {"ColorNamesAndGeometry", HC_Set_Color, {"geometry = red", "edges = (diffuse = blue)"}, "color",
     "faces=(r=1 g=0 b=0),edges=(r=0 g=0 b=1),lines=(r=1 g=0 b=0),markers=(r=1 g=0 b=0),text=(r=1 g=0 b=0)"},
    {"HighlightUserOption", HC_Set_User_Options, {"displayname=highlight"}, "user options", "displayname=highlight"},
    {"UserOptionsMerge", HC_Set_User_Options, {"stylefor=hiddengeometry", "StyleFor = Topology Edges", "a=1"},
     "user options", "a=1,stylefor=Topology Edges"},
    {"Culling", HC_Set_Heuristics, {"culling = off"}, "heuristics", "culling=off"},
    {"FontWithoutWidth", HC_Set_Text_Font, {"name = QRISO1.otf, size = 12.000000 wsu, transforms=on "}, "text font",
     "name=QRISO1.otf,size=12 wsu,transforms=on"},
    {"FontWithWidth", HC_Set_Text_Font, {"name = SEGUISYM.ttf, size = 3.500000 wsu, transforms=on , width scale = 0.500000"},
     "text font", "name=SEGUISYM.ttf,size=3.5 wsu,transforms=on,width scale=0.5"},
    {"FontFieldsSeparately", HC_Set_Text_Font, {"size = 10", "name = 'Arial, Bold'"}, "text font",
     "name=Arial, Bold,size=10 points"},
    {"Alignment", HC_Set_Text_Alignment, {"<v"}, "text alignment", "<v"},
    {"LinePattern", HC_Set_Line_Pattern, {"- -"}, "line pattern", "- -"},
    {"MarkerSymbol", HC_Set_Marker_Symbol, {"."}, "marker symbol", "."},
};

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Parts, OptionStrings, ::testing::ValuesIn(kOptionCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Attributes, BadClausesAreSkippedAndSyntaxErrorsApplyNothing)
{
    const HC_KEY s = HC_Open_Segment("/s");
    // The unknown clause stands between two good ones, to show that parsing goes on after it: both
    // faces and edges are set.
    HC_Set_Visibility("faces=off, sparkles=on, edges=off");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_UNKNOWN_OPTION);
    EXPECT_NE(lastMessage().find("sparkles=on"), std::string::npos);
    EXPECT_EQ(attribute(s, "visibility"), "faces=off,edges=off");
    // Here the name is known and only the value is wrong, which gives a different code. The text
    // setting stays unset, as the later read of the visibility shows.
    HC_Set_Visibility("text=maybe");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_OPTION_VALUE);
    // Unlike an unknown clause, broken syntax discards the whole string. The first one begins with
    // a valid "text=off", yet text is still missing from the visibility read after the loop, so
    // nothing may be applied before the full string has parsed.
    for (const char *broken : {"text=off, (lines=off", "text=off)", "text=", "text=\"off"}) {
        // Without this, the code left by the previous string would satisfy the check for the next
        // one.
        GraphicsDb_Clear_Errors();
        HC_Set_Visibility(broken);
        EXPECT_EQ(lastCode(), GRAPHICSDB_E_OPTION_SYNTAX) << broken;
    }
    EXPECT_EQ(attribute(s, "visibility"), "faces=off,edges=off");
    GraphicsDb_Clear_Errors();
    HC_Set_Visibility("");
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    // Out-of-range components are pulled to the nearest limit and the colour is still set: 2
    // becomes 1, -1 becomes 0, and 0.5 stays. The code is a warning, not a refusal.
    HC_Set_Color("faces = (r=2 g=-1 b=0.5)");
    EXPECT_EQ(lastCode(), GRAPHICSDB_W_CLAMPED);
    EXPECT_EQ(attribute(s, "color faces"), "(r=1 g=0 b=0.5)");
    HC_Set_Line_Pattern("dotted");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_OPTION_VALUE);
    HC_Set_Line_Weight(-1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_VALUE);
    HC_Set_Marker_Symbol("");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_VALUE);
    HC_Set_Text_Alignment("<<");
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_OPTION_VALUE);
    HC_Close_Segment();
}

TEST_F(Attributes, ColorByValueIsStoredAsFloat)
{
    const HC_KEY s = HC_Open_Segment("/s");
    // The float nearest to 0.8, widened to double, is about 0.800000012. It reads back as 0.8 only
    // if the value is narrowed to float again and printed with a float's digits.
    const double c = static_cast<double>(204.0f / 255.0f);
    HC_Set_Color_By_Value("geometry", "RGB", 1.0, c, 0.0);
    // The colour model is accepted in either case. The edges take their own colour here, while
    // faces and lines keep the one set through geometry.
    HC_Set_Color_By_Value("edges", "rgb", 0.25, 0.5, 0.75);
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);
    EXPECT_EQ(attribute(s, "color faces"), "(r=1 g=0.8 b=0)");
    EXPECT_EQ(attribute(s, "color edges"), "(r=0.25 g=0.5 b=0.75)");
    char text[HC_TEXT_MAX];
    HC_Show_One_Color("faces", text);
    EXPECT_STREQ(text, "(r=1 g=0.8 b=0)");
    HC_Show_One_Color("lines", text);
    EXPECT_STREQ(text, "(r=1 g=0.8 b=0)");
    // An unsupported colour model counts as a bad value, whereas an unknown geometry name in the
    // next call counts as an unknown option.
    HC_Set_Color_By_Value("geometry", "HLS", 1, 1, 1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_BAD_OPTION_VALUE);
    HC_Set_Color_By_Value("glitter", "RGB", 1, 1, 1);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_UNKNOWN_OPTION);
    HC_Close_Segment();
}

TEST_F(Attributes, ShowFunctionsReadTheCurrentSegmentAndParseBack)
{
    HC_Open_Segment("/s");
    char text[HC_TEXT_MAX];
    HC_Show_One_Color("faces", text);
    EXPECT_STREQ(text, "");
    HC_Show_Visibility(text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(HC_Show_Existence("color"), 0);
    float m[16];
    // A segment with no matrix of its own shows the identity, so the diagonal is 1 and the
    // translation 0.
    HC_Show_Modelling_Matrix(m);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[12], 0.0f);
    // Asking for attributes that are not set is no error; only a name the database does not know
    // is, as "pixie dust" shows further down.
    EXPECT_EQ(GraphicsDb_Error_Count(), 0);

    HC_Set_Color("faces = (r=1 g=0 b=0), markers = (transmission = gray)");
    HC_Set_Visibility("faces=on,edges=off");
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
    HC_Set_Modelling_Matrix(moved);
    EXPECT_EQ(HC_Show_Existence("color"), 1);
    // The result is a sum over the listed names: one for the matrix and one for the visibility.
    EXPECT_EQ(HC_Show_Existence("modelling matrix, visibility"), 2);
    HC_Show_Color(text);
    EXPECT_STREQ(text, "faces=(r=1 g=0 b=0),markers=(transmission=(r=0.5 g=0.5 b=0.5))");
    HC_Show_Visibility(text);
    EXPECT_STREQ(text, "faces=on,edges=off");
    HC_Show_Modelling_Matrix(m);
    EXPECT_EQ(m[12], 5.0f);
    EXPECT_EQ(m[14], 7.0f);
    EXPECT_EQ(HC_Show_Existence("pixie dust"), 0);
    EXPECT_EQ(lastCode(), GRAPHICSDB_E_UNKNOWN_OPTION);

    // What the show functions write parses back through the setters.
    HC_Show_Color(text);
    // The text was read while "/s" was the open segment, because the show functions look only
    // there. Opening "/copy" on top of it makes the setter write to the copy, and the close
    // returns to "/s".
    const HC_KEY copy = HC_Open_Segment("/copy");
    HC_Set_Color(text);
    HC_Close_Segment();
    EXPECT_EQ(attribute(copy, "color"), "faces=(r=1 g=0 b=0),markers=(transmission=(r=0.5 g=0.5 b=0.5))");
    HC_Close_Segment();
}

TEST_F(Attributes, ExistenceCountsItemsAndUserData)
{
    HC_Open_Segment("/s");
    triangle();
    triangle();
    HC_Insert_Marker(0, 0, 0);
    HC_Create_Segment("child");
    const int one = 1;
    // The two entries use different keys, 3 and 4, so both are kept and counted.
    HC_Set_User_Data(3, &one, sizeof one);
    HC_Set_User_Data(4, &one, sizeof one);
    EXPECT_EQ(HC_Show_Existence("shells"), 2);
    // Two shells and one marker make 3; the child segment is not geometry.
    EXPECT_EQ(HC_Show_Existence("geometry"), 3);
    // One child segment plus two user data entries.
    EXPECT_EQ(HC_Show_Existence("segment, user data"), 3);
    HC_Close_Segment();
}

TEST_F(Attributes, ExactDoublesRoundTrip)
{
    const HC_KEY s = HC_Open_Segment("/s");
    HC_Set_Marker_Size(0.5);
    // The float 0.1f widened to double is not 0.1, and the attribute has to show it with a
    // double's digits, as 0.10000000149011612. Colours differ here: they print with a float's
    // digits.
    HC_Set_Marker_Size(static_cast<double>(0.1f));   // the last call wins
    // Zero is a valid weight, although a negative one is refused; text spacing does accept a
    // negative value.
    HC_Set_Line_Weight(0);
    HC_Set_Text_Spacing(-1.25);
    HC_Close_Segment();
    EXPECT_EQ(attribute(s, "marker size"), "0.10000000149011612");
    EXPECT_EQ(attribute(s, "line weight"), "0");
    EXPECT_EQ(attribute(s, "text spacing"), "-1.25");
}

} // namespace
