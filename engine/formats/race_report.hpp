// The race report, NNrace.stn in the util directory: the simulator's race results behind the
// title lines the race session puts in front. Only its result rows are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/edition.hpp"
#include "host.hpp"

namespace velt::race_report {

inline constexpr std::string_view file_ending = "race.stn";
inline constexpr std::size_t line_chars = 149;
inline constexpr int header_lines = 7;  // counted lines before the first result row

namespace column {
inline constexpr std::size_t finish_pos = 0;
inline constexpr std::size_t start_pos = 3;
inline constexpr std::size_t car_number = 8;
inline constexpr std::size_t driver_name = 13;
inline constexpr std::size_t laps_completed = 40;
inline constexpr std::size_t laps_led = 44;
}  // namespace column

// One result row, in the edition's integer width.
struct row {
    std::int32_t finish_pos = 0;
    std::int32_t start_pos = 0;
    std::int32_t car_number = 0;
    std::string driver_name;
    std::int32_t laps_completed = 0;
    std::int32_t laps_led = 0;
};

// The first `max_rows` result rows in finishing order. Lines that hold only a line feed are
// skipped and not counted. False when the report cannot be opened.
bool read_rows(host& h, std::string_view dos_path, std::size_t max_rows, const edition& ed,
               std::vector<row>& rows);

}  // namespace velt::race_report
