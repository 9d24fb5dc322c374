// The two fonts of the graphics layer. Both are data made at build time (fontgen) from Debian's
// font packages: the 8x8 bitmap font from a console font of console-setup, the small stroked
// font from a Hershey simplex face.
#pragma once

#include <cstdint>

namespace velt::bgi {

// 256 glyphs of 8 rows; bit 7 of a row is the leftmost pixel. Codes without a glyph are blank.
struct bitmap_font {
    static constexpr int cell = 8;
    std::uint8_t rows[256][cell];
};

// One stroked glyph: its advance runs from `left` to `right` (font units), its strokes are the
// points first .. first + count - 1 of the font's point table, a pen-up point between strokes.
struct stroke_glyph {
    std::int8_t left;
    std::int8_t right;
    std::uint16_t first;
    std::uint16_t count;
};

struct stroke_point {
    std::int8_t x;
    std::int8_t y;
};

// A stroked font in font units, y growing downwards. `top` is the top of the capitals (the
// text's top edge), `bottom` the lowest descender; the text height runs from top to bottom.
struct stroke_font {
    static constexpr std::int8_t pen_up = -128;  // x of a point that lifts the pen
    int first_char;                              // code of glyphs[0]
    int glyph_count;
    const stroke_glyph* glyphs;
    const stroke_point* points;
    int top;
    int bottom;
};

// The generated font tables (fonts_data.cpp in the build tree).
extern const bitmap_font default_font_data;
extern const stroke_font small_font_data;

}  // namespace velt::bgi
