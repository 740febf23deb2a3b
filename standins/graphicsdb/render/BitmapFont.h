// A small built-in font: 5 x 7 pixel glyphs for the printable ASCII characters, in cells of 6 x 8 (one
// blank column and one blank row). Other characters show as a hollow box.
#pragma once

#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API BitmapFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    static constexpr int kCellWidth = 6;
    static constexpr int kCellHeight = 8;

    // Whether the glyph of the character has its pixel at column (0 .. 4) and row (0 .. 6, top first).
    static bool pixel(unsigned int character, int column, int row);
};

} // namespace graphicsdb
