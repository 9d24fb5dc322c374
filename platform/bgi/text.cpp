// Text in the two fonts: the 8x8 bitmap font, scaled by whole pixels, and the small stroked
// font, whose capitals are 2 pixels tall per step of size (12 pixels at size 6, a text height of
// 16 with the descenders).
#include <cmath>
#include <cstring>

#include "device.hpp"
#include "fonts.hpp"

namespace velt::bgi {

using detail::dev;

namespace {

constexpr int min_size = 1;
constexpr int max_size = 10;
constexpr int max_font_number = 10;
// Stroked font scale: cap_pixels_per_size pixels of capital height per step of size, over the
// face's capital height in font units (from its top line to its base line).
constexpr int cap_pixels_per_size = 2;
constexpr int cap_units = 21;

double stroke_scale(int size) {
    // At size 6 this is 2 * 6 / 21, about 0.571 pixels per unit, which makes a capital of 21 units
    // 12 pixels tall.
    return double(cap_pixels_per_size * size) / cap_units;
}

int round_px(double v) {
    return int(std::lround(v));
}

const stroke_glyph* glyph_of(unsigned char c) {
    const stroke_font& f = small_font_data;
    int i = int(c) - f.first_char;
    // Characters outside the font's run of glyphs give nullptr; measuring and drawing both skip
    // them, so they take no width.
    if (i < 0 || i >= f.glyph_count) return nullptr;
    return &f.glyphs[i];
}

int stroke_units(const char* s) {
    // The sum stays in font units and the caller rounds it once. At size 4 (scale 8/21) three
    // glyphs of 10 units make 11 pixels; rounding each to 4 first would make 12.
    int units = 0;
    for (; *s; ++s)
        if (const stroke_glyph* g = glyph_of(static_cast<unsigned char>(*s)))
            units += g->right - g->left;
    return units;
}

void draw_bitmap_text(detail::device& d, int x, int y, const char* s, int size) {
    for (; *s; ++s, x += bitmap_font::cell * size) {
        const std::uint8_t* rows = default_font_data.rows[static_cast<unsigned char>(*s)];
        // The top bit of a row is its leftmost pixel. Each set bit becomes a block of size x size
        // pixels, and clear bits leave the background alone: at size 2, row 1 and column 3 fill x
        // + 6 to x + 7 and y + 2 to y + 3.
        for (int r = 0; r < bitmap_font::cell; ++r)
            for (int c = 0; c < bitmap_font::cell; ++c)
                if (rows[r] & (0x80 >> c))
                    for (int dy = 0; dy < size; ++dy)
                        for (int dx = 0; dx < size; ++dx)
                            detail::plot(d, x + c * size + dx, y + r * size + dy, d.color);
    }
}

void draw_stroke_text(detail::device& d, int x, int y, const char* s, int size) {
    const stroke_font& f = small_font_data;
    double scale = stroke_scale(size);
    int units = 0;
    for (; *s; ++s) {
        const stroke_glyph* g = glyph_of(static_cast<unsigned char>(*s));
        if (g == nullptr) continue;
        // Starting each glyph with the pen up keeps a letter from being joined to the one before.
        bool pen_down = false;
        int last_x = 0, last_y = 0;
        for (int i = 0; i < g->count; ++i) {
            const stroke_point& p = f.points[g->first + i];
            // Here x is a marker, not a coordinate: it ends the stroke, and the next point begins
            // a new one.
            if (p.x == stroke_font::pen_up) {
                pen_down = false;
                continue;
            }
            // The whole distance from the start of the text is scaled and then rounded, as
            // textwidth does, so the drawn text keeps to its measured width.
            int px = x + round_px((units + p.x - g->left) * scale);
            int py = y + round_px((p.y - f.top) * scale);
            // The first point of a stroke is plotted by itself, so a stroke of one point still
            // shows as a dot.
            if (pen_down)
                detail::draw_line(d, last_x, last_y, px, py, d.color);
            else
                detail::plot(d, px, py, d.color);
            pen_down = true;
            last_x = px;
            last_y = py;
        }
        units += g->right - g->left;
    }
}

}  // namespace

// A refused font or direction sets the result code and leaves the current style untouched, since
// nothing is stored until the checks are done. A size out of range is not refused but clamped: 0
// becomes 1 and 15 becomes 10.
void settextstyle(int font, int direction, int charsize) {
    auto& d = dev();
    if (font < DEFAULT_FONT || font > max_font_number) {
        d.result = grInvalidFontNum;
        return;
    }
    // Only the small stroked font is linked into the program; the others would be font files.
    if (font != DEFAULT_FONT && (font != SMALL_FONT || !d.small_font_registered)) {
        d.result = grFontNotFound;
        return;
    }
    if (direction != HORIZ_DIR) {
        d.result = grError;
        return;
    }
    if (charsize < min_size) charsize = min_size;
    if (charsize > max_size) charsize = max_size;
    d.text.font = font;
    d.text.direction = direction;
    d.text.charsize = charsize;
}

void settextjustify(int horiz, int vert) {
    // Both values are checked before either is stored, so a bad one leaves the old pair in force.
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) {
        dev().result = grError;
        return;
    }
    dev().text.horiz = horiz;
    dev().text.vert = vert;
}

void gettextsettings(textsettingstype* texttypeinfo) {
    *texttypeinfo = dev().text;
}

int textwidth(const char* textstring) {
    const auto& t = dev().text;
    if (t.font == DEFAULT_FONT)
        return int(std::strlen(textstring)) * bitmap_font::cell * t.charsize;
    return round_px(stroke_units(textstring) * stroke_scale(t.charsize));
}

// The height depends on font and size alone. For the stroked font it runs from the top line to the
// bottom line, descenders included, so it exceeds the height of a capital.
int textheight(const char* /*textstring*/) {
    const auto& t = dev().text;
    if (t.font == DEFAULT_FONT) return bitmap_font::cell * t.charsize;
    return round_px((small_font_data.bottom - small_font_data.top) * stroke_scale(t.charsize));
}

// Turns the anchor point into the top left corner that both drawing functions expect. Text 48
// pixels wide at x 100 starts at 76 when centred and at 52 when right-justified; LEFT_TEXT and
// TOP_TEXT need no shift.
void outtextxy(int x, int y, const char* textstring) {
    if (!detail::drawing_allowed()) return;
    auto& d = dev();
    int w = textwidth(textstring), h = textheight(textstring);
    if (d.text.horiz == CENTER_TEXT) x -= w / 2;
    if (d.text.horiz == RIGHT_TEXT) x -= w;
    if (d.text.vert == CENTER_TEXT) y -= h / 2;
    if (d.text.vert == BOTTOM_TEXT) y -= h;
    if (d.text.font == DEFAULT_FONT)
        draw_bitmap_text(d, x, y, textstring, d.text.charsize);
    else
        draw_stroke_text(d, x, y, textstring, d.text.charsize);
}

}  // namespace velt::bgi
