#include <gtest/gtest.h>

#include "trust_expect.hpp"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "engine_paths.hpp"
#include "engine_test.hpp"
#include "guarded_child.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "edition_param.hpp"
#include "engine.hpp"
#include "formats/season_file.hpp"
#include "result_files.hpp"
#include "scripted_frontend.hpp"
#include "text_file.hpp"
#include "workspace.hpp"

using namespace velt;

namespace {

using row = test::result_row;

const std::vector<row> first_race = {
    {1, 2, 3, "Ann Archer", 200, 120},
    {2, 1, 105, "Bob Baker", 200, 80},
    {3, 3, 99, "Pat Player", 199, 0},
    {4, 4, 12, "Cy Carter", 150, 0},
};

class standings_test : public test::engine_test {
  protected:
    void SetUp() override {
        ws.enter();
        eng.get_util_path();
        race(5, 4);
    }
    void race(int number, std::uint32_t cars) {
        test::enter_race(eng, test::race_part(number, cars, "Test 200", "tst"));
    }
    std::string season() { return ws.read("util/veltora.pts"); }
    std::string report() { return ws.read("util/" + eng.current.no + "stand.stn"); }
    std::string report_head() {
        return "          Season standings after Race No " + eng.current.no +
               "\n               at 'Test 200' ('tst' track)\n\n"
               "Pos. #num  Driver                    points starts wins poles lcompl lled  top5 "
               "top10 best worst\n" +
               std::string(ed().dos_frontend ? 96 : 97, '=') + "\n";
    }
    const drivers* find(const std::string& name) {
        for (int k = 0; k < eng.lineup.counter; ++k)
            if (eng.scores.drivers_data[std::size_t(k)].driver_name == name)
                return &eng.scores.drivers_data[std::size_t(k)];
        return nullptr;
    }
    int points_of(const std::string& name) {
        const drivers* d = find(name);
        return d ? d->points : -1;
    }
    static std::string numbered(const char* f, int n) {
        char buf[64];
        std::snprintf(buf, sizeof buf, f, n);
        return buf;
    }
};

}  // namespace

// After the first race the season file holds the race's drivers in points order, each with one
// start; car number 105 is written as 05.
TEST_P(standings_test, the_first_race_creates_the_season_file) {
    test::race_report(ws, 5, first_race);
    ASSERT_EQ(eng.standings(), 0);
    EXPECT_TRUE(fe.notices.empty());
    EXPECT_EQ(
        season(),
        dos_text_encode("185  3  Ann Archer                200   120   1  1  0  1  1  1  1 \n"
                        "175  05 Bob Baker                 200   80    1  0  1  1  1  2  2 \n"
                        "165  99 Pat Player                199   0     1  0  0  1  1  3  3 \n"
                        "160  12 Cy Carter                 150   0     1  0  0  1  1  4  4 \n"));
    EXPECT_EQ(eng.paths.standing_res, "05stand.stn");
    EXPECT_EQ(report(), dos_text_encode(report_head() +
                                        " 1    3     Ann Archer                   185     1     1  "
                                        "  0   200   120    1    1     1    1\n"
                                        " 2   05     Bob Baker                    175     1     0  "
                                        "  1   200    80    1    1     2    2\n"
                                        " 3   99     Pat Player                   165     1     0  "
                                        "  0   199     0    1    1     3    3\n"
                                        " 4   12     Cy Carter                    160     1     0  "
                                        "  0   150     0    1    1     4    4\n"));
    EXPECT_FALSE(ws.exists("util/veltora.tmp"));
}

// A later race: the drivers of the race add it to their lines, an absent driver keeps his line,
// a new driver is appended; 05 loads back as 5; equal totals keep the file's order.
TEST_P(standings_test, a_later_race_is_merged_into_the_season) {
    test::season_points(ws,
                        {
                            "185  3  Ann Archer                200   120   1  1  0  1  1  1  1 ",
                            "165  05 Bob Baker                 200   80    1  0  1  1  1  2  2 ",
                            "165  99 Pat Player                199   0     1  0  0  1  1  3  3 ",
                            "160  12 Cy Carter                 150   0     1  0  0  1  1  4  4 ",
                        });
    race(6, 4);
    test::race_report(ws, 6,
                      {{1, 1, 12, "Cy Carter", 200, 150},
                       {2, 3, 3, "Ann Archer", 200, 50},
                       {3, 2, 7, "Dee Newman", 198, 0},
                       {6, 4, 99, "Pat Player", 190, 0}});
    ASSERT_EQ(eng.standings(), 0);
    EXPECT_EQ(
        season(),
        dos_text_encode("360  3  Ann Archer                400   170   2  1  0  2  2  1  2 \n"
                        "165  05 Bob Baker                 200   80    1  0  1  1  1  2  2 \n"
                        "325  99 Pat Player                389   0     2  0  0  1  2  3  6 \n"
                        "345  12 Cy Carter                 350   150   2  1  1  2  2  1  4 \n"
                        "165  7  Dee Newman                198   0     1  0  0  1  1  3  3 \n"));
    EXPECT_EQ(report(), dos_text_encode(report_head() +
                                        " 1    3     Ann Archer                   360     2     1  "
                                        "  0   400   170    2    2     1    2\n"
                                        " 2   12     Cy Carter                    345     2     1  "
                                        "  1   350   150    2    2     1    4\n"
                                        " 3   99     Pat Player                   325     2     0  "
                                        "  0   389     0    1    2     3    6\n"
                                        " 4    5     Bob Baker                    165     1     0  "
                                        "  1   200    80    1    1     2    2\n"
                                        " 5    7     Dee Newman                   165     1     0  "
                                        "  0   198     0    1    1     3    3\n"));
    EXPECT_EQ(eng.lineup.counter, 5);
    EXPECT_FALSE(ws.exists("util/veltora.tmp"));
}

// Points go by the row's place in the results, with 5 for leading a lap and 5 more for the most
// laps led.
TEST_P(standings_test, points_follow_the_row_order_and_the_bonuses) {
    std::vector<row> rows;
    for (int k = 1; k <= 14; ++k) rows.push_back({k, k, k, numbered("Row %02d", k), 200, 0});
    rows[0].finish = 7;  // the first row scores 175 whatever its position
    rows[0].led = 100;
    rows[11].led = 1;
    race(5, 14);
    test::race_report(ws, 5, rows);
    ASSERT_EQ(eng.standings(), 0);
    EXPECT_EQ(points_of("Row 01"), 185);
    EXPECT_EQ(points_of("Row 02"), 170);
    EXPECT_EQ(points_of("Row 12"), 132);
    EXPECT_EQ(points_of("Row 14"), 121);
    EXPECT_EQ(find("Row 01")->wins, 0);
    EXPECT_EQ(find("Row 01")->top_5, 0);
    EXPECT_EQ(find("Row 01")->top_10, 1);
    EXPECT_EQ(find("Row 02")->top_5, 1);
}

// A finish in 5th place is a top 5 and one in 10th a top 10; the places after them are not.
TEST_P(standings_test, the_top_5_and_top_10_count_their_last_place) {
    struct case_t {
        int finish, top_5, top_10;
    };
    const case_t cases[] = {{4, 1, 1}, {5, 1, 1}, {6, 0, 1}, {9, 0, 1}, {10, 0, 1}, {11, 0, 0}};
    std::vector<row> rows;
    for (int k = 1; k <= 11; ++k) rows.push_back({k, k, k, numbered("Row %02d", k), 200, 0});
    race(5, 11);
    test::race_report(ws, 5, rows);
    ASSERT_EQ(eng.standings(), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finish);
        const drivers* d = find(numbered("Row %02d", c.finish));
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->top_5, c.top_5);
        EXPECT_EQ(d->top_10, c.top_10);
    }
}

// The laps a season adds up are kept in the records' integer width: past 32767 corvel_t's
// 16-bit fields wrap as a 16-bit signed integer would, the 32-bit editions' do not.
TEST_P(standings_test, season_laps_wrap_in_the_records_integer_width) {
    struct case_t {
        int season_laps, season_led;  // Ann Archer's season so far; this race adds 200 and 120
        int laps_32, led_32, laps_16, led_16;
    };
    const case_t cases[] = {
        {32567, 32647, 32767, 32767, 32767, 32767},
        {32568, 32648, 32768, 32768, -32768, -32768},
        {65000, 65416, 65200, 65536, -336, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.season_led);
        char line[100];
        std::snprintf(line, sizeof line,
                      "185  3  Ann Archer                %-5d %-5d 1  1  0  1  1  1  1 ",
                      c.season_laps, c.season_led);
        test::season_points(ws, {line});
        ws.remove("util/veltora.jnl");
        race(6, 4);
        test::race_report(ws, 6, first_race);
        ASSERT_EQ(eng.standings(), 0);
        const drivers* d = find("Ann Archer");
        ASSERT_NE(d, nullptr);
        const bool narrow = ed().is(edition_id::corvel_t);
        EXPECT_EQ(d->laps_completed, narrow ? c.laps_16 : c.laps_32);
        EXPECT_EQ(d->laps_led, narrow ? c.led_16 : c.led_32);
    }
}

TEST_P(standings_test, ties_for_most_laps_led_and_nobody_leading) {
    struct case_t {
        std::vector<int> led;
        std::vector<int> points;
    };
    const case_t cases[] = {
        {{60, 10, 60, 0}, {185, 175, 175, 160}},
        {{0, 0, 0, 0}, {180, 175, 170, 165}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.led[0]);
        std::vector<row> rows;
        for (int k = 0; k < 4; ++k)
            rows.push_back({k + 1, k + 1, k + 1, numbered("Row %02d", k + 1), 200, c.led[k]});
        test::race_report(ws, 5, rows);
        ws.remove("util/veltora.pts");
        ASSERT_EQ(eng.standings(), 0);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(points_of(numbered("Row %02d", k + 1)), c.points[k]);
    }
}

TEST_P(standings_test, no_more_rows_than_trucks_are_read) {
    std::vector<row> rows;
    for (int k = 1; k <= 5; ++k) rows.push_back({k, k, k, numbered("Row %02d", k), 200, 0});
    race(5, 3);
    test::race_report(ws, 5, rows);
    ASSERT_EQ(eng.standings(), 0);
    EXPECT_EQ(eng.lineup.counter, 3);
    EXPECT_EQ(find("Row 04"), nullptr);
}

// A season line belongs to the driver of exactly its name: "Joe Smith" is no part of
// "Joe Smithson", in either direction.
TEST_P(standings_test, season_lines_match_whole_names_only) {
    struct case_t {
        std::string in_season, in_race;
    };
    const case_t cases[] = {{"Joe Smithson", "Joe Smith"}, {"Joe Smith", "Joe Smithson"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in_season);
        char line[100];
        std::snprintf(line, sizeof line, "175  21 %-25s 200   10    1  1  0  1  1  1  1 ",
                      c.in_season.c_str());
        test::season_points(ws, {line});
        test::race_report(ws, 6, {{1, 1, 22, c.in_race, 200, 5}, {2, 2, 23, "Other One", 200, 0}});
        race(6, 2);
        ASSERT_EQ(eng.standings(), 0);
        std::string expected = std::string(line) + "\n";
        std::snprintf(line, sizeof line, "185  22 %-25s 200   5     1  1  1  1  1  1  1 \n",
                      c.in_race.c_str());
        expected += line;
        expected += "170  23 Other One                 200   0     1  0  0  1  1  2  2 \n";
        EXPECT_EQ(season(), dos_text_encode(expected));
    }
}

// The season table grows past its 100 records: a real season's part-timers pass 100 drivers.
TEST_P(standings_test, a_season_of_more_than_100_drivers_is_kept_whole) {
    std::vector<std::string> lines;
    for (int k = 1; k <= 120; ++k)
        lines.push_back(numbered("%-4d ", 500 - k) + numbered("%-2d ", k % 100) +
                        numbered("Part Timer %03d", k) +
                        "            100   0     1  0  0  0  0  20 20");
    test::season_points(ws, lines);
    race(6, 4);
    test::race_report(ws, 6, first_race);
    ASSERT_EQ(eng.standings(), 0);
    EXPECT_EQ(eng.lineup.counter, 124);
    EXPECT_EQ(points_of("Part Timer 120"), 380);
    EXPECT_EQ(points_of("Cy Carter"), 160);
    std::string text = dos_text_decode(season());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 124);
    std::string r = dos_text_decode(report());
    EXPECT_EQ(std::count(r.begin(), r.end(), '\n'), 124 + 5);
    EXPECT_NE(r.find("124   12     Cy Carter"), std::string::npos);
}

TEST_P(standings_test, a_missing_race_report_changes_nothing) {
    test::season_points(ws, {"185  3  Ann Archer                200   120   1  1  0  1  1  1  1 "});
    const std::string before = season();
    EXPECT_EQ(eng.standings(), 1);
    ASSERT_EQ(fe.notices.size(), 1u);
    const notice& n = fe.notices[0];
    EXPECT_EQ(n.icon, notice_icon::error);
    if (ed().dos_frontend) {
        EXPECT_EQ(n.title, "Error !!!");
        EXPECT_EQ(n.lines, (std::vector<std::string>{
                               "Following file (Race results) was not found:", "05race.stn",
                               "Probably Race yet to be run !!!!", "Press any key to continue"}));
        EXPECT_EQ(n.colour, colour_red);
    } else {
        EXPECT_EQ(n.title, "Error !");
        EXPECT_EQ(n.text,
                  "Following file (Race results) was not found:\n  '05race.stn'\nProbably Race "
                  "was not finished !!!");
    }
    EXPECT_EQ(season(), before);
    EXPECT_FALSE(ws.exists("util/05stand.stn"));
}

// The season file is replaced as a whole, last: when the report or the new season file cannot
// be written, the season stays as it was and the standings can be made again.
TEST_P(standings_test, a_failed_write_keeps_the_season) {
    for (const std::string blocked : {"util/veltora.tmp", "util/06stand.stn"}) {
        SCOPED_TRACE(blocked);
        test::season_points(ws,
                            {"185  3  Ann Archer                200   120   1  1  0  1  1  1  1 "});
        const std::string before = season();
        ws.remove(blocked);
        std::filesystem::create_directories(ws.root / blocked);
        race(6, 4);
        test::race_report(ws, 6, first_race);
        fe.notices.clear();
        EXPECT_EQ(eng.standings(), 3);
        ASSERT_EQ(fe.notices.size(), 1u);
        test::expect_write_failed(
            fe.notices[0], ed(),
            eng.shown(
                eng.util_file(blocked == "util/veltora.tmp" ? "veltora.pts" : "06stand.stn")));
        EXPECT_EQ(season(), before);
        std::filesystem::remove(ws.root / blocked);
        EXPECT_EQ(eng.standings(), 0);
        EXPECT_EQ(points_of("Ann Archer"), 370);
    }
}

#if !defined(_WIN32)
// A season file that is there but is no file to read (a pipe), or is longer than a season of the
// most drivers (here 3 GB without data), is named in the one notice with the reason; nothing of
// it is read whole and it stays as it was.
TEST_P(standings_test, a_season_file_that_is_no_file_or_too_large_is_told) {
    namespace fs = std::filesystem;
    const std::string pts = "util/veltora.pts";
    const std::string too_large = "the file is too large (more than " +
                                  std::to_string(season_file::max_file_size) + " bytes)";
    for (bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "a pipe" : "3 GB");
        test::guarded_child([&] {
            ws.remove(pts);
            int held = -1;
            if (pipe) {
                ASSERT_EQ(::mkfifo((ws.root / pts).c_str(), 0666), 0);
                // Its other end held: an open that waits for a writer does not hang the case.
                held = ::open((ws.root / pts).c_str(), O_RDWR | O_NONBLOCK);
            } else {
                ws.write(pts, "");
                fs::resize_file(ws.root / pts, test::sparse_size);
            }
            test::race_report(ws, 5, first_race);
            EXPECT_EQ(eng.standings(), 2);
            ASSERT_EQ(fe.notices.size(), 1u);
            const notice& n = fe.notices[0];
            const std::string reason = pipe ? "not a regular file" : too_large;
            if (ed().dos_frontend) {
                EXPECT_EQ(n.lines, (std::vector<std::string>{
                                       "Following file (season points) could not be read:",
                                       eng.util_file("veltora.pts"),
                                       "The season stays as it was before this race !",
                                       "Press any key to continue"}));
            } else {
                EXPECT_EQ(n.text, "Following file (season points) could not be read:\n  '" +
                                      eng.util_file("veltora.pts") + "'\n" + reason +
                                      "\nThe season stays as it was before this race !");
            }
            if (!pipe) {
                EXPECT_EQ(fs::file_size(ws.root / pts), test::sparse_size);
            }
            EXPECT_FALSE(ws.exists("util/05stand.stn"));
            if (held >= 0) ::close(held);
        });
    }
}
#endif

// A season file edited by hand: blank lines describe no driver, and a last line without its
// line end does not swallow the next driver's line.
TEST_P(standings_test, blank_lines_and_an_unended_last_line) {
    ws.write("util/veltora.pts",
             "\r\n185  3  Ann Archer                200   120   1  1  0  1  1  1  1 \r\n\r\n"
             "160  12 Cy Carter                 150   0     1  0  0  1  1  4  4 ");
    race(6, 1);
    test::race_report(ws, 6, {{1, 1, 7, "Dee Newman", 198, 0}});
    ASSERT_EQ(eng.standings(), 0);
    EXPECT_EQ(
        season(),
        dos_text_encode("185  3  Ann Archer                200   120   1  1  0  1  1  1  1 \n"
                        "160  12 Cy Carter                 150   0     1  0  0  1  1  4  4 \n"
                        "180  7  Dee Newman                198   0     1  1  1  1  1  1  1 \n"));
    EXPECT_EQ(eng.lineup.counter, 3);
}

// The standings take the season's records from the merge's own account of its lines; they must
// be the records that reading the new season file back gives (lines of up to 149 characters,
// each loaded as a season line, then sorted by points), whatever lines the old file held: lines
// cut by the merge's 119 characters or the load's 149, lines shorter than the name's column, an
// unended last line.
TEST_P(standings_test, the_records_are_those_of_the_season_file_read_back) {
    const std::string plain = "175  21 Joe Plain                 200   10    1  1  0  1  1  1  1 ";
    const std::vector<std::vector<std::string>> seasons = {
        {plain, "160  12 Cy Carter                 150   0     1  0  0  1  1  4  4 "},
        {plain + std::string(118 - plain.size(), 'x'), plain},
        {plain + std::string(119 - plain.size(), 'x'), plain},
        {plain + std::string(147 - plain.size(), 'y'), "150  9  Short"},
        {plain + std::string(148 - plain.size(), 'y'), plain},
        {plain + std::string(200 - plain.size(), 'z'), "12"},
        {"90   4  Cy Carter                 10    0     1  0  0  0  0  9  9 " +
             std::string(300, ' '),
         "1", "99999999999 5  Big Numbers   99999999 99999999 9  9  9  9  9  9  9"},
    };
    for (std::size_t k = 0; k < seasons.size(); ++k) {
        for (bool ended : {true, false}) {
            SCOPED_TRACE("season " + std::to_string(k) + (ended ? "" : ", unended"));
            std::string text;
            for (const std::string& l : seasons[k]) text += l + "\r\n";
            if (!ended) text.resize(text.size() - 2);
            ws.write("util/veltora.pts", text);
            ws.remove("util/veltora.jnl");
            // A new engine for each season, as a new run of the program has.
            engine e(ed(), fe, hs);
            e.get_util_path();
            test::enter_race(e, test::race_part(6, 4, "Test 200", "tst"));
            test::race_report(ws, 6, first_race);
            ASSERT_EQ(e.standings(), 0);

            const std::string merged = dos_text_decode(season());
            std::vector<drivers> back;
            for (std::size_t at = 0; at < merged.size();) {
                std::size_t end = std::min(merged.size(), at + 149);
                std::size_t lf = merged.find('\n', at);
                if (lf != std::string::npos && lf < end) end = lf + 1;
                season_file::load_line(back.emplace_back(), merged.substr(at, end - at), ed());
                at = end;
            }
            std::stable_sort(back.begin(), back.end(), [](const drivers& a, const drivers& b) {
                return a.points > b.points;
            });
            ASSERT_EQ(std::size_t(e.lineup.counter), back.size());
            for (std::size_t i = 0; i < back.size(); ++i) {
                const drivers& d = e.scores.drivers_data[i];
                EXPECT_EQ(d.driver_name, back[i].driver_name) << i;
                EXPECT_EQ(season_file::line(d), season_file::line(back[i])) << i;
            }
        }
    }
}

// Files edited with DOS editors end with a Ctrl-Z: reading stops there, so no driver is read
// from behind it and none is written behind it into the new season file (where every later
// reading would stop before him).
TEST_P(standings_test, a_ctrl_z_ends_the_season_file_and_the_race_report) {
    ws.write("util/veltora.pts",
             "185  3  Ann Archer                200   120   1  1  0  1  1  1  1 \r\n\x1a");
    race(6, 2);
    ws.write("util/06race.stn",
             test::race_report_bytes(ed(), 6, {{1, 1, 7, "Dee Newman", 198, 0}}) + "\x1a" +
                 test::race_report_bytes(ed(), 6, {{2, 2, 8, "Hid Behind", 198, 0}}));
    ASSERT_EQ(eng.standings(), 0);
    EXPECT_EQ(
        season(),
        dos_text_encode("185  3  Ann Archer                200   120   1  1  0  1  1  1  1 \n"
                        "180  7  Dee Newman                198   0     1  1  1  1  1  1  1 \n"));
    EXPECT_EQ(eng.lineup.counter, 2);
    EXPECT_EQ(report().find('\x1a'), std::string::npos);
}

// The race report as the race session files it from the simulator's results is what the
// standings score.
TEST_P(standings_test, the_race_report_filed_by_the_race_session) {
    std::string full = test::race_report_bytes(ed(), 5, first_race);
    std::string results = full.substr(full.find("\n\r") + 2);
    ws.write("sim/05race.stn", results);
    eng.copy_file(engine::lower(ws.sim_dos + "\\05race.stn"));
    ASSERT_EQ(ws.read("util/05race.stn"), full);
    ASSERT_EQ(eng.standings(), 0);
    EXPECT_EQ(eng.lineup.counter, 4);
    EXPECT_EQ(points_of("Ann Archer"), 185);
    EXPECT_EQ(points_of("Cy Carter"), 160);
}

VELTORA_EDITIONS(standings_test);
