// The standings report, NNstand.stn: the season's drivers in standings order with their totals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "formats/edition.hpp"
#include "formats/records.hpp"

namespace velt::standings_report {

inline constexpr std::string_view file_ending = "stand.stn";

// A driver's row: the position ("%2d"), position_gap blanks, the truck number as number_text
// gives it (in two columns at least), name_gap blanks, the name ("%-25s") and the counts. The
// position and the number widen beyond their two columns (position 100 on, a negative number),
// so a reader finds the fields by these gaps rather than at fixed columns.
namespace row {
inline constexpr std::size_t position_gap = 3;
inline constexpr std::size_t name_gap = 5;
}  // namespace row

// The truck number as the report shows it: a number above 99 stands as "0N" or "NN".
std::string number_text(std::int32_t driver_number);

// The report's text (line ends as "\n"; the caller writes it in text mode).
std::string text(const edition& ed, std::string_view no, std::string_view event,
                 std::string_view track, std::span<const drivers> season);

}  // namespace velt::standings_report
