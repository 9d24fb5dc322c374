/*
 * Turns Windows-1252 bytes into UTF-8 for HTML and CSV, and into ASCII ids. A table built at
 * compile time tells which bytes HTML or CSV can take unchanged; the others are mapped to a code
 * point, encoded and escaped as the format needs. The append functions do the work on the caller's
 * string, and the string-returning forms wrap them. The view forms test the whole text first and
 * fill the scratch string only when something must change.
 */
#include "page/web_text.hpp"

#include <array>
#include <cstdint>

namespace velt::web_text {
namespace {

// Code points of the bytes 0x80 to 0x9f in Windows-1252; from 0xa0 on the byte is the code point.
inline constexpr std::array<char32_t, 32> cp1252_high = {
    0x20ac, 0x0081, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008d, 0x017d, 0x008f, 0x0090, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0x009d, 0x017e, 0x0178};
inline constexpr std::uint8_t first_high = 0x80;
inline constexpr std::uint8_t first_latin1 = 0xa0;
inline constexpr char32_t replacement = 0xfffd;
inline constexpr std::string_view needs_quotes = ",\"\r\n";

char32_t code_point(std::uint8_t b) {
    if (b >= first_high && b < first_latin1) return cp1252_high[b - first_high];
    return b;
}

// Three bytes are enough: no code point passed here is above 0xfffd. For 0x20ac the bytes are e2
// 82 ac.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xc0 | (c >> 6));
        out += char(0x80 | (c & 0x3f));
    } else {
        out += char(0xe0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3f));
        out += char(0x80 | (c & 0x3f));
    }
}

bool is_control(char32_t c) {
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0);
}

// What each byte may be written as it stands in: a bit per use, looked up once per byte.
inline constexpr std::uint8_t plain_in_html = 1;
// A separate bit, so that one entry answers for both uses: 'a' holds 3, ',' holds 1 and '<' holds
// 2.
inline constexpr std::uint8_t plain_in_csv = 2;

constexpr std::array<std::uint8_t, 256> make_plain_bytes() {
    std::array<std::uint8_t, 256> t{};
    // Entries from 0x80 on stay 0, since those bytes must be converted for either use.
    for (int b = 0; b < first_high; ++b) {
        const char c = char(b);
        if (c >= ' ' && c < '\x7f' && c != '&' && c != '<' && c != '>' && c != '"' && c != '\'')
            t[std::size_t(b)] |= plain_in_html;
        if (c != ',' && c != '"' && c != '\r' && c != '\n') t[std::size_t(b)] |= plain_in_csv;
    }
    return t;
}

inline constexpr std::array<std::uint8_t, 256> plain_bytes = make_plain_bytes();

// True for an empty text. The cast to unsigned keeps bytes from 0x80 on from being a negative
// index where char is signed.
bool all_plain(std::string_view bytes, std::uint8_t use) {
    for (char b : bytes)
        if ((plain_bytes[std::uint8_t(b)] & use) == 0) return false;
    return true;
}

bool is_plain_html(char b) {
    return (plain_bytes[std::uint8_t(b)] & plain_in_html) != 0;
}

}  // namespace

std::string utf8_from_cp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes) append_utf8(out, code_point(std::uint8_t(b)));
    return out;
}

std::string html(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    append_html(out, bytes);
    return out;
}

void append_html(std::string& out, std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // A stretch of printable ASCII that needs no reference is appended as it stands.
        std::size_t plain = at;
        while (plain < bytes.size() && is_plain_html(bytes[plain])) ++plain;
        // Leaves `at` on the byte that ended the stretch, which the same pass then handles; the
        // break keeps a text ending in plain bytes from being read past its end. "a<b" appends
        // "a", then "&lt;", then "b".
        if (plain > at) {
            out.append(bytes.substr(at, plain - at));
            at = plain;
            if (at == bytes.size()) break;
        }
        char32_t c = code_point(std::uint8_t(bytes[at]));
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                // The test is on the code point, not the byte: 0x80 is written as U+20AC, while
                // 0x81 keeps its value and becomes U+FFFD.
                append_utf8(out, is_control(c) ? replacement : c);
        }
    }
}

std::string csv(std::string_view bytes) {
    std::string out;
    append_csv(out, bytes);
    return out;
}

void append_csv(std::string& out, std::string_view bytes) {
    if (csv_as_is(bytes)) {
        out += bytes;
        return;
    }
    std::string text = utf8_from_cp1252(bytes);
    // Searching the UTF-8 is sound because its multi-byte sequences hold no ASCII byte. A field
    // that only needed conversion goes out without quotes.
    if (text.find_first_of(needs_quotes) == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

bool html_as_is(std::string_view bytes) {
    return all_plain(bytes, plain_in_html);
}

bool csv_as_is(std::string_view bytes) {
    // ASCII without a character that needs quoting is the field as it stands.
    return all_plain(bytes, plain_in_csv);
}

std::string id(std::string_view bytes) {
    std::string out;
    append_id(out, bytes);
    return out;
}

// Works on the raw bytes, without conversion. The underscore is itself escaped, as "_5f", so an
// "_" in the result always starts an escape: "a b" gives "a_20b" and "a_20b" gives "a_5f20b".
void append_id(std::string& out, std::string_view bytes) {
    static constexpr std::string_view hex = "0123456789abcdef";
    for (char b : bytes) {
        const bool as_is =
            (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-';
        if (as_is) {
            out += b;
            continue;
        }
        const auto u = std::uint8_t(b);
        out += '_';
        out += hex[u >> 4];
        out += hex[u & 0xf];
    }
}

// The view points into `bytes` or `scratch` and lasts only while that one is unchanged, so two
// fields in use together need a scratch each. `bytes` must not view `scratch`, which is cleared
// before it is read.
std::string_view html_view(std::string_view bytes, std::string& scratch) {
    if (html_as_is(bytes)) return bytes;
    scratch.clear();
    append_html(scratch, bytes);
    return scratch;
}

std::string_view csv_view(std::string_view bytes, std::string& scratch) {
    if (csv_as_is(bytes)) return bytes;
    scratch.clear();
    append_csv(scratch, bytes);
    return scratch;
}

}  // namespace velt::web_text
