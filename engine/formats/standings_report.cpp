#include "standings_report.hpp"

#include "season_file.hpp"
#include "text_format.hpp"

namespace velt::standings_report {
namespace {

constexpr std::string_view header =
    "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 best "
    "worst\n";
constexpr std::size_t rule_windows = 97;
constexpr std::size_t rule_dos = 96;

}  // namespace

std::string number_text(std::int32_t number) {
    if (number < season_file::zero_led_numbers) return std::to_string(number);
    std::int32_t reduced = number - season_file::zero_led_numbers;
    return reduced < season_file::one_digit ? "0" + std::to_string(reduced)
                                            : std::to_string(reduced);
}

std::string text(const edition& ed, std::string_view no, std::string_view event,
                 std::string_view track, std::span<const drivers> season) {
    std::string no_s(no), event_s(event), track_s(track);
    std::string out = formatted(
        "          Season standings after Race No %s\n               at '%s' ('%s' track)\n\n",
        no_s.c_str(), event_s.c_str(), track_s.c_str());
    out += header;
    out += std::string(ed.dos_frontend ? rule_dos : rule_windows, '=') + "\n";
    int position = 0;
    out.reserve(out.size() + season.size() * 100);
    for (const drivers& d : season) {
        // One row: the position, its gap, the number (two columns at least), its gap, the rest.
        out += formatted(
            "%2d%*s%2s%*s%-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n",
            ++position, int(row::position_gap), "", number_text(d.driver_number).c_str(),
            int(row::name_gap), "", d.driver_name.c_str(), d.points, d.starts, d.wins, d.poles,
            d.laps_completed, d.laps_led, d.top_5, d.top_10, d.best, d.worst);
    }
    return out;
}

}  // namespace velt::standings_report
