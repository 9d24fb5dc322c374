// The two qualifying text files: the qualifying results the player saves in the simulator
// (NNqual.stn) and the real drivers' qualifying results of the race update (NNqual.txt).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velt::qual_files {

// Both files are read in lines of at most this many characters (a longer line comes in pieces).
inline constexpr std::size_t line_chars = 249;

// The qualifying results file.
namespace results {
inline constexpr std::string_view file_ending = "qual.stn";  // NNqual.stn, the simulator's
inline constexpr std::string_view time_marker = "Time";  // a line with it: lap times, not speeds
inline constexpr std::size_t speed_column = 35;
inline constexpr std::size_t time_column = 47;
}  // namespace results

// The real qualifying file, one line per real driver in qualifying order.
namespace real {
inline constexpr std::size_t position_column = 1;
inline constexpr std::size_t car_column = 4;
inline constexpr std::size_t car_width = 2;
inline constexpr std::size_t name_column = 7;
inline constexpr std::size_t value_column = 25;
}  // namespace real

// A time text from `col` to the end of the line, in seconds. With a colon, the two characters
// just before the first colon are the minutes and the number after it the seconds. The
// results file's reader works in single precision: the seconds are rounded to single
// precision, the minutes added and the sum rounded again.
float seconds_single(std::string_view line, std::size_t col);
// The same in double precision, as the real qualifying file's reader works.
double seconds_double(std::string_view line, std::size_t col);

// Milliseconds as a lap-time slot holds them: the value truncated toward zero. Nothing when
// the value is no lap time at all: not a number, below 1 ms, or beyond the slot's 32 bits.
std::optional<std::uint32_t> lap_ms(double ms);

// The car number of a real qualifying line (two characters, for the mismatch notice).
std::string car_text(std::string_view line);

}  // namespace velt::qual_files
