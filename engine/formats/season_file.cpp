/*
 * Turns a driver's season totals into one fixed-column text line and reads such lines back.
 * append_line writes the fields at the columns where at() and columns::name_view look for them, so
 * writing and reading have to change together. next_line cuts a text into lines; load_line
 * replaces a driver's values with those of a line, while add_line adds a line to values the driver
 * already holds. Names are compared without their trailing blanks.
 */
#include "formats/season_file.hpp"

#include <algorithm>

#include "formats/columns.hpp"
#include "formats/text_format.hpp"

namespace velt::season_file {
namespace {

std::string_view trim_trailing_blanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::int32_t at(std::string_view line, std::size_t col, const edition& ed) {
    return ed.record_int(columns::number(line, col));
}

constexpr std::size_t points_width = 4;
constexpr std::size_t laps_width = 5;
constexpr std::size_t count_width = 2;

// "%-2d " of a number: at least two columns, left-aligned, and a blank.
void left_two(line_writer& w, std::int32_t number) {
    w.left(number, count_width);
    w.blanks(1);
}

// Takes three characters for a number of one or two digits, so that the name after it starts at
// its column: 7 gives "7  ", 105 gives "05 " and 112 gives "12 ".
void car_number(line_writer& w, std::int32_t number) {
    if (number < zero_led_numbers) return left_two(w, number);
    std::int32_t reduced = number - zero_led_numbers;
    if (reduced >= one_digit) return left_two(w, reduced);
    w.text("0");
    w.right(reduced);
    w.blanks(1);
}

}  // namespace

std::string line(const drivers& d) {
    std::string out;
    append_line(out, d);
    return out;
}

void append_line(std::string& out, const drivers& d) {
    // "%-4d %s%-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", the %s the car number.
    line_writer w(out);
    // The widths and the single blanks add up to the offsets in namespace column: 4 + 1 puts the
    // car number at 5, 2 + 1 more the name at 8, the laps stand at 34 and 40, and the counts
    // follow every 3 columns from 46 to 64.
    w.left(d.points, points_width);
    w.blanks(1);
    car_number(w, d.driver_number);
    w.left(c_text(d.driver_name), columns::name_width);
    for (std::int32_t laps : {d.laps_completed, d.laps_led}) {
        w.blanks(1);
        w.left(laps, laps_width);
    }
    for (std::int32_t count : {d.starts, d.wins, d.poles, d.top_5, d.top_10, d.best, d.worst}) {
        w.blanks(1);
        w.left(count, count_width);
    }
    w.text("\n");
    w.out();
}

std::string_view name_of(std::string_view line) {
    return trim_trailing_blanks(columns::name_view(line, column::driver_name));
}

bool same_driver(std::string_view line_name, std::string_view driver_name) {
    return compared_name(line_name) == compared_name(driver_name);
}

std::string_view compared_name(std::string_view driver_name) {
    return trim_trailing_blanks(driver_name);
}

// `d` must hold the race's own values beforehand; its name and number are left alone. Sums are
// formed in 64 bits, so they cannot overflow before record_int gets them. Best and worst are
// finishes, not totals: a best of 3 against a line's 5 stays 3.
void add_line(drivers& d, std::string_view line, const edition& ed) {
    d.points = ed.record_int(std::int64_t(d.points) + at(line, column::points, ed));
    d.laps_completed =
        ed.record_int(std::int64_t(d.laps_completed) + at(line, column::laps_completed, ed));
    d.laps_led = ed.record_int(std::int64_t(d.laps_led) + at(line, column::laps_led, ed));
    d.starts = ed.record_int(std::int64_t(d.starts) + at(line, column::starts, ed));
    d.wins = ed.record_int(std::int64_t(d.wins) + at(line, column::wins, ed));
    d.poles = ed.record_int(std::int64_t(d.poles) + at(line, column::poles, ed));
    d.top_5 = ed.record_int(std::int64_t(d.top_5) + at(line, column::top_5, ed));
    d.top_10 = ed.record_int(std::int64_t(d.top_10) + at(line, column::top_10, ed));
    d.best = std::min(d.best, at(line, column::best, ed));
    d.worst = std::max(d.worst, at(line, column::worst, ed));
}

void load_line(drivers& d, std::string_view line, const edition& ed) {
    load_line(d, line, columns::name_view(line, column::driver_name), ed);
}

// The name field is taken as given, without trimming here; name_of and same_driver are what leave
// trailing blanks out.
void load_line(drivers& d, std::string_view line, std::string_view name_field, const edition& ed) {
    d.points = at(line, column::points, ed);
    d.driver_number = at(line, column::driver_number, ed);
    d.driver_name = name_field;
    d.laps_completed = at(line, column::laps_completed, ed);
    d.laps_led = at(line, column::laps_led, ed);
    d.starts = at(line, column::starts, ed);
    d.wins = at(line, column::wins, ed);
    d.poles = at(line, column::poles, ed);
    d.top_5 = at(line, column::top_5, ed);
    d.top_10 = at(line, column::top_10, ed);
    d.best = at(line, column::best, ed);
    d.worst = at(line, column::worst, ed);
}

bool next_line(std::string_view text, std::size_t& pos, std::string_view& line,
               std::size_t max_chars) {
    line = {};
    if (pos >= text.size()) return false;
    std::size_t end = std::min(text.size(), pos + max_chars);
    std::size_t lf = text.find('\n', pos);
    // A line end counts only inside the piece: with max_chars 119, a line of 119 characters comes
    // without its "\n", and the next call gives the "\n" alone. max_chars must be at least 1, or
    // `pos` would stand still.
    if (lf != std::string_view::npos && lf < end) end = lf + 1;
    line = text.substr(pos, end - pos);
    pos = end;
    return true;
}

}  // namespace velt::season_file
