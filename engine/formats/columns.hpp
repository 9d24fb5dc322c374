// Column reading, shared by every text reader of the engine. Columns count from 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velt::columns {

inline constexpr std::size_t name_width = 25;

// Digits stop adding to a number once it reaches this: a column of thirty digits is nonsense,
// not an overflow.
inline constexpr std::int64_t number_limit = std::int64_t(1) << 40;

// The integer read from `col` on: leading blanks skipped, an optional sign, then digits up to
// the first character that cannot continue the number. No digits (or a line that ends before
// `col`) reads as 0. Inline: a long season's lines are read a dozen numbers each.
inline std::int64_t number(std::string_view line, std::size_t col) {
    std::size_t at = col;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    bool negative = false;
    if (at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
    std::int64_t v = 0;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at)
        if (v < number_limit) v = v * 10 + (line[at] - '0');
    return negative ? -v : v;
}

// The same for a decimal number with an optional fraction (and exponent), as a C conversion
// reads it, in double precision.
double decimal(std::string_view line, std::size_t col);

// A name field: up to `width` characters from `col`, ending before the first two consecutive
// blanks and before a line feed.
std::string name(std::string_view line, std::size_t col, std::size_t width = name_width);
// The same field as a view of the line.
std::string_view name_view(std::string_view line, std::size_t col, std::size_t width = name_width);

// Up to `width` characters from `col` (fewer where the line ends).
std::string_view field(std::string_view line, std::size_t col, std::size_t width);

// The rest of the line from `col` on, without its line feed.
std::string_view rest(std::string_view line, std::size_t col);

// Whether the line contains the text anywhere, case-sensitively.
inline bool contains(std::string_view line, std::string_view text) {
    return line.find(text) != std::string_view::npos;
}

// Whether the line is empty: it holds only its line feed.
inline bool empty_line(std::string_view line) {
    return !line.empty() && line.front() == '\n';
}

// A time text in seconds: with a colon, the two characters before the first colon are the
// minutes and the number after it the seconds; without one, the text is a number of seconds.
double time_text(std::string_view text);

}  // namespace velt::columns
