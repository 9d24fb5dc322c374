#include "formats/checksum.hpp"

#include <array>
#include <cstddef>

namespace velt {
namespace {

constexpr std::uint32_t polynomial = 0xEDB88320u;  // reflected 0x04C11DB7

// Sixteen bytes a step: tables[k][b] is the crc of byte b followed by k zero bytes, so the
// sixteen look-ups of one step are independent of each other and only the first four wait for
// the step before. A long season file's checksum takes half the steps eight bytes a step took.
constexpr int slice = 16;
using crc_tables = std::array<std::array<std::uint32_t, 256>, slice>;

constexpr crc_tables make_tables() {
    crc_tables t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? polynomial ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    for (std::size_t k = 1; k < slice; ++k)
        for (std::size_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFFu];
    return t;
}

constexpr crc_tables tables = make_tables();

std::uint32_t byte_at(const char* p, int i) {
    return std::uint8_t(p[i]);
}

// Four bytes as a little-endian word.
std::uint32_t word_at(const char* p, int i) {
    return byte_at(p, i) | byte_at(p, i + 1) << 8 | byte_at(p, i + 2) << 16 |
           byte_at(p, i + 3) << 24;
}

// The look-ups of four bytes that lie `ahead` bytes before the step's end (its last four: 0).
std::uint32_t four(std::uint32_t w, int ahead) {
    return tables[std::size_t(ahead + 3)][w & 0xFFu] ^
           tables[std::size_t(ahead + 2)][(w >> 8) & 0xFFu] ^
           tables[std::size_t(ahead + 1)][(w >> 16) & 0xFFu] ^ tables[std::size_t(ahead)][w >> 24];
}

}  // namespace

std::uint32_t crc32(std::string_view bytes) {
    return crc32_update(0, bytes);
}

std::uint32_t crc32_update(std::uint32_t before, std::string_view bytes) {
    std::uint32_t c = before ^ 0xFFFFFFFFu;
    const char* p = bytes.data();
    std::size_t n = bytes.size();
    for (; n >= slice; n -= slice, p += slice)
        c = four(c ^ word_at(p, 0), 12) ^ four(word_at(p, 4), 8) ^ four(word_at(p, 8), 4) ^
            four(word_at(p, 12), 0);
    for (; n > 0; --n, ++p) c = tables[0][(c ^ byte_at(p, 0)) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

}  // namespace velt
