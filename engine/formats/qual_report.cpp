#include "formats/qual_report.hpp"

#include "formats/text_format.hpp"

namespace velt::qual_report {
namespace {

constexpr std::string_view speed_header =
    "Pos.  Driver                                qual_speed    qual_time\n";
constexpr std::size_t speed_rule = 69;
constexpr std::string_view time_header = "Pos.  Driver                                qual_time\n";
constexpr std::size_t time_rule = 53;
// Speeds below this get one more blank, so that two-digit speeds line up with three-digit ones.
constexpr float wide_speed = 100.0f;
constexpr double seconds_per_ms = 0.001;
// An entry without a lap time shows blanks as wide as a usual row's values: " 99.999", seven
// blanks and "29.961" in speed mode, " 29.961" in time mode.
constexpr std::size_t untimed_speed_blanks = 20;
constexpr std::size_t untimed_time_blanks = 7;

// The lap time in seconds as the report shows it: rounded to single precision.
double lap_seconds(std::uint32_t ms) {
    return double(float(double(ms) * seconds_per_ms));
}

}  // namespace

std::string text(const edition& ed, std::string_view no, std::string_view track,
                 std::span<const drivers> order, bool speed_mode) {
    std::string no_s(no), track_s(track);
    std::string out =
        formatted("%sQualifying order in Race No %s at %s track\n\n",
                  ed.tab_headings ? "\t\t" : "          ", no_s.c_str(), track_s.c_str());
    out += speed_mode ? speed_header : time_header;
    out += std::string(speed_mode ? speed_rule : time_rule, '-') + "\n";
    int position = 0;
    for (const drivers& d : order) {
        out += formatted("%-2d     %-25s              ", ++position, d.driver_name.c_str());
        if (!d.timed) {
            out += std::string(speed_mode ? untimed_speed_blanks : untimed_time_blanks, ' ');
            out += "\n";
        } else if (speed_mode) {
            out += formatted(d.qual_speed >= wide_speed ? "%3.3f" : " %3.3f", double(d.qual_speed));
            out += formatted("       %3.3f\n", lap_seconds(d.qual_time));
        } else {
            out += formatted(" %3.3f\n", lap_seconds(d.qual_time));
        }
    }
    return out;
}

}  // namespace velt::qual_report
