// printf-style formatting into a string, for the report lines whose layout is given as C
// format texts. The compiler checks each format against its arguments.
//
// The report rows that a long season writes thousands of times are put together field by field
// instead, with the helpers below; each gives exactly what its printf conversion gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velt {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
formatted(const char* f, ...);

// "%Nd": the number right-aligned in at least `width` columns.
void append_right(std::string& out, std::int64_t v, std::size_t width);
// "%-Nd": the number left-aligned in at least `width` columns.
void append_left(std::string& out, std::int64_t v, std::size_t width);
// "%Ns" and "%-Ns" of a text.
void append_right(std::string& out, std::string_view s, std::size_t width);
void append_left(std::string& out, std::string_view s, std::size_t width);
// `n` blanks.
inline void append_blanks(std::string& out, std::size_t n) {
    out.append(n, ' ');
}

// A string as "%s" of its c_str() prints it: up to its first NUL.
inline std::string_view c_text(const std::string& s) {
    return std::string_view(s.c_str());
}

}  // namespace velt
