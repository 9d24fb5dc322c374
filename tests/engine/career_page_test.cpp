// The career page's records from season files and race reports written in the engine's layouts:
// names that need quoting or references, Windows-1252 bytes, tied points, the title of the
// season under way only after the calendar's last race, and the edition's integer width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "edition_param.hpp"
#include "formats/season_file.hpp"
#include "page/career.hpp"
#include "report_files.hpp"
#include "result_files.hpp"
#include "workspace.hpp"

using namespace velt;

// A namespace of their own: the engine tests are built as one unit, and these names are common.
namespace career_page_cases {
namespace {

const std::string jose = "Jos\xe9 M\x80ller";  // Windows-1252: e with acute, the euro sign
const std::string smith = "Smith, Jr.";
const std::string tom = "Tom & \"Jerry\"";
const std::string ann = "Ann Archer";

drivers line_of(const std::string& name, int number, int points, int starts, int wins,
                int laps_led = 0) {
    drivers d;
    d.laps_led = laps_led;
    d.driver_name = name;
    d.driver_number = number;
    d.points = points;
    d.starts = starts;
    d.wins = wins;
    d.laps_completed = 150 * starts;
    d.best = 1;
    d.worst = 3;
    return d;
}

class career_page_test : public ::testing::TestWithParam<edition> {
  protected:
    test::workspace ws{GetParam()};
    const edition& ed() { return GetParam(); }

    // A season's files in `dir` ("util/" or "util/seasons/1/"): its season file and `races`
    // races of the same result.
    void season(const std::string& dir, const std::vector<drivers>& lines, int races,
                const std::vector<test::result_row>& result) {
        std::string text;
        for (const drivers& d : lines) text += season_file::line(d);
        ws.write_text(dir + "veltora.pts", text);
        for (int race = 1; race <= races; ++race) {
            ws.write(dir + test::two_digits(race) + "race.stn",
                     test::race_report_bytes(ed(), race, result));
            ws.write_text(dir + test::two_digits(race) + "stand.stn", "standings\n");
        }
    }

    void two_seasons() {
        // Season 1: Jose leads, with more laps led than a 16-bit count holds; Smith and Tom tie
        // on points.
        season("util/seasons/1/",
               {line_of(jose, 7, 200, 1, 1, 40000), line_of(smith, 9, 170, 1, 0),
                line_of(tom, 3, 170, 1, 0)},
               1, {{1, 2, 7, jose, 150, 10}, {2, 1, 9, smith, 150, 0}, {3, 3, 3, tom, 150, 0}});
        // Season 2 under way after race 1: Ann leads, Jose second.
        season("util/", {line_of(jose, 7, 170, 1, 0), line_of(ann, 5, 180, 1, 1)}, 1,
               {{1, 2, 5, ann, 150, 5}, {2, 1, 7, jose, 150, 0}});
    }
};

TEST_P(career_page_test, names_ties_titles_and_widths) {
    two_seasons();
    // The calendar of the season under way: its race 1 the last, or one of two.
    for (int calendar : {1, 2}) {
        career::career_view c =
            career::read_career(native_host(), ws.util_dos, ed(), 1, calendar, jose);
        ASSERT_EQ(c.seasons.size(), 2u);
        for (const auto& s : c.seasons) EXPECT_TRUE(s.readable()) << s.problem;
        const std::string jose_led = std::to_string(ed().record_int(40000));
        // Ann leads season 2; Jose ran it too; the drivers of season 1 alone follow. The
        // season file's 40000 laps led are what the edition's records hold.
        const std::string title2 = calendar == 1 ? "1" : "0";
        const std::string want =
            "driver,seasons,titles,starts,wins,poles,top_5,top_10,points,laps_led,best_finish,"
            "avg_start,avg_finish\r\n"
            "Ann Archer,1," +
            title2 +
            ",1,1,0,0,0,180,0,1,2.0,1.0\r\n"
            "Jos\xc3\xa9 M\xe2\x82\xacller,2,1,2,1,0,0,0,370," +
            jose_led +
            ",1,1.5,1.5\r\n"
            "\"Smith, Jr.\",1,0,1,0,0,0,0,170,0,2,1.0,2.0\r\n"
            "\"Tom & \"\"Jerry\"\"\",1,0,1,0,0,0,0,170,0,3,3.0,3.0\r\n";
        EXPECT_EQ(career::career_csv(c), want) << calendar;

        const std::string html = career::career_html(c);
        EXPECT_EQ(html.find("Tom & "), std::string::npos);
        EXPECT_NE(html.find("Tom &amp; &quot;Jerry&quot;"), std::string::npos);
        EXPECT_NE(html.find("Jos\xc3\xa9 M\xe2\x82\xacller"), std::string::npos);
        // The tie of season 1, each at his place in the standings.
        EXPECT_NE(html.find("<td>T2</td>"), std::string::npos);
        EXPECT_NE(html.find("<td>T3</td>"), std::string::npos);
        EXPECT_EQ(html.find("leading: ") != std::string::npos, calendar == 2);
        // The player's card charts his standings: first in season 1, second in season 2.
        EXPECT_NE(html.find("data-values=\"1:1 2:2\""), std::string::npos);
    }
}

// A season file whose last line has no line end, or whose line is cut inside its counts, is not
// a season file; nor is a line with a control character in it.
TEST_P(career_page_test, a_season_file_that_is_not_whole_is_told_by_its_line) {
    two_seasons();
    const std::string whole = ws.read("util/seasons/1/veltora.pts");
    struct damage {
        std::string bytes, reason;
    };
    const std::string second = whole.substr(0, whole.find('\n') + 1);
    for (const damage& d : {damage{whole.substr(0, whole.size() - 2), "line 3 is cut short"},
                            damage{second + "170  9  Smith\r\n", "line 2 is cut short"},
                            damage{second + std::string(200, 'x') + "\r\n", "line 2 is too long"},
                            damage{second + "170  9  Sm\x07th" + std::string(60, ' ') + "\r\n",
                                   "line 2 is damaged"}}) {
        ws.write("util/seasons/1/veltora.pts", d.bytes);
        career::career_view c = career::read_career(native_host(), ws.util_dos, ed(), 1, 2, jose);
        EXPECT_EQ(c.seasons[0].problem, "veltora.pts " + d.reason);
        // Season 1 counts nowhere: Jose has one season.
        EXPECT_NE(career::career_csv(c).find("Jos\xc3\xa9 M\xe2\x82\xacller,1,0,1,"),
                  std::string::npos);
    }
}

// A long season file is parsed in parts side by side: its standings are still the file's order
// sorted by points with ties in the file's order, a name's second line (in another part) counts
// nowhere, and a wrong line far into the file is told by its own number.
TEST_P(career_page_test, a_long_season_file_reads_as_a_short_one_does) {
    constexpr int count = 120000;
    constexpr int blank_every = 9973;
    constexpr int points_range = 211;
    std::string text;
    std::vector<int> points(count);
    for (int i = 0; i < count; ++i) {
        points[std::size_t(i)] = (i * 7919) % points_range;
        text += season_file::line(
            line_of("D" + std::to_string(i), i % 99 + 1, points[std::size_t(i)], 1, 0));
        if (i % blank_every == 0) text += "\n";
    }
    // Driver 5 again near the end, with more points than anybody: the first of his lines in the
    // standings counts, the file's first one nowhere.
    const std::string twice = season_file::line(line_of("D5", 6, points_range + 50, 1, 1));
    ws.write_text("util/veltora.pts", text + twice);
    ws.write("util/01race.stn", test::race_report_bytes(ed(), 1, {{1, 2, 1, "D0", 150, 10}}));
    ws.write_text("util/01stand.stn", "standings\n");
    const career::career_view c = career::read_career(native_host(), ws.util_dos, ed(), 1, 2, "");
    ASSERT_EQ(c.seasons.size(), 1u);
    ASSERT_TRUE(c.seasons[0].readable()) << c.seasons[0].problem;
    std::vector<int> order(count);
    for (int i = 0; i < count; ++i) order[std::size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&points](int a, int b) {
        return points[std::size_t(a)] > points[std::size_t(b)];
    });
    const auto& lines = c.seasons[0].lines;
    ASSERT_EQ(lines.size(), std::size_t(count) + 1);
    EXPECT_EQ(lines[0].name, "D5");
    ASSERT_EQ(c.drivers.size(), std::size_t(count));
    EXPECT_EQ(c.drivers[0].name, "D5");
    EXPECT_EQ(c.drivers[0].points, points_range + 50);
    EXPECT_EQ(c.drivers[0].seasons.size(), 1u);
    std::size_t driver = 1;
    for (std::size_t k = 0; k < std::size_t(count); ++k) {
        const std::string name = "D" + std::to_string(order[k]);
        ASSERT_EQ(lines[k + 1].name, name) << k;
        ASSERT_EQ(lines[k + 1].position, int(k) + 2) << k;
        if (order[k] == 5) continue;
        ASSERT_EQ(c.drivers[driver].name, name) << k;
        ASSERT_EQ(c.drivers[driver].seasons.size(), 1u) << k;
        ASSERT_EQ(c.drivers[driver].seasons[0].second, std::uint32_t(k + 1)) << k;
        ASSERT_EQ(c.drivers[driver].points, points[std::size_t(order[k])]) << k;
        ++driver;
    }
    // The race's one row gives D0 his places.
    const std::string csv = career::career_csv(c);
    const std::size_t d0 = csv.find("\r\nD0,1,0,1,0,0,0,0,0,0,");
    ASSERT_NE(d0, std::string::npos);
    EXPECT_EQ(csv.substr(csv.find("\r\n", d0 + 2) - 8, 8), ",2.0,1.0");

    // A control character on a line in the last part of the file.
    constexpr int wrong = 110000;
    std::string damaged = text;
    std::size_t at = 0;
    for (int line = 1; line < wrong; ++line) at = damaged.find('\n', at) + 1;
    damaged[at + 20] = '\x07';
    ws.write_text("util/veltora.pts", damaged);
    const career::career_view d = career::read_career(native_host(), ws.util_dos, ed(), 1, 2, "");
    EXPECT_EQ(d.seasons[0].problem, "veltora.pts line " + std::to_string(wrong) + " is damaged");
}

// A season archived with the standings of every race taken back has no season file and no
// standings report: a season of no races, not a damaged one.
TEST_P(career_page_test, a_season_archived_without_races_is_read_as_one) {
    two_seasons();
    ws.remove("util/seasons/1/veltora.pts");
    ws.remove("util/seasons/1/01stand.stn");
    career::career_view c = career::read_career(native_host(), ws.util_dos, ed(), 1, 2, jose);
    EXPECT_TRUE(c.seasons[0].readable()) << c.seasons[0].problem;
    EXPECT_EQ(c.seasons[0].races, 0);
    EXPECT_FALSE(c.seasons[0].decided());
    EXPECT_NE(career::career_html(c).find("no race scored yet"), std::string::npos);
    EXPECT_NE(career::career_csv(c).find("Jos\xc3\xa9 M\xe2\x82\xacller,1,0,1,"),
              std::string::npos);
}

// A long career's page is made in parts on threads of their own: however many parts, they
// follow each other as the page made whole, the player's card and the last card included.
TEST_P(career_page_test, the_page_in_parts_is_the_page_whole) {
    two_seasons();
    for (const std::string& player : {jose, ann, std::string("Nobody")}) {
        SCOPED_TRACE(player);
        career::career_view c = career::read_career(native_host(), ws.util_dos, ed(), 1, 2, player);
        const std::string whole = career::career_html(c);
        for (std::size_t pieces : {1u, 2u, 3u, 4u, 7u}) {
            SCOPED_TRACE(pieces);
            const std::vector<std::string> parts = career::career_html_pieces(c, pieces);
            EXPECT_EQ(parts.size(), pieces);
            std::string joined;
            for (const std::string& part : parts) joined += part;
            EXPECT_EQ(joined, whole);
        }
    }
}

// The standings' career build reads the files and leaves the rest to its threads: its files are
// the ones the career read whole on one thread gives, with an archived season whose reports
// lack starting places (the qualifying order gives them) and with one whose race is missing.
TEST_P(career_page_test, the_build_on_its_threads_writes_what_the_career_read_whole_gives) {
    two_seasons();
    // Season 1's result without its starting places, its qualifying order beside it.
    ws.write(
        "util/seasons/1/01race.stn",
        test::race_report_bytes(
            ed(), 1, {{1, 0, 7, jose, 150, 10}, {2, 0, 9, smith, 150, 0}, {3, 0, 3, tom, 150, 0}}));
    ws.write("util/seasons/1/01qual_r.stn",
             test::qual_report_bytes(ed(), 1, "tst", true,
                                     {{smith, 150.0f, 0}, {tom, 149.0f, 0}, {jose, 148.0f, 0}}));
    for (bool missing_race : {false, true}) {
        SCOPED_TRACE(missing_race);
        if (missing_race) ws.remove("util/seasons/1/01race.stn");
        const career::career_view c =
            career::read_career(native_host(), ws.util_dos, ed(), 1, 2, std::string());
        ASSERT_EQ(c.seasons.size(), 2u);
        EXPECT_EQ(c.seasons[0].readable(), !missing_race);
        // Jose started third by the qualifying order.
        if (!missing_race) {
            const auto& lines = c.seasons[0].lines;
            auto at = std::find_if(lines.begin(), lines.end(),
                                   [](const career::season_line& l) { return l.name == jose; });
            ASSERT_NE(at, lines.end());
            EXPECT_EQ(at->start_sum, 3);
        }
        ASSERT_TRUE(career::write_career_files(native_host(), ws.util_dos, c));
        const std::string csv = ws.read("util/career.csv"), html = ws.read("util/career.html");
        ws.remove("util/career.csv");
        ws.remove("util/career.html");
        {
            career::career_build build(native_host(), ws.util_dos, ed(), 1, 2, std::string(), 0);
            ASSERT_TRUE(build.write(native_host(), nullptr, name_sync::now));
        }
        EXPECT_EQ(ws.read("util/career.csv"), csv);
        EXPECT_EQ(ws.read("util/career.html"), html);
    }
}

VELTORA_EDITIONS(career_page_test);

// The averages of places as "%.1f" of the quotient writes them, halfway tenths included (7.25
// and 0.05 lie on either side of their double), up to sums no season reaches.
TEST(career_average, is_what_printf_gives) {
    const std::int64_t sums[] = {
        0,  1,  2, 3, 5, 7, 29, 99, 100, 1001, 12345, 4000000001, 1099511627775, 1099511627776,
        -3, -29};
    const std::int64_t counts[] = {1, 2, 3, 4, 6, 7, 8, 20, 40, 64, 99, 1000, 333333, 2147483647};
    for (std::int64_t sum : sums)
        for (std::int64_t count : counts) {
            char text[64];
            std::snprintf(text, sizeof text, "%.1f", double(sum) / double(count));
            EXPECT_EQ(career::average_text(sum, count), text) << sum << " / " << count;
        }
    for (std::int64_t count = 1; count <= 200; ++count)
        for (std::int64_t sum = 0; sum <= 40 * count; sum += 1 + count / 16) {
            char text[64];
            std::snprintf(text, sizeof text, "%.1f", double(sum) / double(count));
            ASSERT_EQ(career::average_text(sum, count), text) << sum << " / " << count;
        }
    EXPECT_EQ(career::average_text(5, 0), "");
}

}  // namespace
}  // namespace career_page_cases
