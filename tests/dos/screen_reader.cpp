/*
 * Turns a captured frame into a short text by probing fixed pixels and colour bands. describe()
 * tries the screens in a set order and the first match wins, so a looser test has to come after
 * the stricter ones. For message windows and the line editor it calls read_row(), which cuts a row
 * into 8x8 cells and looks each one up in the default font.
 */
#include "screen_reader.hpp"

#include <array>

#include "bgi.hpp"
#include "fonts.hpp"
#include "screen_kit.hpp"

namespace velt::dos::test {
namespace {

using namespace velt::bgi;

constexpr int message_bottom = 260;
constexpr int message_top = 200;

char glyph_char(const std::array<std::uint8_t, 8>& rows) {
    bool blank = true;
    for (auto r : rows) blank = blank && r == 0;
    if (blank) return ' ';
    for (int c = 33; c < 127; ++c) {
        bool same = true;
        for (int r = 0; r < 8 && same; ++r) same = default_font_data.rows[c][r] == rows[r];
        if (same) return char(c);
    }
    return '?';
}

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

std::string read_row(const frame& f, int y, int x0, int x1, int ink_colour, bool ink_is_other) {
    std::string best;
    int best_unknown = 1 << 30;
    // Text may start at any x, so all eight alignments are tried and the one with the fewest
    // unmatched cells wins. On a tie the smallest offset stays; a blank row therefore ends at
    // offset 0 and trims to "".
    for (int off = 0; off < 8; ++off) {
        std::string s;
        int unknown = 0;
        for (int x = x0 + off; x + 7 <= x1; x += 8) {
            std::array<std::uint8_t, 8> rows{};
            for (int r = 0; r < 8; ++r)
                for (int c = 0; c < 8; ++c) {
                    int p = pixel(f, x + c, y + r);
                    // With ink_is_other set, every colour except ink_colour counts as text, which
                    // reads text of any colour on a plain background.
                    if ((p == ink_colour) != ink_is_other) rows[r] |= std::uint8_t(0x80 >> c);
                }
            char ch = glyph_char(rows);
            unknown += ch == '?';
            s += ch;
        }
        if (unknown < best_unknown) {
            best_unknown = unknown;
            best = s;
        }
    }
    return trim(best);
}

std::string describe(const frame& f) {
    // A message window: its white bottom edge at y 260 and white sides.
    int left = -1, right = -1;
    // Columns inside the window are white at the bottom edge but not 30 pixels higher, so the
    // first and last that pass are the sides.
    for (int x = 0; x < screen_width; ++x) {
        if (pixel(f, x, message_bottom) != WHITE || pixel(f, x, message_bottom - 30) != WHITE)
            continue;
        if (left < 0) left = x;
        right = x;
    }
    if (left >= 0 && right - left > 20 && pixel(f, left + 1, message_bottom - 30) == LIGHTGRAY) {
        std::string s =
            "message " + read_row(f, message_top, left + 16, right - 16, BLUE, false) + ":";
        for (int k = 1; k <= 4; ++k) {
            std::string line =
                read_row(f, message_top + 12 * k, left + 1, right - 1, LIGHTGRAY, true);
            // Only a blank fourth line is left out; a blank line among the first three keeps its
            // place between the slashes.
            if (k == 4 && line.empty()) break;
            s += (k == 1 ? " " : " / ") + line;
        }
        return s;
    }
    // The line editor: a dark grey box with a white frame.
    for (int y : {50, 150}) {
        // Reaching 1000 pixels also guarantees that extent() finds a box to dereference.
        if (count(f, DARKGRAY, {0, y + 1, 639, y + 23}) < 1000) continue;
        auto box = extent(f, DARKGRAY, {0, y + 1, 639, y + 23});
        return "editor " + std::to_string(y) + ": " +
               read_row(f, y + 13, box->left, box->right, WHITE, false);
    }
    for (int n = 0; n < menu_options; ++n)
        if (pixel(f, x_pos_opt + 1, y_pos_opt[n] + 1) == LIGHTCYAN)
            return "menu " + std::to_string(n);
    if (count(f, CYAN, {0, 455, 639, 459}) > 0) return "qualify results";
    if (count(f, CYAN, {0, 460, 639, 467}) > 0) return "race results";
    if (count(f, YELLOW, {20, 115, 639, 122}) > 0) return "standings";
    if (count(f, GREEN, {0, 1, 639, 8}) > 0 && ink(f, {0, 21, 639, 479}) == 0) return "header";
    return "other";
}

}  // namespace velt::dos::test
