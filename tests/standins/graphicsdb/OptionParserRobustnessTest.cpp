// Arbitrary option strings and pathnames never harm the database: every call gives a defined result and
// the database stays consistent.
#include "GraphicsDbFixture.h"

#include <cstdint>
#include <string>

namespace {

// Feeds generated text to the database through one open segment. A xorshift generator picks
// grammar fragments, and every draw advances the same state, so adding or removing a draw changes
// all the strings after it.
class Robustness : public GraphicsDbTest {
protected:
    // Strings built from the grammar's own characters and keywords, so that most get deep into parsing.
    std::string randomText()
    {
        static const char *const pieces[] = {"(", ")", ",", "=", " ", "no ", "\"", "'", "r", "g=", "b=0.5",
                                             "faces", "edges", "geometry", "markers only", "color", "lock",
                                             "attribute lock", "ignore subsegment locks", "visibility",
                                             "transmission", "on", "off", "-1e309", "1e-3", "name", "size",
                                             "wsu", "/", "?", "..", "\t", "x"};
        std::string out;
        // Gives 0 to 11 pieces, so the empty string is among the inputs.
        const int length = static_cast<int>(next() % 12);
        for (int i = 0; i < length; ++i)
            out += pieces[next() % (sizeof pieces / sizeof pieces[0])];
        return out;
    }
    std::uint64_t next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }

private:
    // Must not be zero: the shifts and xors would then yield zero forever. Being fixed, it makes
    // each run repeat the same strings.
    std::uint64_t state_ = 0x9e3779b97f4a7c15ull;
};

TEST_F(Robustness, RandomOptionStringsAndPathsAreHandled)
{
    void (*const setters[])(const char *) = {HC_Set_Color,       HC_Set_Visibility,    HC_Set_Rendering_Options,
                                             HC_Set_User_Options, HC_Set_Heuristics,   HC_Set_Text_Font,
                                             HC_Set_Text_Alignment, HC_Set_Line_Pattern, HC_Set_Marker_Symbol};
    HC_Open_Segment("/fuzz");
    const HC_KEY shell = triangle();
    char text[HC_TEXT_MAX];
    for (int i = 0; i < 3000; ++i) {
        const std::string s = randomText();
        // The setters take turns by index: with nine of them, i = 10 picks HC_Set_Visibility.
        setters[static_cast<std::size_t>(i) % (sizeof setters / sizeof setters[0])](s.c_str());
        HC_Show_Existence(s.c_str());
        HC_Show_One_Color(s.c_str(), text);
        HC_Show_Pathname_Expansion(s.c_str(), text);
        // The remainder 0 to 6 less 3 gives an index from -3 to 3, so negative ones and zero are
        // tried too.
        HC_Parse_String(s.c_str(), ",(", static_cast<int>(next() % 7) - 3, text);
        const float rgb[3] = {0.5f, 0.5f, 0.5f};
        HC_MSet_Vertex_Colors_By_Value(shell, s.c_str(), 0, "rgb", 1, rgb);
        HC_Set_Color_By_Value(s.c_str(), "rgb", 0.1, 0.2, 0.3);
        if (i % 10 == 0) {
            const HC_KEY key = HC_Create_Segment(s.c_str());
            // The segment /fuzz must survive: it is still open and holds the shell that later
            // rounds colour.
            if (key != -1 && key != GraphicsDb_Lookup("/fuzz") && key != -2)
                HC_Delete_By_Key(key);
        }
    }
    HC_Close_Segment();
    // One close matches the one open above, so any other depth means a call in the loop opened or
    // closed a segment.
    EXPECT_EQ(GraphicsDb_Open_Depth(), 0);
    HC_Open_Segment("/fuzz");
    HC_Show_Color(text);
    HC_Close_Segment();
    // What is shown parses back without complaint.
    GraphicsDb_Clear_Errors();
    HC_Open_Segment("/copy");
    // Takes the colours shown for /fuzz, after errors from the random strings were cleared, so a
    // counted error comes from this round trip.
    HC_Set_Color(text);
    HC_Close_Segment();
    EXPECT_EQ(GraphicsDb_Error_Count(), 0) << text << ": " << lastMessage();
}

} // namespace
