/*
 * Moves single bytes, 32-bit numbers and runs of text between memory and an open file, with every
 * transfer passing one exact-size check. Reads fill a local buffer and assign the caller's
 * variable only once that check succeeds. The counted text builds on the number and byte reads,
 * then is cut at its first zero byte.
 */
#include "formats/binary_field.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "le.hpp"

namespace velt::binary_field {
namespace {

// The size is compared as signed, so a negative result and a short count both give false.
bool read_exact(host& h, file_id f, std::uint64_t at, std::span<std::uint8_t> out) {
    return h.read_at(f, at, out) == std::int64_t(out.size());
}

bool write_exact(host& h, file_id f, std::uint64_t at, std::span<const std::uint8_t> data) {
    return h.write_at(f, at, data) == std::int64_t(data.size());
}

}  // namespace

bool read_u8(host& h, file_id f, std::uint64_t at, std::uint8_t& out) {
    std::array<std::uint8_t, 1> b{};
    if (!read_exact(h, f, at, b)) return false;
    out = b[0];
    return true;
}

bool read_u32(host& h, file_id f, std::uint64_t at, std::uint32_t& out) {
    std::array<std::uint8_t, 4> b{};
    if (!read_exact(h, f, at, b)) return false;
    out = le::get_u32(b, 0);
    return true;
}

bool read_bytes(host& h, file_id f, std::uint64_t at, std::size_t count, std::string& out) {
    std::string b(count, '\0');
    std::span<std::uint8_t> s(reinterpret_cast<std::uint8_t*>(b.data()), b.size());
    if (!read_exact(h, f, at, s)) return false;
    out = std::move(b);
    return true;
}

bool read_counted_text(host& h, file_id f, std::uint64_t at, std::size_t max_chars,
                       std::uint32_t& length, std::string& text) {
    constexpr std::uint64_t count_size = 4;
    std::uint32_t stored = 0;
    if (!read_u32(h, f, at, stored)) return false;
    std::int64_t size = h.length(f);
    std::uint64_t start = at + count_size;
    // A negative size must be caught before the cast makes it huge. The 64-bit sum keeps a large
    // stored length from wrapping. With `at` 10 and a 20-byte file, a stored 6 ends at 20 and
    // passes; 7 fails.
    if (size < 0 || start + stored > std::uint64_t(size)) return false;
    std::string bytes;
    if (!read_bytes(h, f, start, std::min<std::size_t>(stored, max_chars), bytes)) return false;
    // This may exceed the size of `text`, which is cut to `max_chars`.
    length = stored;
    text = c_text(bytes, max_chars);
    return true;
}

bool write_u8(host& h, file_id f, std::uint64_t at, std::uint8_t v) {
    std::array<std::uint8_t, 1> b{v};
    return write_exact(h, f, at, b);
}

bool write_u32(host& h, file_id f, std::uint64_t at, std::uint32_t v) {
    std::array<std::uint8_t, 4> b{};
    le::put_u32(b, 0, v);
    return write_exact(h, f, at, b);
}

std::string c_text(const std::string& bytes, std::size_t max_chars) {
    std::size_t end = bytes.find('\0');
    if (end == std::string::npos) end = bytes.size();
    return bytes.substr(0, std::min(end, max_chars));
}

}  // namespace velt::binary_field
