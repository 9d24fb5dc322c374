// The standings report's rows and the season file's lines are put together field by field; each
// must come out as the C format that describes it gives it, for any value a record can hold.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "records.hpp"
#include "season_file.hpp"
#include "standings_report.hpp"
#include "text_format.hpp"

namespace velt {
namespace {

// Each case's values go into every count of the record, turn by turn.
struct row_case {
    std::string name;
    std::int32_t number;
    std::int32_t value;
};

const std::vector<row_case> row_cases = {
    {"Ann Driver", 7, 0},
    {"Ann Driver", 99, 5},
    {"Bob Longname With Many Words In It", 100, 12345},
    {"Cy", 105, -3},
    {"", 110, 99},
    {std::string("Dee\0Hidden", 10), 199, 100000},
    {"Ed Wide", -7, INT_MIN},
    {"Flo Big", 1000, INT_MAX},
    {"Gus Exactly Twenty-Five C", 42, -100},
};

drivers record(const row_case& c, int turn) {
    drivers d;
    d.driver_name = c.name;
    d.driver_number = c.number;
    std::int32_t* counts[] = {&d.points,   &d.starts, &d.wins,   &d.poles, &d.laps_completed,
                              &d.laps_led, &d.top_5,  &d.top_10, &d.best,  &d.worst};
    for (std::size_t k = 0; k < std::size(counts); ++k)
        *counts[k] = (int(k) + turn) % 3 == 0 ? c.value : int(k) * 11 - 20;
    return d;
}

std::string printed(const char* format, auto... args) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, format, args...);
    return std::string(buf, std::size_t(n));
}

TEST(row_format, standings_rows_read_as_their_c_format) {
    const edition ed = edition::veltwin();
    std::vector<drivers> table;
    for (const row_case& c : row_cases)
        for (int turn = 0; turn < 3; ++turn) table.push_back(record(c, turn));
    std::string text = standings_report::text(ed, "03", "Test 200", "tst", table);
    std::string expected;
    int position = 0;
    for (const drivers& d : table)
        expected += printed(
            "%2d%*s%2s%*s%-25s   %4d    %2d    %2d   %2d %5d %5d   %2d   %2d    %2d   %2d\n",
            ++position, 3, "", standings_report::number_text(d.driver_number).c_str(), 5, "",
            d.driver_name.c_str(), d.points, d.starts, d.wins, d.poles, d.laps_completed,
            d.laps_led, d.top_5, d.top_10, d.best, d.worst);
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

TEST(row_format, season_lines_read_as_their_c_format) {
    for (const row_case& c : row_cases) {
        for (int turn = 0; turn < 3; ++turn) {
            drivers d = record(c, turn);
            std::int32_t n = d.driver_number;
            std::string number = n < 100   ? printed("%-2d ", n)
                                 : n < 110 ? printed("0%d ", n - 100)
                                           : printed("%-2d ", n - 100);
            EXPECT_EQ(
                season_file::line(d),
                printed("%-4d %s%-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", d.points,
                        number.c_str(), d.driver_name.c_str(), d.laps_completed, d.laps_led,
                        d.starts, d.wins, d.poles, d.top_5, d.top_10, d.best, d.worst))
                << c.name << " turn " << turn;
        }
    }
}

// Every number and width form against its printf conversion, written often enough that the
// writer's buffer fills and is emptied between fields.
TEST(row_format, line_writer_numbers_and_blanks_read_as_printf) {
    const std::int64_t values[] = {
        0, 7, 9, 10, -1, -7, -10, 99, -99, 100, -12345, 1234567890123, INT64_MIN, INT64_MAX};
    const std::size_t widths[] = {0, 1, 2, 3, 5, 25, 32, 33, 40};
    std::string out, expected;
    {
        line_writer w(out);
        for (int round = 0; round < 20; ++round) {
            for (std::int64_t v : values) {
                for (std::size_t width : widths) {
                    w.right(v, width);
                    w.text("|");
                    w.left(v, width);
                    w.blanks(width);
                    w.text("|");
                    expected += printed("%*lld|%-*lld%*s|", int(width), (long long)v, int(width),
                                        (long long)v, int(width), "");
                }
            }
        }
    }
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace velt
