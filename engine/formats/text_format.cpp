#include "text_format.hpp"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace velt {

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

void line_writer::flush() {
    out_.append(buf_, size_);
    size_ = 0;
}

void line_writer::text(std::string_view s) {
    if (size_ + s.size() > capacity) {
        flush();
        if (s.size() > capacity) {
            out_ += s;
            return;
        }
    }
    std::memcpy(buf_ + size_, s.data(), s.size());
    size_ += s.size();
}

void line_writer::blanks(std::size_t n) {
    if (size_ + n > capacity) {
        flush();
        if (n > capacity) {
            out_.append(n, ' ');
            return;
        }
    }
    std::memset(buf_ + size_, ' ', n);
    size_ += n;
}

std::string_view line_writer::digits(std::int64_t v, char (&buf)[number_chars]) {
    auto end = std::to_chars(buf, buf + number_chars, v).ptr;
    return std::string_view(buf, std::size_t(end - buf));
}

void line_writer::right(std::string_view s, std::size_t width) {
    if (s.size() < width) blanks(width - s.size());
    text(s);
}

void line_writer::left(std::string_view s, std::size_t width) {
    text(s);
    if (s.size() < width) blanks(width - s.size());
}

void line_writer::right(std::int64_t v, std::size_t width) {
    char buf[number_chars];
    right(digits(v, buf), width);
}

void line_writer::left(std::int64_t v, std::size_t width) {
    char buf[number_chars];
    left(digits(v, buf), width);
}

}  // namespace velt
