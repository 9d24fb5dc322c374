/*
 * Builds a PNG in memory from the framebuffer and, through write_png, puts it on disk. encode_png
 * starts with the signature and then appends the chunks IHDR, PLTE, IDAT and IEND, in the order
 * the format demands, each by way of put_chunk. A failed deflate gives an empty string, which
 * write_png reports as false.
 */
#include "png.hpp"

#include <fstream>

#include <zlib.h>

#include "bgi.hpp"
#include "palette.hpp"

namespace velt::bgi {
namespace {

constexpr std::uint8_t bit_depth = 8;
constexpr std::uint8_t indexed_colour = 3;
constexpr std::uint8_t no_filter = 0;

void put_be32(std::string& out, std::uint32_t v) {
    // PNG integers go most significant byte first: 640 (0x280) becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift & 0xff);
}

void put_chunk(std::string& out, const char* type, const std::string& data) {
    put_be32(out, std::uint32_t(data.size()));
    // Taken after the length is written, because a chunk's checksum covers its type and data but
    // not its length.
    std::size_t start = out.size();
    out += type;
    out += data;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(out.data() + start), uInt(out.size() - start));
    put_be32(out, std::uint32_t(crc));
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
    // Each row is one filter byte followed by screen_width index bytes, hence the + 1.
    raw.reserve(std::size_t(screen_height) * (screen_width + 1));
    for (int y = 0; y < screen_height; ++y) {
        raw += char(no_filter);
        for (int x = 0; x < screen_width; ++x)
            raw += char(frame[std::size_t(y) * screen_width + std::size_t(x)] & plane_mask);
    }
    uLongf z_len = compressBound(uLong(raw.size()));
    std::string z(z_len, '\0');
    if (compress2(reinterpret_cast<Bytef*>(z.data()), &z_len,
                  reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                  Z_BEST_COMPRESSION) != Z_OK)
        return {};
    // compress2 has lowered z_len from the bound to the bytes it wrote; without the cut, the chunk
    // would end in unused zeros.
    z.resize(z_len);
    put_chunk(out, "IDAT", z);
    put_chunk(out, "IEND", {});
    return out;
}

bool write_png(const std::string& native_path, const std::uint8_t* frame) {
    std::ofstream f(native_path, std::ios::binary | std::ios::trunc);
    std::string bytes = encode_png(frame);
    if (bytes.empty()) return false;
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

}  // namespace velt::bgi
