/*
 * Computes a CRC-32 one byte at a time through a 256-entry table built at compile time.
 */
#include "checksum.hpp"

#include <array>

namespace velt {
namespace {

constexpr std::uint32_t polynomial = 0xEDB88320u;  // reflected 0x04C11DB7

constexpr std::array<std::uint32_t, 256> make_table() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < t.size(); ++i) {
        std::uint32_t c = i;
        // Eight shifts, low bit first: 128 shrinks to 1 in seven, and the eighth yields the
        // polynomial itself.
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? polynomial ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<std::uint32_t, 256> table = make_table();

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    // Starting from zero, leading zero bytes would leave no trace; empty input returns 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ std::uint8_t(ch)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace velt
