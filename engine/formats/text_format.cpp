#include "text_format.hpp"

#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace velt {
namespace {

// Room for any 64-bit number with its sign.
constexpr std::size_t number_chars = 24;

std::string_view digits(char (&buf)[number_chars], std::int64_t v) {
    auto end = std::to_chars(buf, buf + number_chars, v).ptr;
    return std::string_view(buf, std::size_t(end - buf));
}

}  // namespace

std::string formatted(const char* f, ...) {
    char buf[256];
    va_list args;
    va_start(args, f);
    int n = std::vsnprintf(buf, sizeof buf, f, args);
    va_end(args);
    if (n < 0) return {};
    if (std::size_t(n) < sizeof buf) return std::string(buf, std::size_t(n));
    std::string big(std::size_t(n) + 1, '\0');
    va_start(args, f);
    std::vsnprintf(big.data(), big.size(), f, args);
    va_end(args);
    big.resize(std::size_t(n));
    return big;
}

void append_right(std::string& out, std::string_view s, std::size_t width) {
    if (s.size() < width) append_blanks(out, width - s.size());
    out += s;
}

void append_left(std::string& out, std::string_view s, std::size_t width) {
    out += s;
    if (s.size() < width) append_blanks(out, width - s.size());
}

void append_right(std::string& out, std::int64_t v, std::size_t width) {
    char buf[number_chars];
    append_right(out, digits(buf, v), width);
}

void append_left(std::string& out, std::int64_t v, std::size_t width) {
    char buf[number_chars];
    append_left(out, digits(buf, v), width);
}

}  // namespace velt
