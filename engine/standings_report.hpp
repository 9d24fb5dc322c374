// The standings report, NNstand.stn: the season's drivers in standings order with their totals.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "edition.hpp"
#include "records.hpp"

namespace velt::standings_report {

inline constexpr std::string_view file_ending = "stand.stn";

// The report's text (line ends as "\n"; the caller writes it in text mode).
std::string text(const edition& ed, std::string_view no, std::string_view event,
                 std::string_view track, std::span<const drivers> season);

}  // namespace velt::standings_report
