// Reads a DOS screen back from the framebuffer, as the user would: which screen it is, and the
// texts of a message window or of the line editor (decoded from the 8x8 font's glyphs).
//   "message <title>: <line 1> / <line 2> / <line 3>[ / <line 4>]"
//   "editor <y>: <typed text and cursor>"
//   "menu <highlighted option>"
//   "qualify results", "race results", "standings"
//   "header" (the banner alone), "other"
#pragma once

#include <string>

#include "screen_support.hpp"

namespace velt::dos::test {

std::string describe(const frame& f);

// The text drawn in the 8x8 font in row y between x0 and x1, where is_ink tells text pixels.
std::string read_row(const frame& f, int y, int x0, int x1, int ink_colour, bool ink_is_other);

}  // namespace velt::dos::test
