// Names of the pictures the Windows programs carry as resources (drawn by win/art/make_art.py).
#pragma once

namespace velt::win::art {

inline constexpr const char* program_icon = "MAINICON";
inline constexpr const char* exit_glyph = "GLYPH_EXIT";
inline constexpr const char* info_glyph = "GLYPH_INFO";
inline constexpr const char* ok_glyph = "GLYPH_OK";

}  // namespace velt::win::art
