// The standings report's rows and the season file's lines are put together field by field; each
// must come out as the C format that describes it gives it, for any value a record can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/records.hpp"
#include "formats/season_file.hpp"
#include "formats/standings_report.hpp"
#include "formats/text_format.hpp"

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
    std::string out(std::size_t(std::snprintf(nullptr, 0, format, args...)) + 1, '\0');
    out.resize(std::size_t(std::snprintf(out.data(), out.size(), format, args...)));
    return out;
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

// A season is put together by appending each line to the text before it: every line comes out
// as line() gives it on its own, whatever the text already holds (short, or long enough that the
// writer's buffer is emptied within a line).
TEST(row_format, season_lines_appended_read_as_the_lines_alone) {
    for (std::size_t before : {0, 1, 70, 4095, 4096, 9000}) {
        std::string season(before, 'x'), expected(before, 'x');
        for (const row_case& c : row_cases) {
            for (int turn = 0; turn < 3; ++turn) {
                drivers d = record(c, turn);
                season_file::append_line(season, d);
                expected += season_file::line(d);
            }
        }
        EXPECT_EQ(season, expected) << before << " characters before";
    }
}

// Every number and width form against its printf conversion, written often enough that the
// writer's buffer fills and is emptied between fields.
TEST(row_format, line_writer_numbers_and_blanks_read_as_printf) {
    const std::int64_t values[] = {
        0,   7,    9,    10,   -1,    -7,    -10,    99,     -99,           100,       101,
        999, 1000, 1009, 9999, 10000, -1000, -12345, 123456, 1234567890123, INT64_MIN, INT64_MAX};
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

// Rows written through row(), with one room check each, against the same fields as printf gives
// them: rows of every length up to beyond the writer's buffer, so that rows fill it, empty it
// and go past it.
TEST(row_format, rows_read_as_the_fields_printf_gives) {
    const std::int64_t values[] = {0, 5, 42, 100, 999, 1000, 9999, 10000, -3, INT64_MIN, INT64_MAX};
    const std::size_t widths[] = {0, 2, 4, 5, 32, 33};
    std::string out, expected;
    {
        line_writer w(out);
        for (std::size_t name_size : {0, 1, 24, 25, 26, 300, 5000}) {
            const std::string name(name_size, 'n');
            for (int round = 0; round < 40; ++round) {
                const std::int64_t v = values[std::size_t(round) % std::size(values)];
                const std::size_t width = widths[std::size_t(round) % std::size(widths)];
                const std::size_t gap = std::size_t(round) % 40;
                w.row(name.size() + 25 + 2 * std::max(width, row_writer::number_chars) + gap + 3,
                      [&](row_writer& r) {
                          r.right(v, width);
                          r.blanks(gap);
                          r.left(name, 25);
                          r.left(v, width);
                          r.right(std::string_view("x"), 2);
                          r.text("\n");
                      });
                expected += printed("%*lld%*s%-25s%-*lld%2s\n", int(width), (long long)v, int(gap),
                                    "", name.c_str(), int(width), (long long)v, "x");
            }
        }
    }
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace velt
