// A PNG picture of the framebuffer, for review: 8-bit indexed colour with the EGA palette, the
// image data deflated by zlib.
#pragma once

#include <cstdint>
#include <string>

namespace velt::bgi {

// The PNG file's bytes for a screen_width x screen_height frame of palette indices; empty when
// zlib cannot deflate them.
std::string encode_png(const std::uint8_t* frame);

// Writes the PNG of `frame` to the native path; false when the file cannot be written.
bool write_png(const std::string& native_path, const std::uint8_t* frame);

}  // namespace velt::bgi
