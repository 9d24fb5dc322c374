// The three results views: what differs between them. The steps they share are in
// TMainForm::display_view.
#pragma once

#include <string_view>

#include "formats/qual_report.hpp"
#include "formats/race_report.hpp"
#include "formats/standings_report.hpp"

namespace velt::win {

struct results_view {
    std::string_view file_ending;  // after the race number: "qual_r.stn"
    std::string_view caption;      // of GroupBox1
    int font_points;               // of ListBox2
    bool stop_at_empty_line;
    std::string_view notice_head;  // before the file name in the "stored" notice
};

namespace views {
inline constexpr results_view qualify{qual_report::file_ending, "Qualifying results", 9, false,
                                      "Qualify results were stored to\n  '"};
inline constexpr results_view race{race_report::file_ending, "Race results", 7, true,
                                   "Race results were stored to\n  '"};
inline constexpr results_view standings{standings_report::file_ending, "Race results", 6, false,
                                        "Standings were stored to \n  '"};
}  // namespace views

// A report line gives at most this many characters to one list item (a 250-character buffer).
inline constexpr std::size_t view_line_chars = 249;

}  // namespace velt::win
