// The season page takes any value a report can hold: negative, 0, the largest int, numbers of
// twenty digits. Its charts are drawn in bounded time, and a start that makes the page again
// (after a merge mark) always gets through.
#include <gtest/gtest.h>

#include "engine_test.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "edition_param.hpp"
#include "engine.hpp"
#include "formats/checksum.hpp"
#include "formats/columns.hpp"
#include "formats/standings_report.hpp"
#include "page/season_chart.hpp"
#include "page/season_reports.hpp"
#include "result_files.hpp"
#include "text_file.hpp"
#include "workspace.hpp"

namespace velt::test {
namespace {

std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The charts of extreme values: a handful of ticks, whatever the scale.
TEST(season_chart, extreme_values_give_a_few_ticks) {
    const std::vector<std::vector<std::optional<int>>> cases = {
        {INT_MAX, 0}, {INT_MAX - 1, INT_MIN}, {2147483000, 2100000000}, {-5, INT_MIN},
        {0, 0},       {1000000001, 7},
    };
    for (const auto& values : cases) {
        for (season::chart_scale scale :
             {season::chart_scale::points, season::chart_scale::positions}) {
            season::chart_series s{"Driver", "c0", values};
            std::string svg = season::line_chart({s}, int(values.size()), scale, "chart");
            SCOPED_TRACE(svg.substr(0, 200));
            EXPECT_GE(count(svg, "<line "), 2u);
            EXPECT_LE(count(svg, "<line "), 25u);
            EXPECT_EQ(svg.find("nan"), std::string::npos);
            EXPECT_EQ(svg.find("inf"), std::string::npos);
        }
    }
}

// A number longer than an int is held at the end of the range, never wrapped into another value.
TEST(season_reports, numbers_beyond_an_int_are_held_at_its_ends) {
    test::workspace ws(edition::veltwin());
    ws.enter();
    std::string line =
        " 1    3     Ann Archer                  99999999999999999999    1     1    1     "
        "200   120    1    1     1    1\n";
    std::string text =
        "          Season standings after Race No 01\n               at 'T' ('t' "
        "track)\n\nPos. #num  Driver                    points starts wins poles "
        "lcompl lled  top5 top10 best worst\n" +
        std::string(97, '=') + "\n" + line;
    ws.write("util/01stand.stn", dos_text_encode(text));
    season::stand_report r =
        season::read_stand_report(native_host(), ws.util_dos + "\\01stand.stn");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].points, INT_MAX);
}

// The counts after a row's name are its blank-separated words, each read as a number from its
// start: every odd word (signs alone, letters after digits, tabs and carriage returns, numbers
// beyond an int, fewer than ten words) reads as the word taken on its own reads.
TEST(season_reports, each_count_word_reads_as_the_word_alone) {
    const std::vector<std::string> counts = {
        "200   120    1    1     1    1  5 6 7 8",
        "-5 +7 - + 12x x12 007 -0 3\t4",
        "\t9\t\t-2147483649   2147483648 99999999999999999999 -99999999999999999999",
        "1 2 3",
        "",
        "   ",
        "4 5\r",
        "1 2 3 4 5 6 7 8 9 10 11 12",
        "12-3 4+5 --6 +-7 8.5 1e3",
    };
    for (const std::string& c : counts) {
        const std::string line = " 1    3     Ann Archer                  " + c + "\n";
        const std::string text =
            "          Season standings after Race No 01\n               at 'T' ('t' "
            "track)\n\nPos. #num  Driver                    points starts wins poles "
            "lcompl lled  top5 top10 best worst\n" +
            std::string(97, '=') + "\n" + line;
        season::stand_report r = season::parse_stand_report(text);
        ASSERT_EQ(r.rows.size(), 1u) << c;
        const season::stand_row& row = r.rows[0];
        const int got[] = {row.points,   row.starts, row.wins,   row.poles, row.laps_completed,
                           row.laps_led, row.top_5,  row.top_10, row.best,  row.worst};
        // The words, as blanks (blank or tab) separate them; the counts the row lacks are 0.
        std::vector<std::string> words;
        for (std::size_t at = 0; at < c.size();) {
            while (at < c.size() && (c[at] == ' ' || c[at] == '\t')) ++at;
            std::size_t end = at;
            while (end < c.size() && c[end] != ' ' && c[end] != '\t') ++end;
            if (end > at) words.push_back(c.substr(at, end - at));
            at = end;
        }
        for (std::size_t k = 0; k < std::size(got); ++k) {
            const std::int64_t v = k < words.size() ? columns::number(words[k], 0) : 0;
            const int expected = int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
            EXPECT_EQ(got[k], expected) << "'" << c << "' count " << k;
        }
    }
}

class season_extremes_test : public engine_test {};

// The standings report of the race just merged holds points near the largest int: the start
// that completes the season step makes the page from it and goes on to the next race.
TEST_P(season_extremes_test, a_start_with_huge_points_in_the_reports_gets_through) {
    std::vector<truck> trucks = workspace::field(3);
    ws.standard(1, trucks);
    ws.enter();
    std::vector<drivers> table(3);
    const int values[] = {INT_MAX, 2147483000, INT_MIN};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i].driver_name = trucks[i].full_name;
        table[i].driver_number = trucks[i].number;
        table[i].points = values[i];
    }
    ws.write("util/01stand.stn",
             dos_text_encode(standings_report::text(ed(), "01", "Test 200", "tst", table)));
    season_points(ws, {"185  1  Driver Number1            200   120   1  1  0  1  1  1  1 "});
    const std::string season = ws.read("util/veltora.pts");
    ws.write(
        "util/" + std::string(journal::file_name),
        journal::encode(journal::merge_record{1, std::uint32_t(season.size()), crc32(season)}));
    ASSERT_EQ(eng.load_state(), outcome::done);
    EXPECT_EQ(eng.recover(), outcome::done);
    eng.close_state_file();
    EXPECT_EQ(eng.current.race_number, 2);
    EXPECT_TRUE(ws.exists("util/season.html"));
}

VELTORA_EDITIONS(season_extremes_test);

}  // namespace
}  // namespace velt::test
