/*
 * Draws the three results views from the engine's session data: the qualifying grid straight from
 * the driver order, the race results and standings from text reports whose names start with the
 * race number. Each view writes the header, keeps the text settings, draws heading and rows,
 * restores the settings, then prompts, waits for a key and returns to the menu. The user's own
 * entry is picked out in green. A report that can't be had counts as an empty one, so its screen
 * still appears, without rows.
 */
#include "results_screens.hpp"

#include <algorithm>
#include <cstdio>

#include "bgi.hpp"
#include "engine.hpp"
#include "formats/race_report.hpp"
#include "formats/standings_report.hpp"
#include "presenter.hpp"
#include "screen_kit.hpp"

namespace velt::dos {
namespace {

using namespace velt::bgi;

constexpr std::size_t read_chars = 149;  // a report line is read at most this long
constexpr int press_key_y = 470;
constexpr std::string_view press_key = "Press any key to continue";

// The qualifying grid: two drivers to a row.
constexpr int grid_top = 120;
constexpr int grid_row_step = 16;
// Positions are right-justified to end at this x, so that 9 and 10 line up on their last digit.
constexpr int left_pos_end = 50;
constexpr int left_name_x = 58;
constexpr int left_value_x = 225;
// The right half is the left half moved 300 pixels: 50, 58 and 225 become 350, 358 and 525.
constexpr int right_pos_end = 350;
constexpr int right_name_x = 358;
constexpr int right_value_x = 525;
// 42 drivers make 21 rows, the last at 120 + 16 * 20 = 440, just above this line.
constexpr int qualify_stored_y = 455;
constexpr double ms_per_second = 1000.0;
constexpr std::size_t value_decimals = 3;

// The race results list.
constexpr int race_hidden_lines = 7;  // the report's two heading lines and the simulator's five
constexpr int report_x = 20;
constexpr int race_top = 110;
constexpr int race_step = 9;
constexpr int race_stored_y = 460;

// The standings pages.
constexpr int standings_heading_lines = 5;
constexpr int columns_y = 115;
constexpr int dashes_y = 125;
constexpr int standings_top = 135;
constexpr int standings_step = 10;
// Rows are numbered from 1, so a full page runs from y 145 to 135 + 10 * 29 = 425 and stays clear
// of the key prompt at 470.
constexpr int page_lines = 29;
constexpr std::size_t dash_count = 100;  // wider than the screen
constexpr std::string_view standings_columns =
    "Pos. #num  Driver                    points starts wins poles lcompl lled top5 top10 best "
    "worst";

void text_at(int x, int y, const std::string& s) {
    outtextxy(x, y, s.c_str());
}

// Report lines still carry their newline, which must not be drawn. The last character goes
// whatever it is.
std::string without_last_char(std::string s) {
    if (!s.empty()) s.pop_back();
    return s;
}

// Takes a snapshot of font and justification when constructed. Restoring is an explicit call and
// not a destructor's work, because the footer lines are drawn after it in the same function. The
// drawing colour is not part of it.
class kept_text_settings {
  public:
    kept_text_settings() { gettextsettings(&info_); }
    void restore() const {
        settextstyle(info_.font, info_.direction, info_.charsize);
        settextjustify(info_.horiz, info_.vert);
    }

  private:
    textsettingstype info_{};
};

}  // namespace

// "%g" rounds to six significant digits and drops trailing zeros; the rest works on the text
// alone.
std::string results_screens::three_decimals(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", value);
    std::string s = buf;
    std::size_t point = s.find('.');
    if (point == std::string::npos) return s + ".000";
    std::size_t decimals = s.size() - point - 1;
    // Extra decimals are cut, not rounded: 28.123456 prints as "28.1235" and becomes "28.123".
    if (decimals > value_decimals) return s.substr(0, point + 1 + value_decimals);
    return s + std::string(value_decimals - decimals, '0');
}

void results_screens::display_qualify_results() {
    kit_.write_header();
    kept_text_settings textinfo;
    kit_.head_2("Qualifying results for Race No ");

    const session_view race = race_.view();
    const std::uint32_t count = std::uint32_t(race.qualifying_order.size());
    // Times are held in milliseconds and shown in seconds: 28500 becomes "28.500". Speeds are
    // shown as they are.
    auto value_of = [&](const drivers& d) {
        return three_decimals(race.by_speed ? double(d.qual_speed) : d.qual_time / ms_per_second);
    };
    // Each pass draws one row of two drivers: d = 4 is row 2 at y 152, with positions 5 and 6.
    for (std::uint32_t d = 0; d < count; d += 2) {
        int y = grid_top + grid_row_step * int(d / 2);
        const drivers& left = race.qualifying_order[d];
        setcolor(WHITE);
        settextjustify(RIGHT_TEXT, TOP_TEXT);
        text_at(left_pos_end, y, std::to_string(d + 1));
        settextjustify(LEFT_TEXT, TOP_TEXT);
        setcolor(left.driver_name == race.user_name ? GREEN : WHITE);
        text_at(left_name_x, y, left.driver_name);
        text_at(left_value_x, y, value_of(left));
        // With an odd number of drivers the last row has no right half.
        if (d + 1 < count) {
            const drivers& right = race.qualifying_order[d + 1];
            setcolor(right.driver_name == race.user_name ? GREEN : WHITE);
            settextjustify(RIGHT_TEXT, TOP_TEXT);
            text_at(right_pos_end, y, std::to_string(d + 2));
            settextjustify(LEFT_TEXT, TOP_TEXT);
            text_at(right_name_x, y, right.driver_name);
            text_at(right_value_x, y, value_of(right));
        }
    }

    textinfo.restore();
    kit_.centred(qualify_stored_y,
                 "Qualify results were stored to '" + std::string(race.race_text) + "qual_r.stn'" +
                     " file in Veltora directory",
                 CYAN);
    kit_.centred(press_key_y, press_key, YELLOW);
    getch();
    kit_.show_menu();
}

void results_screens::display_race_results() {
    kit_.write_header();
    kept_text_settings textinfo;
    kit_.head_2("Race results for Race No ");

    const session_view race = race_.view();
    const std::string no(race.race_text);
    const auto report = race_.report_lines(no + std::string(race_report::file_ending), read_chars);
    // counted takes in each line read up to the end of the list, shown only the drawn ones, so the
    // first visible line lands on race_top.
    int counted = 0, shown = 0;
    for (const std::string& read_line : report.value_or(std::vector<std::string>{})) {
        if (read_line == "\n") break;  // an empty line ends the list wherever it stands
        if (++counted <= race_hidden_lines) continue;
        // The name may stand anywhere in the line, since a report line holds a whole row of text.
        setcolor(read_line.find(race.user_name) != std::string::npos ? GREEN : WHITE);
        text_at(report_x, race_top + race_step * shown, without_last_char(read_line));
        ++shown;
    }

    textinfo.restore();
    kit_.centred(race_stored_y,
                 "Race results were stored to '" + no + "race.stn'" + " file in Veltora directory",
                 CYAN);
    kit_.centred(press_key_y, press_key, YELLOW);
    getch();
    kit_.show_menu();
}

void results_screens::display_standings() {
    const std::string title = "Season standings after Race No ";
    // Shared by the first page and the later ones: write_header clears the screen, so each page
    // needs its column titles again.
    auto headings = [&] {
        setcolor(YELLOW);
        text_at(report_x, columns_y, std::string(standings_columns));
        text_at(report_x, dashes_y, std::string(dash_count, '-'));
    };
    kit_.write_header();
    kept_text_settings textinfo;
    kit_.head_2(title);

    const session_view race = race_.view();
    const auto report = race_.report_lines(
        std::string(race.race_text) + std::string(standings_report::file_ending), read_chars);
    headings();
    const std::vector<std::string> lines = report.value_or(std::vector<std::string>{});
    int a = 1;
    // Starts behind the report's own heading lines; a report of five lines or fewer draws no rows.
    for (std::size_t i = static_cast<std::size_t>(standings_heading_lines); i < lines.size(); ++i) {
        const std::string& read_line = lines[i];
        setcolor(read_line.find(race.user_name) != std::string::npos ? GREEN : WHITE);
        text_at(report_x, standings_top + standings_step * a, without_last_char(read_line));
        // After the 29th row the page waits for a key and a new one begins. A report of 35 lines
        // has 30 rows: 29 on the first page and one on the second.
        if (++a == page_lines + 1) {
            kit_.centred(press_key_y, press_key, YELLOW);
            getch();
            kit_.write_header();
            kit_.head_2(title);
            headings();
            a = 1;
        }
    }

    textinfo.restore();
    kit_.centred(press_key_y, press_key, YELLOW);
    getch();
    kit_.show_menu();
}

}  // namespace velt::dos
