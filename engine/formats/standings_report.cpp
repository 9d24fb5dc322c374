#include "formats/standings_report.hpp"

#include "formats/columns.hpp"
#include "formats/season_file.hpp"
#include "formats/text_format.hpp"

namespace velt::standings_report {
namespace {

constexpr std::string_view header =
    "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 top10 best "
    "worst\n";
constexpr std::size_t rule_windows = 97;
constexpr std::size_t rule_dos = 96;
constexpr std::size_t row_chars = 100;  // a row's length, about
constexpr std::size_t position_width = 2;
constexpr std::size_t number_width = 2;

// A count of a row: the blanks before it and its least width.
struct count_column {
    std::int32_t value;
    std::size_t blanks_before;
    std::size_t width;
};

// A row's characters besides its name: the position, the truck number (and its leading "0"), the
// gaps, the name's column and the counts, each number at most row_writer::number_chars.
constexpr std::size_t count_columns = 10;
constexpr std::size_t most_blanks_before_count = 4;
constexpr std::size_t row_chars_besides_name =
    row_writer::number_chars + row::position_gap + 1 + row_writer::number_chars + row::name_gap +
    columns::name_width + count_columns * (most_blanks_before_count + row_writer::number_chars) + 1;

// "%2s" of number_text, written in place.
void truck_number(row_writer& w, std::int32_t number) {
    if (number < season_file::zero_led_numbers) return w.right(number, number_width);
    std::int32_t reduced = number - season_file::zero_led_numbers;
    if (reduced >= season_file::one_digit) return w.right(reduced, number_width);
    w.text("0");
    w.right(reduced);
}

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
    out.reserve(out.size() + season.size() * row_chars);
    int position = 0;
    line_writer w(out);
    for (const drivers& d : season) {
        // "%2d%*s%2s%*s%-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n": the
        // position, its gap, the number (two columns at least), its gap, the name, the counts.
        const std::string_view name = c_text(d.driver_name);
        w.row(row_chars_besides_name + name.size(), [&](row_writer& r) {
            r.right(++position, position_width);
            r.blanks(row::position_gap);
            truck_number(r, d.driver_number);
            r.blanks(row::name_gap);
            r.left(name, columns::name_width);
            const count_column counts[count_columns] = {
                {d.points, 3, 4},         {d.starts, 4, 2},   {d.wins, 4, 2},  {d.poles, 3, 2},
                {d.laps_completed, 1, 5}, {d.laps_led, 1, 5}, {d.top_5, 3, 2}, {d.top_10, 3, 2},
                {d.best, 4, 2},           {d.worst, 3, 2}};
            for (const count_column& c : counts) {
                r.blanks(c.blanks_before);
                r.right(c.value, c.width);
            }
            r.text("\n");
        });
    }
    w.out();
    return out;
}

}  // namespace velt::standings_report
