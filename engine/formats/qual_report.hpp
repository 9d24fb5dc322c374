// The qualifying order report, NNqual_r.stn: a title, a column header by mode and one row per
// entry in qualifying order.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "formats/edition.hpp"
#include "formats/records.hpp"

namespace velt::qual_report {

inline constexpr std::string_view file_ending = "qual_r.stn";

// The report's text (line ends as "\n"; the caller writes it in text mode). `speed_mode` is the
// engine's time_speed flag; `order` the entries in qualifying order.
std::string text(const edition& ed, std::string_view no, std::string_view track,
                 std::span<const drivers> order, bool speed_mode);

}  // namespace velt::qual_report
