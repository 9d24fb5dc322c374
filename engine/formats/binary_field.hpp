// One little-endian field of an open binary file, read or written at its named offset through
// the host (offsets in formats.hpp). Records are never read or written whole: each field has its
// own call, so every other byte of a file stays as it is.
#pragma once

#include <cstdint>
#include <string>

#include "host.hpp"

namespace velt::binary_field {

// Each read is false when the file ends before the field does (or the read fails); `out` is then
// left as it was.
bool read_u8(host& h, file_id f, std::uint64_t at, std::uint8_t& out);
bool read_u32(host& h, file_id f, std::uint64_t at, std::uint32_t& out);
// `count` raw bytes, e.g. a name without terminator. The caller bounds `count` by the file's
// length, so that a length field read from a damaged file never sizes a buffer on its own.
bool read_bytes(host& h, file_id f, std::uint64_t at, std::size_t count, std::string& out);

// A counted text at `at`: a 4-byte length, then that many bytes. `length` gets the stored length
// and `text` the bytes as a buffer of max_chars + 1 holds them (c_text). False when the file ends
// before the text does; only the bytes kept are read, so a huge stored length costs nothing.
bool read_counted_text(host& h, file_id f, std::uint64_t at, std::size_t max_chars,
                       std::uint32_t& length, std::string& text);

// Each write is false unless the whole field was written.
bool write_u8(host& h, file_id f, std::uint64_t at, std::uint8_t v);
bool write_u32(host& h, file_id f, std::uint64_t at, std::uint32_t v);

// The text a zero-terminated buffer holding these bytes shows: up to the first zero byte, and at
// most `max_chars` characters (a field of max_chars + 1 with its terminator).
std::string c_text(const std::string& bytes, std::size_t max_chars);

}  // namespace velt::binary_field
