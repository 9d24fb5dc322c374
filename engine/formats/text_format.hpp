// printf-style formatting into a string, for the report lines whose layout is given as C
// format texts. The compiler checks each format against its arguments.
//
// The report rows that a long season writes thousands of times are put together field by field
// instead, with line_writer.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace velt {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
formatted(const char* f, ...);

// Text put together in place: numbers and short texts go into a buffer of the writer's own,
// which is appended to `out` when full and at the end, so that a row of many fields costs one
// append. Each number and width form gives what its printf conversion gives.
class line_writer {
  public:
    explicit line_writer(std::string& out) : out_(out) {}
    ~line_writer() { flush(); }
    line_writer(const line_writer&) = delete;
    line_writer& operator=(const line_writer&) = delete;

    void text(std::string_view s) {
        if (size_ + s.size() > capacity) return flush_and_append(s);
        std::memcpy(buf_ + size_, s.data(), s.size());
        size_ += s.size();
    }
    void blanks(std::size_t n) {
        if (n > blank_run) return flush_and_blanks(n);
        char* at = room_for(blank_run);
        std::memcpy(at, blank_chars, blank_run);
        size_ += n;
    }
    // "%Nd" and "%-Nd": the number right- or left-aligned in at least `width` columns. The
    // digits go straight into the buffer, over a run of blanks laid down first.
    // Kept inline: the rows of a long season call it for every field.
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    void
    right(std::int64_t v, std::size_t width = 0) {
        if (width > blank_run) {
            char buf[number_chars];
            return right(digits(v, buf), width);
        }
        char* at = room_for(blank_run + number_chars);
        std::memcpy(at, blank_chars, blank_run);
        // Most columns are counts of one or two digits: those are written without counting
        // digits or converting.
        if (std::uint64_t(v) < 100) {
            const std::size_t n = v < 10 ? 1 : 2;
            char* end = at + (n < width ? width : n);
            end[-1] = char('0' + v % 10);
            if (n == 2) end[-2] = char('0' + v / 10);
            size_ += std::size_t(end - at);
            return;
        }
        const std::size_t n = digit_count(v);
        const std::size_t pad = n < width ? width - n : 0;
        std::to_chars(at + pad, at + pad + number_chars, v);
        size_ += pad + n;
    }
    void left(std::int64_t v, std::size_t width) {
        if (width > blank_run) {
            char buf[number_chars];
            return left(digits(v, buf), width);
        }
        char* at = room_for(blank_run + number_chars);
        std::memcpy(at, blank_chars, blank_run);
        const std::size_t n = std::size_t(std::to_chars(at, at + number_chars, v).ptr - at);
        size_ += n < width ? width : n;
    }
    // "%Ns" and "%-Ns" of a text.
    void right(std::string_view s, std::size_t width) {
        if (s.size() < width) blanks(width - s.size());
        text(s);
    }
    void left(std::string_view s, std::size_t width) {
        text(s);
        if (s.size() < width) blanks(width - s.size());
    }
    // The string written to, with everything written so far in it: for appending to it directly.
    std::string& out() {
        flush();
        return out_;
    }

  private:
    static constexpr std::size_t capacity = 512;
    static constexpr std::size_t number_chars = 24;  // any 64-bit number with its sign
    // Blanks are laid down a whole run at a time, of which as many are kept as are wanted.
    static constexpr std::size_t blank_run = 32;
    static constexpr char blank_chars[blank_run + 1] = "                                ";

    // The end of the buffer with room for n more characters after it.
    char* room_for(std::size_t n) {
        if (size_ + n > capacity) flush();
        return buf_ + size_;
    }
    static std::size_t digit_count(std::int64_t v) {
        std::uint64_t u = v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
        std::size_t n = v < 0 ? 1 : 0;
        do {
            ++n;
            u /= 10;
        } while (u != 0);
        return n;
    }

    void flush() {
        out_.append(buf_, size_);
        size_ = 0;
    }
    void flush_and_append(std::string_view s);
    void flush_and_blanks(std::size_t n);
    static std::string_view digits(std::int64_t v, char (&buf)[number_chars]) {
        auto end = std::to_chars(buf, buf + number_chars, v).ptr;
        return std::string_view(buf, std::size_t(end - buf));
    }

    std::string& out_;
    char buf_[capacity];
    std::size_t size_ = 0;
};

// A string as "%s" of its c_str() prints it: up to its first NUL.
inline std::string_view c_text(const std::string& s) {
    return std::string_view(s.c_str());
}

}  // namespace velt
