// Little-endian fields in byte buffers: each helper reads or writes one field at an offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace velt::le {

// Unsigned 32-bit value at `at`.
inline std::uint32_t get_u32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
// Unsigned 16-bit value at `at`.
inline std::uint16_t get_u16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
// Stores the 32-bit value at `at`, lowest byte first.
inline void put_u32(std::span<std::uint8_t> b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
// Stores the 16-bit value at `at`, lowest byte first.
inline void put_u16(std::span<std::uint8_t> b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

}  // namespace velt::le
