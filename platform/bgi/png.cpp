#include "png.hpp"

#include <array>
#include <fstream>

#include "graphics.hpp"
#include "palette.hpp"

namespace velt::bgi {
namespace {

constexpr std::uint8_t bit_depth = 8;
constexpr std::uint8_t indexed_colour = 3;
constexpr std::uint8_t no_filter = 0;
constexpr std::size_t max_stored_block = 65535;
constexpr std::uint8_t zlib_cmf = 0x78;  // deflate, 32K window
constexpr std::uint8_t zlib_flg = 0x01;  // no dictionary; (cmf * 256 + flg) % 31 == 0

std::uint32_t crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ std::uint8_t(bytes[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

std::uint32_t adler32(const std::string& bytes) {
    constexpr std::uint32_t mod = 65521;
    std::uint32_t a = 1, b = 0;
    for (char ch : bytes) {
        a = (a + std::uint8_t(ch)) % mod;
        b = (b + a) % mod;
    }
    return b << 16 | a;
}

void put_be32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift & 0xff);
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_be32(out, std::uint32_t(data.size()));
    std::size_t start = out.size();
    out += type;
    out += data;
    put_be32(out, crc32(out, start));
}

}  // namespace

std::string encode_png(const std::uint8_t* frame) {
    std::string out = "\x89PNG\r\n\x1a\n";

    std::string header;
    put_be32(header, screen_width);
    put_be32(header, screen_height);
    header += char(bit_depth);
    header += char(indexed_colour);
    header += std::string(3, '\0');  // deflate, adaptive filtering, no interlace
    put_chunk(out, "IHDR", header);

    std::string palette;
    for (const rgb& c : ega_palette) {
        palette += char(c.r);
        palette += char(c.g);
        palette += char(c.b);
    }
    put_chunk(out, "PLTE", palette);

    std::string raw;
    raw.reserve(std::size_t(screen_height) * (screen_width + 1));
    for (int y = 0; y < screen_height; ++y) {
        raw += char(no_filter);
        for (int x = 0; x < screen_width; ++x)
            raw += char(frame[std::size_t(y) * screen_width + std::size_t(x)] & plane_mask);
    }
    std::string z;
    z += char(zlib_cmf);
    z += char(zlib_flg);
    for (std::size_t at = 0; at < raw.size(); at += max_stored_block) {
        std::size_t n = std::min(max_stored_block, raw.size() - at);
        bool last = at + n == raw.size();
        z += char(last ? 1 : 0);
        z += char(n & 0xff);
        z += char(n >> 8 & 0xff);
        z += char(~n & 0xff);
        z += char(~n >> 8 & 0xff);
        z.append(raw, at, n);
    }
    put_be32(z, adler32(raw));
    put_chunk(out, "IDAT", z);
    put_chunk(out, "IEND", {});
    return out;
}

bool write_png(const std::string& native_path, const std::uint8_t* frame) {
    std::ofstream f(native_path, std::ios::binary | std::ios::trunc);
    std::string bytes = encode_png(frame);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

}  // namespace velt::bgi
