// Text drawn with the built-in font, upright on the screen at its anchor's pixel, sized by the
// segment's text font (points, pixels, or world and object units scaled through the view), aligned by the
// text alignment, spread by the text spacing and widened by the font's width scale.
#pragma once

#include "core/NetState.h"
#include "graphicsdb/render/Rasterizer.h"

#include <vector>

namespace graphicsdb {

class Text;

class TextStamp {
public:
    // Glyph cells are never drawn smaller than the font's own pixels, nor taller than this.
    static constexpr double kMaxCellPixels = 256.0;
    static constexpr double kPixelsPerPoint = 96.0 / 72.0;

    // pixelsPerUnit: how many pixels one unit of the text's object space covers at its anchor.
    TextStamp(const NetState &state, double pixelsPerUnit, int windowHeight);

    // The characters of the text, one code point (or code unit) each.
    static std::vector<unsigned int> characters(const Text &text);

    void draw(Rasterizer &raster, const std::vector<unsigned int> &characters, const ScreenVertex &anchor,
              const Paint &paint) const;

private:
    void fill(Rasterizer &raster, double x0, double y0, double x1, double y1, float z, const Rgb &color,
              const Paint &paint) const;

    double scale_;
    double widthScale_;
    double spacing_;
    TextAlignment alignment_;
};

} // namespace graphicsdb
