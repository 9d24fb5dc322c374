// The fields of one row written straight into memory that has room for the whole row: no field
// checks for room of its own, so that a row of a dozen fields costs one check (line_writer::row
// makes it). Each number and width form gives what its printf conversion gives.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velt {

class row_writer {
  public:
    // Any 64-bit number with its sign fits in this many characters: a number field takes at
    // most the greater of its width and this.
    static constexpr std::size_t number_chars = 24;
    // Blanks are laid down a whole run at a time, of which as many are kept as are wanted, and a
    // number's digits go over such a run: past the row's own characters the writer may write up
    // to this many more.
    static constexpr std::size_t blank_run = 32;
    static constexpr std::size_t scratch_chars = blank_run + number_chars;

    // Writes from `at` on, which has room for what the row writes and scratch_chars more.
    explicit row_writer(char* at) : at_(at) {}

    void text(std::string_view s) {
        std::memcpy(at_, s.data(), s.size());
        at_ += s.size();
    }
    void blanks(std::size_t n) {
        for (; n > blank_run; n -= blank_run) {
            std::memcpy(at_, blank_chars, blank_run);
            at_ += blank_run;
        }
        std::memcpy(at_, blank_chars, blank_run);
        at_ += n;
    }
    // "%Nd" and "%-Nd": the number right- or left-aligned in at least `width` columns.
#if defined(__GNUC__)
    __attribute__((always_inline))
#endif
    void
    right(std::int64_t v, std::size_t width = 0) {
        if (width > blank_run) {
            char buf[number_chars];
            return right(digits(v, buf), width);
        }
        std::memcpy(at_, blank_chars, blank_run);
        // Most columns are counts and totals of up to four digits: those are written without
        // counting digits or converting.
        if (std::uint64_t(v) < short_limit) {
            std::uint32_t u = std::uint32_t(v);
            const std::size_t n = u < 10 ? 1 : u < 100 ? 2 : u < 1000 ? 3 : 4;
            char* end = at_ + (n < width ? width : n);
            char* d = end;
            // Two digits at a time, the last one alone.
            for (; u >= 10; u /= 100) {
                d -= 2;
                std::memcpy(d, &digit_pairs[2 * (u % 100)], 2);
            }
            if (d > end - n) *--d = char('0' + u);
            at_ = end;
            return;
        }
        char buf[number_chars];
        const std::string_view s = digits(v, buf);
        const std::size_t pad = s.size() < width ? width - s.size() : 0;
        std::memcpy(at_ + pad, s.data(), s.size());
        at_ += pad + s.size();
    }
    void left(std::int64_t v, std::size_t width) {
        if (width > blank_run) {
            char buf[number_chars];
            return left(digits(v, buf), width);
        }
        std::memcpy(at_, blank_chars, blank_run);
        const std::size_t n = std::size_t(std::to_chars(at_, at_ + number_chars, v).ptr - at_);
        at_ += n < width ? width : n;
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

    // Where the next character goes: the end of what was written.
    char* end() const {
        return at_;
    }

  private:
    static constexpr std::uint64_t short_limit = 10000;
    static constexpr char blank_chars[blank_run + 1] = "                                ";
    // "00" to "99".
    static constexpr std::array<char, 200> digit_pairs = [] {
        std::array<char, 200> t{};
        for (std::size_t i = 0; i < 100; ++i) {
            t[2 * i] = char('0' + i / 10);
            t[2 * i + 1] = char('0' + i % 10);
        }
        return t;
    }();

    static std::string_view digits(std::int64_t v, char (&buf)[number_chars]) {
        auto end = std::to_chars(buf, buf + number_chars, v).ptr;
        return std::string_view(buf, std::size_t(end - buf));
    }

    char* at_;
};

}  // namespace velt
