// The season points file, veltora.pts: one line per driver of the season at fixed columns,
// rewritten through veltora.tmp after every race.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/edition.hpp"
#include "formats/records.hpp"

namespace velt::season_file {

inline constexpr std::string_view name = "veltora.pts";
inline constexpr std::string_view temp_name = "veltora.tmp";

// Lines are read up to this many characters while merging, and up to this many when loading.
inline constexpr std::size_t merge_line_chars = 119;
inline constexpr std::size_t load_line_chars = 149;

// The next line of `text` from `pos` on, as a C line read into a buffer of max_chars + 1
// characters gives it (the line end kept, a longer line cut into pieces), as the standings and
// the career read the season file; `pos` moves past it. False at the end of the text.
bool next_line(std::string_view text, std::size_t& pos, std::string_view& line,
               std::size_t max_chars);
// The most drivers a season file is read with: ten times the longest season the benchmarks
// play. The file is bounded by as many lines of the longest length the loading reads, each with
// its line end; a longer one is refused as too large rather than read into memory whole.
inline constexpr std::uint64_t max_drivers = 1'000'000;
inline constexpr std::uint64_t line_end_size = 2;  // "\r\n"
inline constexpr std::uint64_t max_file_size = max_drivers * (load_line_chars + line_end_size);

namespace column {
inline constexpr std::size_t points = 0;
inline constexpr std::size_t driver_number = 5;
inline constexpr std::size_t driver_name = 8;
inline constexpr std::size_t laps_completed = 34;
inline constexpr std::size_t laps_led = 40;
inline constexpr std::size_t starts = 46;
inline constexpr std::size_t wins = 49;
inline constexpr std::size_t poles = 52;
inline constexpr std::size_t top_5 = 55;
inline constexpr std::size_t top_10 = 58;
inline constexpr std::size_t best = 61;
inline constexpr std::size_t worst = 64;
}  // namespace column

// Car numbers of 100 and more stand for the number less 100 with a leading zero ("05").
inline constexpr std::int32_t zero_led_numbers = 100;
inline constexpr std::int32_t one_digit = 10;

// One driver's line, with its "\n".
std::string line(const drivers& d);
// The same line appended to `out`, where a whole season is put together: no string of its own.
void append_line(std::string& out, const drivers& d);

// The driver's name of a line (a view of it): the name field at its column, trailing blanks
// dropped.
std::string_view name_of(std::string_view line);

// Whether a line (or a race result) belongs to the driver: the names are the same, trailing
// blanks aside. A name contained in a longer one ("Joe Smith", "Joe Smithson") is not the same.
bool same_driver(std::string_view line_name, std::string_view driver_name);
// What same_driver compares of a name: the name without its trailing blanks.
std::string_view compared_name(std::string_view driver_name);

// Adds a season line's totals to the driver's race values.
void add_line(drivers& d, std::string_view line, const edition& ed);

// Fills the season fields of `d` from a line, as the standings load the merged season.
void load_line(drivers& d, std::string_view line, const edition& ed);
// The same with the line's name field (columns::name_view at column::driver_name) found already.
void load_line(drivers& d, std::string_view line, std::string_view name_field, const edition& ed);

}  // namespace velt::season_file
