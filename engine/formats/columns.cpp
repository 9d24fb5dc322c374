#include "formats/columns.hpp"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace velt::columns {
namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t skip_blanks(std::string_view line, std::size_t at) {
    while (at < line.size() && is_blank(line[at])) ++at;
    return at;
}

}  // namespace

double decimal(std::string_view line, std::size_t col) {
    std::size_t at = skip_blanks(line, col);
    std::string text;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) text += line[at++];
    bool digits = false;
    while (at < line.size() && is_digit(line[at])) text += line[at++], digits = true;
    if (at < line.size() && line[at] == '.') {
        text += line[at++];
        while (at < line.size() && is_digit(line[at])) text += line[at++], digits = true;
    }
    if (!digits) return 0.0;
    if (at < line.size() && (line[at] == 'e' || line[at] == 'E')) {
        std::size_t e = at + 1;
        std::string exp = "e";
        if (e < line.size() && (line[e] == '+' || line[e] == '-')) exp += line[e++];
        if (e < line.size() && is_digit(line[e])) {
            while (e < line.size() && is_digit(line[e])) exp += line[e++];
            text += exp;
        }
    }
    // strtod honours the C locale only; the program never changes it from "C".
    return std::strtod(text.c_str(), nullptr);
}

std::string name(std::string_view line, std::size_t col, std::size_t width) {
    return std::string(name_view(line, col, width));
}

namespace {

constexpr std::uint64_t every_byte = 0x0101010101010101;
constexpr std::uint64_t low_bits = 0x7f7f7f7f7f7f7f7f;
constexpr std::uint64_t first_byte_high = 0x80;
constexpr std::size_t word = sizeof(std::uint64_t);

// The high bit of each byte of v that is zero, and no other bit.
std::uint64_t zero_bytes(std::uint64_t v) {
    return ~(((v & low_bits) + low_bits) | v | low_bits);
}

}  // namespace

std::string_view name_view(std::string_view line, std::size_t col, std::size_t width) {
    std::string_view f = field(line, col, width);
    // The name ends at the first line feed or the first of two blanks in the field. Eight
    // characters are looked at a step, the rest one by one.
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        bool blank_before = false;  // the character before i is a blank
        for (; i + word <= f.size(); i += word) {
            std::uint64_t x;
            std::memcpy(&x, f.data() + i, word);
            const std::uint64_t blanks = zero_bytes(x ^ (every_byte * ' '));
            if (blank_before && (blanks & first_byte_high) != 0) return f.substr(0, i - 1);
            const std::uint64_t ends =
                zero_bytes(x ^ (every_byte * '\n')) | (blanks & (blanks >> 8));
            if (ends != 0) return f.substr(0, i + std::size_t(std::countr_zero(ends)) / 8);
            blank_before = (blanks >> (8 * word - 1)) != 0;
        }
        if (blank_before && i < f.size() && f[i] == ' ') return f.substr(0, i - 1);
    }
    // Most characters are above the blank and need one comparison.
    for (; i < f.size(); ++i) {
        const char c = f[i];
        if (static_cast<unsigned char>(c) > ' ') continue;
        if (c == '\n' || (c == ' ' && i + 1 < f.size() && f[i + 1] == ' ')) return f.substr(0, i);
    }
    return f;
}

std::string_view field(std::string_view line, std::size_t col, std::size_t width) {
    // A field past the line's end is empty at its end: its data stay within the line, so that a
    // view kept of it (a page row's name) can be copied from.
    if (col >= line.size()) return line.substr(line.size());
    return line.substr(col, width);
}

std::string_view rest(std::string_view line, std::size_t col) {
    if (col >= line.size()) return {};
    std::string_view r = line.substr(col);
    if (!r.empty() && r.back() == '\n') r.remove_suffix(1);
    return r;
}

double time_text(std::string_view text) {
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return decimal(text, 0);
    if (colon < 2) return decimal(text, colon + 1);
    double minutes = double(number(text.substr(colon - 2, 2), 0));
    return minutes * 60.0 + decimal(text, colon + 1);
}

}  // namespace velt::columns
