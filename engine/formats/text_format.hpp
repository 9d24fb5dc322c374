// printf-style formatting into a string, for the report lines whose layout is given as C
// format texts. The compiler checks each format against its arguments.
//
// The report rows that a long season writes thousands of times are put together field by field
// instead, with line_writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/row_writer.hpp"

namespace velt {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
formatted(const char* f, ...);

// Text put together in place: numbers and short texts go into a buffer of the writer's own,
// which is appended to `out` when full and at the end, so that a row of many fields costs one
// append. Each number and width form gives what its printf conversion gives (row_writer's).
class line_writer {
  public:
    explicit line_writer(std::string& out) : out_(out) {}
    ~line_writer() { flush(); }
    line_writer(const line_writer&) = delete;
    line_writer& operator=(const line_writer&) = delete;

    // A row of at most `max_chars` characters (the sizes of its texts and blanks, and for each
    // number the greater of its width and row_writer::number_chars), whose fields `fields`
    // writes through the row_writer it is given: one check for room for the whole row.
    template <class Fields>
    void row(std::size_t max_chars, Fields&& fields) {
        const std::size_t room = max_chars + row_writer::scratch_chars;
        if (room > capacity) return long_row(room, fields);
        if (size_ + room > capacity) flush();
        row_writer r(buf_ + size_);
        fields(r);
        size_ = std::size_t(r.end() - buf_);
    }

    // The fields one at a time, each its own row.
    void text(std::string_view s) {
        if (size_ + s.size() > capacity) return flush_and_append(s);
        std::memcpy(buf_ + size_, s.data(), s.size());
        size_ += s.size();
    }
    void blanks(std::size_t n) {
        row(n, [n](row_writer& r) { r.blanks(n); });
    }
    // "%Nd" and "%-Nd": the number right- or left-aligned in at least `width` columns.
    void right(std::int64_t v, std::size_t width = 0) {
        row(number_room(width), [v, width](row_writer& r) { r.right(v, width); });
    }
    void left(std::int64_t v, std::size_t width) {
        row(number_room(width), [v, width](row_writer& r) { r.left(v, width); });
    }
    // "%Ns" and "%-Ns" of a text.
    void right(std::string_view s, std::size_t width) {
        row(s.size() + width, [s, width](row_writer& r) { r.right(s, width); });
    }
    void left(std::string_view s, std::size_t width) {
        row(s.size() + width, [s, width](row_writer& r) { r.left(s, width); });
    }
    // The string written to, with everything written so far in it: for appending to it directly.
    std::string& out() {
        flush();
        return out_;
    }

  private:
    static constexpr std::size_t capacity = 4096;

    static std::size_t number_room(std::size_t width) {
        return width > row_writer::number_chars ? width : row_writer::number_chars;
    }

    void flush() {
        out_.append(buf_, size_);
        size_ = 0;
    }
    void flush_and_append(std::string_view s);
    // A row longer than the buffer is written in a string of its own.
    template <class Fields>
    void long_row(std::size_t room, Fields& fields) {
        flush();
        std::string whole(room, ' ');
        row_writer r(whole.data());
        fields(r);
        out_.append(whole.data(), std::size_t(r.end() - whole.data()));
    }

    std::string& out_;
    char buf_[capacity];
    std::size_t size_ = 0;
};

// A string as "%s" of its c_str() prints it: up to its first NUL. The string knows its length,
// so the NUL is looked for within it rather than counted up to from the start.
inline std::string_view c_text(std::string_view s) {
    return s.substr(0, s.find('\0'));
}

}  // namespace velt
