/*
 * Draws a line of text as upright blocks of a fixed bitmap font, enlarged to the size the state
 * asks for. The constructor settles scale, width and spacing within bounds, so that drawing need
 * not check them again. A text is first reduced to one code for each character cell; the run is
 * then placed around its anchor, and each set font pixel becomes a filled rectangle at the
 * anchor's depth and in its colour.
 */
#include "graphicsdb/render/TextStamp.h"

#include "core/Text.h"
#include "graphicsdb/render/BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace graphicsdb {
namespace {

// Gives the cell height in pixels. With neither size nor unit set, it is 12 points.
double cellPixels(const TextFont &font, double pixelsPerUnit, int windowHeight)
{
    const double size = font.size.value_or(12.0);
    switch (font.unit.value_or(SizeUnit::Points)) {
    case SizeUnit::Pixels:
        return size;
    case SizeUnit::Wsu:
    case SizeUnit::Oru:
        return size * pixelsPerUnit;
    case SizeUnit::Sru:
        // The size is a share of the window height: 0.5 in a window 101 pixels high gives 50.
        return size * (windowHeight - 1);
    case SizeUnit::Points:
        break;
    }
    return size * TextStamp::kPixelsPerPoint;
}

} // namespace

TextStamp::TextStamp(const NetState &state, double pixelsPerUnit, int windowHeight)
    : widthScale_(state.font.widthScale.value_or(1.0)), spacing_(state.textSpacing), alignment_(state.textAlignment)
{
    double cell = cellPixels(state.font, pixelsPerUnit, windowHeight);
    // Has to come before the clamp, which would let a value that is not a number through. An
    // infinite size also gets the font's own height, not the maximum.
    if (!std::isfinite(cell)) {
        cell = BitmapFont::kCellHeight;
    }
    // The scale is never below 1, so smaller requests are drawn at the font's own height.
    scale_ = std::clamp(cell, static_cast<double>(BitmapFont::kCellHeight), kMaxCellPixels) / BitmapFont::kCellHeight;
    if (!std::isfinite(widthScale_) || widthScale_ <= 0.0) {
        widthScale_ = 1.0;
    }
    widthScale_ = std::min(widthScale_, 8.0);
    if (!std::isfinite(spacing_)) {
        spacing_ = 1.0;
    }
    // Negative spacing becomes 0, which puts all characters in the same place.
    spacing_ = std::clamp(spacing_, 0.0, 8.0);
}

std::vector<unsigned int> TextStamp::characters(const Text &text)
{
    std::vector<unsigned int> out;
    const std::vector<unsigned char> &bytes = text.units();
    const int count = text.unitCount();
    if (unitSize(text.encoding()) == 2) {
        for (int i = 0; i < count; ++i) {
            std::uint16_t unit = 0;
            // Copied out because the byte buffer need not be aligned for 16-bit reads.
            std::memcpy(&unit, &bytes[2 * static_cast<std::size_t>(i)], sizeof unit);
            // Surrogate halves together name one character outside the font.
            if (unit >= 0xDC00 && unit <= 0xDFFF && !out.empty() && out.back() == 0xD800) {
                continue;
            }
            // Any first half is stored as 0xD800, so that the second half can recognise it: D83D
            // DE00 leaves one 0xD800. A second half with no first half before it is kept as its
            // own character.
            out.push_back(unit >= 0xD800 && unit <= 0xDBFF ? 0xD800 : unit);
        }
        return out;
    }
    for (int i = 0; i < count; ++i) {
        const unsigned char byte = bytes[static_cast<std::size_t>(i)];
        // In UTF-8 a sequence shows as one character; continuation bytes add nothing.
        if (text.encoding() == TextEncoding::Utf8 && (byte & 0xC0) == 0x80) {
            continue;
        }
        // The lead byte stands for the whole sequence: C3 A9 leaves just C3. In other one-byte
        // encodings each byte is a character.
        out.push_back(byte);
    }
    return out;
}

void TextStamp::fill(Rasterizer &raster, double x0, double y0, double x1, double y1, float z, const Rgb &color,
                     const Paint &paint) const
{
    RenderTarget &target = raster.target();
    // A pixel belongs to the block if x0 <= x < x1, and likewise in y. A block from 2.5 to 4 fills
    // column 3 and its neighbour from 4 to 5.5 fills 4 and 5, so touching blocks leave no gap and
    // plot no pixel twice, which would show when blending. The limits also keep plot inside the
    // target.
    const double left = std::max(0.0, std::ceil(x0));
    const double right = std::min(static_cast<double>(target.width()), std::ceil(x1));
    const double top = std::max(0.0, std::ceil(y0));
    const double bottom = std::min(static_cast<double>(target.height()), std::ceil(y1));
    for (int y = static_cast<int>(top); y < static_cast<int>(bottom); ++y) {
        for (int x = static_cast<int>(left); x < static_cast<int>(right); ++x) {
            target.plot(x, y, z, color, paint);
        }
    }
}

void TextStamp::draw(Rasterizer &raster, const std::vector<unsigned int> &characters, const ScreenVertex &anchor,
                     const Paint &paint) const
{
    if (characters.empty()) {
        return;
    }
    const double sx = scale_ * widthScale_;
    const double sy = scale_;
    const double advance = BitmapFont::kCellWidth * sx * spacing_;
    // The last character adds its glyph width, not a full advance, so no trailing space shifts
    // centred or right-aligned text: three characters span two advances and one glyph.
    const double width = advance * static_cast<double>(characters.size() - 1) + BitmapFont::kGlyphWidth * sx;
    const double height = BitmapFont::kGlyphHeight * sy;
    double left = anchor.x - width / 2.0;
    // '<' puts the left end at the anchor and '>' the right end; anything else centres the run.
    if (alignment_.horizontal == '<') {
        left = anchor.x;
    } else if (alignment_.horizontal == '>') {
        left = anchor.x - width;
    }
    double top = anchor.y - height / 2.0;
    // As y runs downwards, 'v' sets the text above the anchor and '^' below it.
    if (alignment_.vertical == 'v') {
        top = anchor.y - height;
    } else if (alignment_.vertical == '^') {
        top = anchor.y;
    }
    const RenderTarget &target = raster.target();
    if (left > target.width() || top > target.height() || left + width < 0.0 || top + height < 0.0) {
        return;
    }
    const float z = static_cast<float>(anchor.z);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Multiplied out from the left end rather than added up, so rounding does not build up
        // along the run.
        const double x = left + advance * static_cast<double>(i);
        for (int row = 0; row < BitmapFont::kGlyphHeight; ++row) {
            for (int column = 0; column < BitmapFont::kGlyphWidth; ++column) {
                if (BitmapFont::pixel(characters[i], column, row)) {
                    // The far edges use the same expressions as the near edges of the next column
                    // and row, which lets neighbouring blocks meet exactly.
                    fill(raster, x + column * sx, top + row * sy, x + (column + 1) * sx, top + (row + 1) * sy, z,
                         anchor.color, paint);
                }
            }
        }
    }
}

} // namespace graphicsdb
