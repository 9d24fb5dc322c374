// The season page and its CSV file, built from a three-race season's reports written in the
// engine's layouts.
#include <gtest/gtest.h>

#include "trust_expect.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "edition_param.hpp"
#include "engine.hpp"
#include "engine_paths.hpp"
#include "engine_test.hpp"
#include "formats/columns.hpp"
#include "formats/season_file.hpp"
#include "hook_host.hpp"
#include "page/season_page.hpp"
#include "page/web_text.hpp"
#include "report_files.hpp"
#include "result_files.hpp"
#include "scripted_frontend.hpp"
#include "workspace.hpp"

using namespace velt;

namespace {

constexpr std::array<int, 12> table_points = {175, 170, 165, 160, 155, 150,
                                              146, 142, 138, 134, 130, 127};

struct driver {
    std::string name;
    int number;
};

// Twelve drivers; the player is entry 0. Four names are hostile: markup, quotes and an
// ampersand, Windows-1252 bytes (e with acute, the euro sign), and a comma.
const std::vector<driver> drivers_list = {{"Pat Player", 99},
                                          {"<script>alert(1)</script>", 3},
                                          {"Tom & \"Jerry\" O'Neil", 7},
                                          {"Jos\xe9 M\x80ller", 12},
                                          {"Smith, Jr.", 105},
                                          {"Ann Archer", 21},
                                          {"Ben Baker", 22},
                                          {"Cid Carter", 23},
                                          {"Dee Dalton", 24},
                                          {"Eve Ellis", 25},
                                          {"Fay Foster", 26},
                                          {"Gus Grant", 27}};

// One race: who qualified where (the grid), who finished where, and laps led by place.
struct race_plan {
    std::string event, track;
    bool speed_mode;
    std::vector<int> grid;    // driver indexes in qualifying order
    std::vector<int> finish;  // driver indexes in finishing order
    std::map<int, int> led;   // finishing place (0-based) -> laps led
};

// Gus Grant (11) joins at race 3; the player ends the season eleventh, outside the top ten.
const std::vector<race_plan> plans = {{"Opening 200",
                                       "alpha",
                                       true,
                                       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0},
                                       {2, 1, 4, 3, 5, 6, 8, 7, 9, 10, 0},
                                       {{0, 80}, {1, 40}, {4, 30}}},
                                      {"Night & Day 250",
                                       "bravo",
                                       false,
                                       {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10},
                                       {1, 3, 2, 4, 6, 5, 7, 8, 9, 10, 0},
                                       {{0, 100}, {1, 100}, {2, 10}}},
                                      {"Caf\xe9 300",
                                       "charlie",
                                       true,
                                       {3, 1, 2, 11, 4, 5, 6, 7, 8, 9, 10, 0},
                                       {3, 2, 1, 5, 4, 7, 6, 8, 9, 10, 0, 11},
                                       {{0, 70}, {3, 80}}}};

// The season standings after each race, worked out here as the standings do: the points table
// by place, 5 for leading a lap and 5 more for leading the most; the order by points, equal
// totals in order of first appearance.
std::vector<std::vector<test::standing_line>> standings_after_each_race() {
    std::vector<test::standing_line> season;  // in order of first appearance
    std::vector<std::vector<test::standing_line>> out;
    for (const race_plan& p : plans) {
        int most = 0;
        for (auto [place, laps] : p.led) most = std::max(most, laps);
        for (std::size_t place = 0; place < p.finish.size(); ++place) {
            const driver& d = drivers_list[std::size_t(p.finish[place])];
            auto it = std::find_if(season.begin(), season.end(),
                                   [&](const auto& s) { return s.name == d.name; });
            if (it == season.end()) {
                season.push_back({d.number, d.name});
                season.back().best = 99;
                it = season.end() - 1;
            }
            int led = p.led.count(int(place)) ? p.led.at(int(place)) : 0;
            int pos = int(place) + 1;
            it->points += table_points[place] + (led > 0 ? 5 : 0) + (led == most ? 5 : 0);
            it->starts += 1;
            it->wins += pos == 1;
            int start =
                int(std::find(p.grid.begin(), p.grid.end(), p.finish[place]) - p.grid.begin()) + 1;
            it->poles += start == 1;
            it->laps_completed += place + 1 == p.finish.size() ? 140 : 150;
            it->laps_led += led;
            it->top_5 += pos <= 5;
            it->top_10 += pos <= 10;
            it->best = std::min(it->best, pos);
            it->worst = std::max(it->worst, pos);
        }
        std::vector<test::standing_line> sorted = season;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.points > b.points; });
        out.push_back(sorted);
    }
    return out;
}

class season_page_test : public ::testing::TestWithParam<edition> {
  protected:
    test::workspace ws{GetParam()};
    test::scripted_frontend fe;
    const std::vector<std::vector<test::standing_line>> standings = standings_after_each_race();

    const edition& ed() { return GetParam(); }

    void SetUp() override {
        std::vector<test::truck> field;
        for (std::size_t i = 0; i < drivers_list.size(); ++i) {
            std::string file = "tr" + test::two_digits(int(i)) + ".trk";
            field.push_back({file,
                             drivers_list[i].number % 256,
                             drivers_list[i].name,
                             "D" + std::to_string(i),
                             {}});
        }
        test::race_entry r;
        r.qual_stat = 3;  // a race type that needs no update files
        ws.standard(3, field, r);
        for (int race = 1; race <= 3; ++race) write_reports(race);
        ws.write_text("util/veltora.pts", "the season file\n");
        ws.enter();
    }

    void write_reports(int race) {
        const race_plan& p = plans[std::size_t(race - 1)];
        std::string nn = test::two_digits(race);
        std::vector<test::qual_line> qual;
        for (std::size_t k = 0; k < p.grid.size(); ++k)
            qual.push_back({drivers_list[std::size_t(p.grid[k])].name, 131.5f - 1.25f * float(k),
                            std::uint32_t(28950 + 137 * k)});
        ws.write("util/" + nn + "qual_r.stn",
                 test::qual_report_bytes(ed(), race, p.track, p.speed_mode, qual));
        std::vector<test::result_row> result;
        for (std::size_t place = 0; place < p.finish.size(); ++place) {
            const driver& d = drivers_list[std::size_t(p.finish[place])];
            int start =
                int(std::find(p.grid.begin(), p.grid.end(), p.finish[place]) - p.grid.begin()) + 1;
            int led = p.led.count(int(place)) ? p.led.at(int(place)) : 0;
            result.push_back({int(place) + 1, start, d.number % 100, d.name,
                              place + 1 == p.finish.size() ? 140 : 150, led});
        }
        ws.write("util/" + nn + "race.stn",
                 test::race_report_bytes(ed(), race, result, p.event, p.track));
        ws.write("util/" + nn + "stand.stn",
                 test::stand_report_bytes(ed(), race, p.event, p.track,
                                          standings[std::size_t(race - 1)]));
    }

    // The engine as the standings leave it: started in the util directory on race 3.
    void run_season_page(host& h) {
        engine eng{ed(), fe, h};
        ASSERT_EQ(eng.load_state(), outcome::done);
        ASSERT_EQ(eng.check_race_start(), outcome::done);
        eng.season_page();
    }
    void run_season_page() { run_season_page(native_host()); }

    std::string page() { return ws.read("util/season.html"); }
    std::string csv() { return ws.read("util/season.csv"); }
};

// ---- A little HTML reading for the checks ----

std::string between(const std::string& s, const std::string& open, const std::string& close,
                    std::size_t from = 0) {
    std::size_t a = s.find(open, from);
    if (a == std::string::npos) return {};
    a += open.size();
    std::size_t b = s.find(close, a);
    return b == std::string::npos ? std::string() : s.substr(a, b - a);
}

std::vector<std::string> all_between(const std::string& s, const std::string& open,
                                     const std::string& close) {
    std::vector<std::string> out;
    for (std::size_t a = s.find(open); a != std::string::npos; a = s.find(open, a)) {
        a += open.size();
        std::size_t b = s.find(close, a);
        if (b == std::string::npos) break;
        out.push_back(s.substr(a, b - a));
        a = b;
    }
    return out;
}

struct html_row {
    bool player = false;
    std::vector<std::string> cells;  // the cells' text, tags removed
};

std::string strip_tags(const std::string& s) {
    std::string out;
    bool in_tag = false;
    for (char c : s) {
        if (c == '<') in_tag = true;
        if (!in_tag) out += c;
        if (c == '>') in_tag = false;
    }
    return out;
}

std::vector<html_row> table_rows(const std::string& page, const std::string& table_class) {
    std::string body = between(between(page, "<table class=\"" + table_class + "\">", "</table>"),
                               "<tbody>", "</tbody>");
    std::vector<html_row> rows;
    for (const std::string& tr : all_between(body, "<tr", "</tr>")) {
        html_row r;
        r.player = tr.starts_with(" class=\"player\"");
        for (const std::string& cell : all_between(tr, "<td", "</td>"))
            r.cells.push_back(strip_tags("<td" + cell));
        rows.push_back(r);
    }
    return rows;
}

// Names of one length, so that none contains another.
std::string driver_name_of(int k) {
    char text[32];
    std::snprintf(text, sizeof text, "Season Driver %05d", k);
    return text;
}

std::string html_of(const std::string& name) {
    return web_text::html(name);
}

int points_after(const std::vector<test::standing_line>& table, const std::string& name) {
    for (const auto& s : table)
        if (s.name == name) return s.points;
    return 0;
}

// ---- The page ----

TEST_P(season_page_test, the_table_is_the_standings_after_the_race_just_scored) {
    run_season_page();
    std::vector<html_row> rows = table_rows(page(), "standings");
    const auto& expected = standings.back();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto& e = expected[k];
        bool player = e.name == "Pat Player";
        std::string number =
            e.number >= 100 ? "0" + std::to_string(e.number - 100) : std::to_string(e.number);
        std::vector<std::string> want = {std::to_string(k + 1),
                                         number,
                                         html_of(e.name) + (player ? "you" : ""),
                                         std::to_string(e.points),
                                         std::to_string(e.starts),
                                         std::to_string(e.wins),
                                         std::to_string(e.poles),
                                         std::to_string(e.top_5),
                                         std::to_string(e.top_10),
                                         std::to_string(e.best),
                                         std::to_string(e.worst),
                                         std::to_string(e.laps_completed),
                                         std::to_string(e.laps_led)};
        EXPECT_EQ(rows[k].cells, want) << "row " << k + 1;
        EXPECT_EQ(rows[k].player, player) << "row " << k + 1;
    }
}

TEST_P(season_page_test, the_chart_draws_the_points_after_each_race_for_the_top_ten_and_player) {
    run_season_page();
    std::string chart = between(page(), "<section id=\"chart\">", "</section>");
    std::vector<std::string> groups = all_between(chart, "<g class=\"series ", "</g>");
    const auto& last = standings.back();
    ASSERT_GT(last.size(), 11u);
    // The top ten in standings order, then the player (eleventh), drawn last on top of them.
    std::vector<std::string> want_names;
    for (std::size_t k = 0; k < 10; ++k) want_names.push_back(last[k].name);
    ASSERT_EQ(std::find(want_names.begin(), want_names.end(), "Pat Player"), want_names.end());
    want_names.push_back("Pat Player");
    ASSERT_EQ(groups.size(), want_names.size());

    std::vector<std::pair<int, double>> value_and_y;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const std::string& name = want_names[g];
        EXPECT_EQ(between(groups[g], "data-driver=\"", "\""), html_of(name));
        EXPECT_EQ(groups[g].starts_with("player\""), name == "Pat Player") << name;
        std::string want_values;
        for (const auto& after : standings)
            want_values +=
                (want_values.empty() ? "" : " ") + std::to_string(points_after(after, name));
        EXPECT_EQ(between(groups[g], "data-values=\"", "\""), want_values) << name;
        // Each dot sits at the height of its value and names it.
        std::vector<std::string> dots = all_between(groups[g], "<circle ", "</circle>");
        ASSERT_EQ(dots.size(), standings.size());
        for (std::size_t race = 0; race < dots.size(); ++race) {
            int v = points_after(standings[race], name);
            EXPECT_NE(dots[race].find("race " + std::to_string(race + 1) + " &#183; " +
                                      std::to_string(v) + " points"),
                      std::string::npos)
                << dots[race];
            value_and_y.push_back({v, std::stod(between(dots[race], "cy=\"", "\""))});
        }
    }
    // Higher totals are drawn higher up, equal totals at one height.
    for (const auto& [v1, y1] : value_and_y)
        for (const auto& [v2, y2] : value_and_y) {
            if (v1 > v2) {
                EXPECT_LT(y1, y2);
            }
            if (v1 == v2) {
                EXPECT_DOUBLE_EQ(y1, y2);
            }
        }
    // The twelfth driver is not drawn.
    EXPECT_EQ(chart.find("data-driver=\"" + html_of(last[11].name) + "\""), std::string::npos);
}

TEST_P(season_page_test, the_players_races_show_his_start_and_finish) {
    run_season_page();
    std::string p = page();
    std::vector<html_row> rows = table_rows(p, "player-races");
    ASSERT_EQ(rows.size(), plans.size());
    for (std::size_t race = 0; race < plans.size(); ++race) {
        const race_plan& plan = plans[race];
        auto place = [](const std::vector<int>& v) {
            return std::to_string(std::find(v.begin(), v.end(), 0) - v.begin() + 1);
        };
        const auto& cells = rows[race].cells;
        ASSERT_EQ(cells.size(), 10u);
        EXPECT_EQ(cells[0], std::to_string(race + 1));
        EXPECT_EQ(cells[2], place(plan.grid)) << "qualified";
        EXPECT_EQ(cells[3], place(plan.grid)) << "started";
        EXPECT_EQ(cells[4], place(plan.finish)) << "finished";
        int season = points_after(standings[race], "Pat Player");
        int before = race == 0 ? 0 : points_after(standings[race - 1], "Pat Player");
        EXPECT_EQ(cells[7], std::to_string(season - before)) << "race points";
        EXPECT_EQ(cells[8], std::to_string(season)) << "season points";
    }
    std::string positions = between(p, "<section id=\"player\">", "</section>");
    EXPECT_EQ(between(positions, "data-driver=\"Finish\" data-values=\"", "\""), "11 11 11");
    EXPECT_EQ(between(positions, "data-driver=\"Start\" data-values=\"", "\""), "11 3 12");
    // The player's rows in every race's qualifying order and result are marked, and only his.
    for (const std::string table : {"qualifying", "result"}) {
        std::size_t marked = 0;
        for (std::size_t at = p.find("<table class=\"" + table + "\">"); at != std::string::npos;
             at = p.find("<table class=\"" + table + "\">", at + 1)) {
            for (const html_row& r : table_rows(p.substr(at), table))
                if (r.player) {
                    ++marked;
                    EXPECT_NE(r.cells[table == "result" ? 2 : 1].find("Pat Player"),
                              std::string::npos);
                }
        }
        EXPECT_EQ(marked, plans.size()) << table;
    }
}

// The place of driver `d` in `order` (1-based), or 0.
int place_in(const std::vector<int>& order, int d) {
    auto it = std::find(order.begin(), order.end(), d);
    return it == order.end() ? 0 : int(it - order.begin()) + 1;
}

// The id of a driver's card, as its links name it.
std::string card_id(const std::string& name) {
    return "d-" + web_text::id(name);
}

std::string card_of(const std::string& page, const std::string& name) {
    return between(page, "<div class=\"cd\" id=\"" + card_id(name) + "\">", "</div>");
}

std::string race_section(const std::string& page, int race) {
    return between(page, "<details id=\"race-" + std::to_string(race) + "\"", "</details>");
}

std::size_t count_of(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// Each race's result, row by row as its reports give it: the finishing order, truck, driver (a
// link to his card), his place in the qualifying order, start, laps, laps led, the points the
// standings gave him and the bonuses among them.
TEST_P(season_page_test, each_races_result_shows_qualifying_places_points_and_bonuses) {
    run_season_page();
    const std::string p = page();
    for (std::size_t race = 0; race < plans.size(); ++race) {
        SCOPED_TRACE("race " + std::to_string(race + 1));
        const race_plan& plan = plans[race];
        const std::string section = race_section(p, int(race) + 1);
        std::vector<html_row> rows = table_rows(section, "result");
        ASSERT_EQ(rows.size(), plan.finish.size());
        int most = 0;
        for (auto [place, laps] : plan.led) most = std::max(most, laps);
        for (std::size_t place = 0; place < plan.finish.size(); ++place) {
            const driver& d = drivers_list[std::size_t(plan.finish[place])];
            const bool player = d.name == "Pat Player";
            const int led = plan.led.count(int(place)) ? plan.led.at(int(place)) : 0;
            const int bonus = (led > 0 ? 5 : 0) + (led == most ? 5 : 0);
            const int grid = place_in(plan.grid, plan.finish[place]);
            const std::vector<std::string> want = {std::to_string(place + 1),
                                                   std::to_string(d.number % 100),
                                                   html_of(d.name) + (player ? "you" : ""),
                                                   std::to_string(grid),
                                                   std::to_string(grid),
                                                   place + 1 == plan.finish.size() ? "140" : "150",
                                                   std::to_string(led),
                                                   std::to_string(table_points[place] + bonus),
                                                   std::to_string(bonus)};
            EXPECT_EQ(rows[place].cells, want) << "place " << place + 1;
            EXPECT_EQ(rows[place].player, player) << "place " << place + 1;
            EXPECT_NE(
                section.find("<a href=\"#" + card_id(d.name) + "\">" + html_of(d.name) + "</a>"),
                std::string::npos)
                << d.name;
        }
    }
}

// A card for each driver of the standings, which his name there links to: his start, finish,
// points and standing after each race he ran, as the reports give them.
TEST_P(season_page_test, each_driver_has_a_card_of_his_races_linked_from_the_standings) {
    run_season_page();
    const std::string p = page();
    const std::string table = between(p, "<table class=\"standings\">", "</table>");
    const auto& last = standings.back();
    ASSERT_EQ(count_of(p, "<div class=\"cd\" id=\""), last.size());
    for (std::size_t k = 0; k < last.size(); ++k) {
        const std::string& name = last[k].name;
        SCOPED_TRACE(name);
        const int d = int(std::find_if(drivers_list.begin(), drivers_list.end(),
                                       [&](const driver& x) { return x.name == name; }) -
                          drivers_list.begin());
        EXPECT_EQ(count_of(p, "id=\"" + card_id(name) + "\""), 1u);
        EXPECT_NE(table.find("<td class=\"name\"><a href=\"#" + card_id(name) + "\">" +
                             html_of(name) + "</a>"),
                  std::string::npos);
        const std::string card = card_of(p, name);
        const bool player = name == "Pat Player";
        EXPECT_NE(card.find("<h3>" + std::to_string(k + 1) + ". " + html_of(name) +
                            (player ? "<span class=\"you\">you</span>" : "") + "<small>"),
                  std::string::npos)
            << card;
        std::vector<std::vector<std::string>> want;
        for (std::size_t race = 0; race < plans.size(); ++race) {
            const race_plan& plan = plans[race];
            const int finish = place_in(plan.finish, d);
            if (finish == 0) continue;
            const auto& after = standings[race];
            const int standing = int(std::find_if(after.begin(), after.end(),
                                                  [&](const auto& s) { return s.name == name; }) -
                                     after.begin()) +
                                 1;
            const int before = race == 0 ? 0 : points_after(standings[race - 1], name);
            want.push_back({std::to_string(race + 1), std::to_string(place_in(plan.grid, d)),
                            std::to_string(finish),
                            std::to_string(points_after(after, name) - before),
                            std::to_string(standing)});
        }
        std::vector<std::vector<std::string>> got;
        for (const html_row& r : table_rows(card, "cr")) got.push_back(r.cells);
        EXPECT_EQ(got, want);
    }
    // Gus Grant ran only race 3.
    EXPECT_EQ(table_rows(card_of(p, "Gus Grant"), "cr").size(), 1u);
    // The page leads to the career page beside it.
    EXPECT_NE(between(p, "<header>", "</header>").find("<a href=\"career.html\">"),
              std::string::npos);
}

// A name with markup, quotes and an ampersand is text in the standings and the card, and its id
// is letters, digits, hyphens and "_" with hex digits, the same in the link and the card.
TEST_P(season_page_test, a_hostile_name_is_escaped_in_the_table_and_in_its_cards_id) {
    run_season_page();
    const std::string p = page();
    const std::string id = "d-Tom_20_26_20_22Jerry_22_20O_27Neil";
    const std::string text = "Tom &amp; &quot;Jerry&quot; O&#39;Neil";
    EXPECT_EQ(card_id("Tom & \"Jerry\" O'Neil"), id);
    EXPECT_NE(p.find("<td class=\"name\"><a href=\"#" + id + "\">" + text + "</a></td>"),
              std::string::npos);
    EXPECT_NE(p.find("<div class=\"cd\" id=\"" + id + "\">\n<h3>1. " + text + "<small>"),
              std::string::npos);
    EXPECT_NE(p.find("<div class=\"cd\" id=\"d-_3cscript_3ealert_281_29_3c_2fscript_3e\">"),
              std::string::npos);
    for (const std::string& each : all_between(p, " id=\"", "\"")) {
        EXPECT_FALSE(each.empty());
        for (char c : each)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
                << each;
    }
}

// A name that stands twice in the standings (a report edited by hand) is one driver: one card,
// with his races, so that the page's ids stay one per element.
TEST_P(season_page_test, a_name_twice_in_the_standings_has_one_card) {
    std::vector<test::standing_line> last = standings.back();
    last.push_back(last.front());
    ws.write("util/03stand.stn",
             test::stand_report_bytes(ed(), 3, plans[2].event, plans[2].track, last));
    run_season_page();
    const std::string p = page();
    const std::string& name = last.front().name;
    EXPECT_EQ(count_of(p, "id=\"" + card_id(name) + "\""), 1u);
    EXPECT_EQ(count_of(p, "<div class=\"cd\" id=\""), last.size() - 1);
    EXPECT_EQ(table_rows(card_of(p, name), "cr").size(), plans.size());
}

// Totals of any size side by side: a race's points are their difference, which may pass what
// a total can hold.
TEST_P(season_page_test, race_points_between_extreme_totals_are_shown_whole) {
    std::vector<std::vector<test::standing_line>> extreme = standings;
    auto set_player = [&](std::size_t race, int points) {
        for (auto& line : extreme[race])
            if (line.name == "Pat Player") line.points = points;
    };
    set_player(0, std::numeric_limits<int>::min());
    set_player(1, std::numeric_limits<int>::max());
    for (int race = 1; race <= 2; ++race)
        ws.write("util/" + test::two_digits(race) + "stand.stn",
                 test::stand_report_bytes(ed(), race, plans[std::size_t(race - 1)].event,
                                          plans[std::size_t(race - 1)].track,
                                          extreme[std::size_t(race - 1)]));
    run_season_page();
    std::vector<html_row> rows = table_rows(page(), "player-races");
    ASSERT_EQ(rows.size(), plans.size());
    ASSERT_EQ(rows[1].cells.size(), 10u);
    EXPECT_EQ(rows[0].cells[7], "-2147483648");
    EXPECT_EQ(rows[1].cells[7], "4294967295");
    const std::int64_t third =
        std::int64_t(points_after(standings[2], "Pat Player")) - std::numeric_limits<int>::max();
    EXPECT_EQ(rows[2].cells[7], std::to_string(third));
}

TEST_P(season_page_test, hostile_names_are_shown_as_text) {
    run_season_page();
    std::string p = page();
    EXPECT_EQ(p.find("<script"), std::string::npos);
    EXPECT_NE(p.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(p.find("Tom &amp; &quot;Jerry&quot; O&#39;Neil"), std::string::npos);
    EXPECT_NE(p.find("Jos\xc3\xa9 M\xe2\x82\xacller"), std::string::npos);
    EXPECT_NE(p.find("Night &amp; Day 250"), std::string::npos);
    EXPECT_NE(p.find("Caf\xc3\xa9 300"), std::string::npos);
    // Nothing of the Windows-1252 bytes is left as it was: the page is UTF-8 throughout.
    EXPECT_EQ(p.find("Jos\xe9"), std::string::npos);
    // Nothing is fetched and nothing runs; the links lead within the page or to the career page
    // beside it.
    for (const char* outside : {"<script", "src=", "@import", "url("})
        EXPECT_EQ(p.find(outside), std::string::npos) << outside;
    for (const std::string& link : all_between(p, "href=\"", "\""))
        EXPECT_TRUE(link.starts_with("#") || link == "career.html") << link;
}

TEST_P(season_page_test, the_csv_is_the_standings_with_rfc_4180_quoting) {
    run_season_page();
    std::string want =
        "position,number,name,points,laps completed,laps led,starts,wins,poles,top 5,top 10,"
        "best,worst\r\n";
    const std::map<std::string, std::string> quoted = {
        {"Tom & \"Jerry\" O'Neil", "\"Tom & \"\"Jerry\"\" O'Neil\""},
        {"Smith, Jr.", "\"Smith, Jr.\""},
        {"Jos\xe9 M\x80ller", "Jos\xc3\xa9 M\xe2\x82\xacller"}};
    int k = 0;
    for (const auto& e : standings.back()) {
        std::string number =
            e.number >= 100 ? "0" + std::to_string(e.number - 100) : std::to_string(e.number);
        std::string name = quoted.count(e.name) ? quoted.at(e.name) : e.name;
        want += std::to_string(++k) + "," + number + "," + name;
        for (int v : {e.points, e.laps_completed, e.laps_led, e.starts, e.wins, e.poles, e.top_5,
                      e.top_10, e.best, e.worst})
            want += "," + std::to_string(v);
        want += "\r\n";
    }
    EXPECT_EQ(csv(), want);
}

TEST_P(season_page_test, reports_of_later_races_from_an_earlier_season_are_not_read) {
    test::standing_line old{44, "Old Season Guy", 999, 9};
    ws.write("util/04stand.stn", test::stand_report_bytes(ed(), 4, "Old 400", "delta", {old}));
    ws.write("util/04race.stn",
             test::race_report_bytes(ed(), 4, {{1, 1, 44, old.name, 9, 9}}, "Old 400", "delta"));
    ws.write("util/04qual_r.stn",
             test::qual_report_bytes(ed(), 4, "delta", true, {{old.name, 120.0f, 30000}}));
    run_season_page();
    std::string p = page();
    EXPECT_EQ(p.find("Old Season Guy"), std::string::npos);
    EXPECT_EQ(p.find("Old 400"), std::string::npos);
    EXPECT_EQ(p.find("id=\"race-4\""), std::string::npos);
    EXPECT_NE(p.find("id=\"race-3\" open"), std::string::npos);
    EXPECT_EQ(csv().find("Old Season Guy"), std::string::npos);
}

TEST_P(season_page_test, nobody_is_marked_when_the_players_truck_cannot_be_read) {
    struct breakage {
        const char* what;
        std::function<void(test::workspace&)> apply;
    };
    const std::vector<breakage> cases = {
        {"no entry list", [](test::workspace& w) { w.remove("util/races/03/veltora.lst"); }},
        {"no car file", [](test::workspace& w) { w.remove("sim/trucks/tr00.trk"); }},
        {"an empty first entry",
         [](test::workspace& w) {
             w.write("util/races/03/veltora.lst", test::workspace::entry_list_bytes({""}));
         }},
        {"a car file cut inside the name",
         [](test::workspace& w) {
             w.write("sim/trucks/tr00.trk",
                     test::workspace::car_file_bytes({"tr00.trk", 99, "Pat Player", "P", {}})
                         .substr(0, 70));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ws.write("sim/trucks/tr00.trk",
                 test::workspace::car_file_bytes({"tr00.trk", 99, "Pat Player", "P", {}}));
        ws.race_entry_list(3, {"tr00.trk", "tr01.trk"});
        c.apply(ws);
        ws.remove("util/season.html");
        run_season_page();
        std::string p = page();
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.find("class=\"player\""), std::string::npos);
        EXPECT_EQ(p.find("series player"), std::string::npos);
        EXPECT_EQ(p.find("class=\"you\""), std::string::npos);
        EXPECT_NE(p.find("no one is marked"), std::string::npos);
    }
}

// A host whose writes of the season files break at one step.
class failing_host : public test::hook_host {
  public:
    enum class step { open_temp, write, sync, rename };
    step fail_at = step::rename;
    std::string target;  // "season.html" or "season.csv"

    bool hit(std::string_view path) const {
        std::string p(path);
        return p.ends_with("\\" + target) || p.ends_with("\\" + target + ".tmp");
    }
    file_id open(std::string_view p, open_mode m) override {
        if (fail_at == step::open_temp && m == open_mode::create_truncate && hit(p)) return no_file;
        file_id f = hook_host::open(p, m);
        if (hit(p) && f != no_file) broken.push_back(f);
        return f;
    }
    std::int64_t write_at(file_id f, std::uint64_t o, std::span<const std::uint8_t> b) override {
        if (fail_at == step::write && is_broken(f)) {
            hook_host::write_at(f, o, b.first(b.size() / 2));
            return std::int64_t(b.size() / 2);  // the disk is full
        }
        return hook_host::write_at(f, o, b);
    }
    int sync(file_id f) override {
        if (fail_at == step::sync && is_broken(f)) return -1;
        return hook_host::sync(f);
    }
    void close(file_id f) override {
        broken.erase(std::remove(broken.begin(), broken.end(), f), broken.end());
        hook_host::close(f);
    }
    int rename(std::string_view a, std::string_view b) override {
        if (fail_at == step::rename && hit(b)) return -1;
        return hook_host::rename(a, b);
    }

  private:
    std::vector<file_id> broken;
    bool is_broken(file_id f) const {
        return std::find(broken.begin(), broken.end(), f) != broken.end();
    }
};

TEST_P(season_page_test, a_failed_write_leaves_everything_as_it_was) {
    using step = failing_host::step;
    const std::string html_name = "season.html", csv_name = "season.csv";
    for (const std::string& target : {html_name, csv_name})
        for (step s : {step::open_temp, step::write, step::sync, step::rename}) {
            SCOPED_TRACE(target + " step " + std::to_string(int(s)));
            ws.write("util/season.html", "the previous page");
            ws.write("util/season.csv", "the previous csv");
            std::map<std::string, std::string> before;
            for (const char* f : {"util/veltora.pts", "util/01stand.stn", "util/03stand.stn",
                                  "util/03race.stn", "util/03qual_r.stn"})
                before[f] = ws.read(f);
            failing_host h;
            h.fail_at = s;
            h.target = target;
            fe.notices.clear();
            run_season_page(h);
            // The page is no part of the season: its failure is silent.
            EXPECT_TRUE(fe.notices.empty());
            EXPECT_EQ(ws.read("util/" + target),
                      target == html_name ? "the previous page" : "the previous csv");
            EXPECT_FALSE(ws.exists("util/" + target + ".tmp"));
            for (const auto& [f, bytes] : before) EXPECT_EQ(ws.read(f), bytes) << f;
            // The other file is written all the same: each stands on its own.
            const std::string& other = target == html_name ? csv_name : html_name;
            EXPECT_TRUE(ws.read("util/" + other)
                            .starts_with(other == html_name ? "<!DOCTYPE" : "position,"));
        }
}

TEST_P(season_page_test, nothing_is_written_without_the_standings_of_the_race) {
    ws.write("util/season.html", "the previous page");
    ws.remove("util/03stand.stn");
    run_season_page();
    EXPECT_EQ(page(), "the previous page");
    EXPECT_FALSE(ws.exists("util/season.csv"));
    EXPECT_TRUE(fe.notices.empty());
}

// The page was looked at in a browser before this copy was kept; it is the same in every edition,
// whose reports differ only in their headings.
TEST_P(season_page_test, the_page_is_the_golden_copy) {
    run_season_page();
    std::string golden_path = std::string(VELTORA_GOLDEN_DIR) + "/season.html";
    if (std::getenv("VELTORA_UPDATE_GOLDEN")) {
        std::ofstream(golden_path, std::ios::binary) << page();
        GTEST_SKIP() << "golden copy written";
    }
    std::ifstream in(golden_path, std::ios::binary);
    ASSERT_TRUE(in) << golden_path;
    std::ostringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(page(), golden.str());
}

// A long season's page is made in parts on threads of their own: however many parts, early or
// late in the season, with the player's card anywhere or nobody marked, they follow each other
// as the page made whole, the earlier seasons' links and the footer included.
TEST_P(season_page_test, the_page_in_parts_is_the_page_whole) {
    ws.write_text("util/seasons/1/season.html", "<!DOCTYPE html>\n");
    for (int race : {1, 2, 3})
        for (const std::string& player : {std::string("Pat Player"), drivers_list[3].name,
                                          drivers_list[11].name, std::string()}) {
            SCOPED_TRACE(std::to_string(race) + " " + player);
            const season::season_view s =
                season::read_season(native_host(), ws.util_dos, race, player);
            const std::string whole = season::season_html(s);
            ASSERT_NE(whole.find("</html>"), std::string::npos);
            for (std::size_t pieces : {1u, 2u, 3u, 4u, 5u, 8u, 20u}) {
                SCOPED_TRACE(pieces);
                const std::vector<std::string> parts = season::season_html_pieces(s, pieces);
                EXPECT_EQ(parts.size(), pieces == 1 ? 1 : std::max<std::size_t>(pieces, 3));
                std::string joined;
                for (const std::string& part : parts) joined += part;
                EXPECT_EQ(joined, whole);
            }
        }
}

VELTORA_EDITIONS(season_page_test);

// ---- Through the engine's own standings ----

class season_after_standings_test : public test::engine_test {
  protected:
    void SetUp() override {
        ws.enter();
        eng.get_util_path();
        eng.ws.simulator_dir = ws.sim_dos;
        ws.car_file({"tr00.trk", 99, "Pat Player", "P", {}});
    }
    void score(int race, const std::vector<test::result_row>& rows) {
        test::enter_race(
            eng, test::race_part(race, std::uint32_t(rows.size()), "Mid & Late 200", "tst"));
        ws.race_entry_list(race, {"tr00.trk", "tr01.trk"});
        test::race_report(ws, race, rows);
        ASSERT_EQ(eng.standings(), 0);
        eng.season_page();
    }
    // The CSV the season in drivers_data gives, numbers as the standings report shows them.
    std::string csv_of_season() {
        std::string out =
            "position,number,name,points,laps completed,laps led,starts,wins,poles,top 5,"
            "top 10,best,worst\r\n";
        for (int k = 0; k < eng.lineup.counter; ++k) {
            const drivers& d = eng.scores.drivers_data[std::size_t(k)];
            int n = d.driver_number;
            std::string number =
                n < 100 ? std::to_string(n) : (n - 100 < 10 ? "0" : "") + std::to_string(n - 100);
            out += std::to_string(k + 1) + "," + number + "," + web_text::csv(d.driver_name);
            for (int v : {d.points, d.laps_completed, d.laps_led, d.starts, d.wins, d.poles,
                          d.top_5, d.top_10, d.best, d.worst})
                out += "," + std::to_string(v);
            out += "\r\n";
        }
        return out;
    }
};

TEST_P(season_after_standings_test, the_page_and_csv_follow_each_standings) {
    score(1, {{1, 2, 3, "Ann & \"Archie\"", 200, 120},
              {2, 1, 105, "Pat Player", 200, 80},
              {3, 3, 12, "Z\xfc\x9arich, Cy", 199, 0}});
    EXPECT_EQ(ws.read("util/season.csv"), csv_of_season());
    score(2, {{1, 1, 12, "Z\xfc\x9arich, Cy", 200, 150},
              {2, 3, 44, "Dee Dalton", 200, 0},
              {3, 2, 3, "Ann & \"Archie\"", 190, 0}});
    EXPECT_EQ(ws.read("util/season.csv"), csv_of_season());
    std::string page = ws.read("util/season.html");
    std::vector<html_row> rows = table_rows(page, "standings");
    ASSERT_EQ(rows.size(), std::size_t(eng.lineup.counter));
    for (int k = 0; k < eng.lineup.counter; ++k) {
        const drivers& d = eng.scores.drivers_data[std::size_t(k)];
        bool player = d.driver_name == "Pat Player";
        EXPECT_EQ(rows[std::size_t(k)].cells[2], html_of(d.driver_name) + (player ? "you" : ""));
        EXPECT_EQ(rows[std::size_t(k)].cells[3], std::to_string(d.points));
        EXPECT_EQ(rows[std::size_t(k)].player, player);
    }
    // The player, who did not start race 2, keeps his points of race 1 in the chart.
    EXPECT_NE(page.find("data-driver=\"Pat Player\" data-values=\"175 175\""), std::string::npos);
    EXPECT_TRUE(fe.notices.empty());
}

// The points and bonuses the page shows are those the engine's own standings gave: the points of
// the place and the bonuses for leading, also in a race where nobody led a lap (then every
// driver has the bonus for the most laps led). The card's standing is the engine's order.
TEST_P(season_after_standings_test, the_results_show_the_bonuses_the_standings_gave) {
    const std::vector<std::vector<test::result_row>> races = {
        {{1, 2, 3, "Ann & \"Archie\"", 200, 120},
         {2, 1, 105, "Pat Player", 200, 80},
         {3, 3, 12, "Z\xfc\x9arich, Cy", 199, 0}},
        {{1, 1, 12, "Z\xfc\x9arich, Cy", 200, 0},
         {2, 3, 44, "Dee Dalton", 200, 0},
         {3, 2, 3, "Ann & \"Archie\"", 190, 0}}};
    const std::vector<std::vector<int>> bonuses = {{10, 5, 0}, {5, 5, 5}};
    std::vector<std::map<std::string, int>> points(races.size() + 1), standing(races.size());
    for (std::size_t race = 0; race < races.size(); ++race) {
        score(int(race) + 1, races[race]);
        for (int k = 0; k < eng.lineup.counter; ++k) {
            const drivers& d = eng.scores.drivers_data[std::size_t(k)];
            points[race + 1][d.driver_name] = d.points;
            standing[race][d.driver_name] = k + 1;
        }
    }
    const std::string page = ws.read("util/season.html");
    for (std::size_t race = 0; race < races.size(); ++race) {
        SCOPED_TRACE("race " + std::to_string(race + 1));
        std::vector<html_row> rows = table_rows(race_section(page, int(race) + 1), "result");
        ASSERT_EQ(rows.size(), races[race].size());
        for (std::size_t place = 0; place < rows.size(); ++place) {
            const std::string& name = races[race][place].name;
            const int scored = points[race + 1][name] - points[race][name];
            ASSERT_EQ(rows[place].cells.size(), 9u);
            EXPECT_EQ(rows[place].cells[7], std::to_string(scored)) << name;
            EXPECT_EQ(rows[place].cells[8], std::to_string(bonuses[race][place])) << name;
            EXPECT_EQ(scored - bonuses[race][place], season_records::points_table[place]) << name;
            // The same race in the driver's card, with his standing after it.
            bool in_card = false;
            for (const html_row& r : table_rows(card_of(page, name), "cr"))
                if (r.cells.at(0) == std::to_string(race + 1)) {
                    in_card = true;
                    EXPECT_EQ(r.cells, (std::vector<std::string>{
                                           std::to_string(race + 1),
                                           std::to_string(races[race][place].start),
                                           std::to_string(place + 1), std::to_string(scored),
                                           std::to_string(standing[race][name])}))
                        << name;
                }
            EXPECT_TRUE(in_card) << name;
        }
    }
}

// A season of 10,000 drivers: the standings report's position column widens at 100, 1,000 and
// 10,000, and every row still reaches the page and the CSV, whether the page is made right after
// the standings or rebuilt from the reports.
TEST_P(season_after_standings_test, a_season_of_ten_thousand_drivers_is_shown_whole) {
    constexpr int season_drivers = 10000;
    std::vector<std::string> lines = test::season_lines(season_drivers, [](int k) {
        drivers d;
        d.driver_name = driver_name_of(k);
        d.driver_number = k % 3 == 0 ? 100 + k % 100 : k % 100;
        d.points = 9000 - k % 7000;  // many equal totals
        d.starts = 1;
        d.laps_completed = 150;
        d.best = d.worst = 1 + k % 40;
        return d;
    });
    // The longest name the name field holds, at a position of five digits.
    lines[season_drivers - 1].replace(8, 25, "Bartholomew Q. Maxwell-Ju");
    test::season_points(ws, lines);
    score(2, {{1, 2, 3, driver_name_of(4321), 200, 120},
              {2, 1, 105, "Pat Player", 200, 80},
              {3, 3, 12, "Bartholomew Q. Maxwell-Ju", 199, 0}});
    ASSERT_EQ(eng.lineup.counter, season_drivers + 1);
    const std::string csv = ws.read("util/season.csv");
    EXPECT_EQ(csv, csv_of_season());
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), season_drivers + 2);
    const std::string page = ws.read("util/season.html");
    std::vector<html_row> rows = table_rows(page, "standings");
    ASSERT_EQ(rows.size(), std::size_t(eng.lineup.counter));
    for (int k : {0, 98, 99, 998, 999, 9998, 9999, season_drivers}) {
        const drivers& d = eng.scores.drivers_data[std::size_t(k)];
        const html_row& r = rows[std::size_t(k)];
        EXPECT_EQ(r.cells[0], std::to_string(k + 1));
        EXPECT_EQ(r.cells[2],
                  html_of(d.driver_name) + (d.driver_name == "Pat Player" ? "you" : ""));
        EXPECT_EQ(r.cells[3], std::to_string(d.points));
    }
    // Rebuilt from the reports alone, the page and the CSV are the same.
    ws.remove("util/season.html");
    ws.remove("util/season.csv");
    EXPECT_EQ(eng.season_page(), 0);
    EXPECT_EQ(ws.read("util/season.csv"), csv);
    EXPECT_EQ(ws.read("util/season.html"), page);
    // The standings' career, put together from the season file's bytes before the file was
    // replaced, is the one read from the files afterwards, as `veltora career` makes it (this
    // season lacks race 1's report, so it is listed as not readable either way).
    const std::string career_page = ws.read("util/career.html");
    const std::string career_csv = ws.read("util/career.csv");
    ASSERT_NE(career_page.find("</html>"), std::string::npos);
    ws.remove("util/career.html");
    ws.remove("util/career.csv");
    eng.career_page(eng.current.race_number, name_sync::now);
    EXPECT_EQ(ws.read("util/career.csv"), career_csv);
    EXPECT_EQ(ws.read("util/career.html"), career_page);
}

VELTORA_EDITIONS(season_after_standings_test);

// ---- The readers, on rows the reports may hold ----

class season_reader_test : public ::testing::TestWithParam<edition> {
  protected:
    test::workspace ws{GetParam()};
    std::string util(const std::string& name) { return ws.util_dos + "\\" + name; }
};

TEST_P(season_reader_test, a_long_name_in_the_qualifying_order_keeps_its_values) {
    // The report writes the whole name, so a name of 27 characters pushes the values along.
    ws.write("util/01qual_r.stn",
             test::qual_report_bytes(
                 GetParam(), 1, "alpha", true,
                 {{"Bartholomew Quintus Maxwell", 99.5f, 30123}, {"Al Short", 100.25f, 29990}}));
    season::qual_report q = season::read_qual_report(native_host(), util("01qual_r.stn"));
    ASSERT_TRUE(q.found);
    EXPECT_TRUE(q.speed_mode);
    ASSERT_EQ(q.rows.size(), 2u);
    EXPECT_EQ(q.rows[0].name, "Bartholomew Quintus Maxwell");
    EXPECT_EQ(q.rows[0].speed, "99.500");
    EXPECT_EQ(q.rows[0].time, "30.123");
    EXPECT_EQ(q.rows[1].position, 2);
    EXPECT_EQ(q.rows[1].speed, "100.250");
    ws.write("util/02qual_r.stn",
             test::qual_report_bytes(GetParam(), 2, "bravo", false, {{"Al Short", 0, 29990}}));
    season::qual_report t = season::read_qual_report(native_host(), util("02qual_r.stn"));
    EXPECT_FALSE(t.speed_mode);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0].speed, "");
    EXPECT_EQ(t.rows[0].time, "29.990");
}

TEST_P(season_reader_test, the_race_report_takes_the_result_rows_only) {
    // The headings have blank lines among them, which do not count; what follows the rows is
    // not a row.
    std::string bytes = test::race_report_bytes(
        GetParam(), 1, {{1, 2, 5, "Ann Archer", 150, 90}, {2, 1, 105, "Ben Baker", 149, 0}},
        "E's 200", "alpha");
    bytes += "\r\nCaution laps: 12\r\n";
    ws.write("util/01race.stn", bytes);
    season::race_report r = season::read_race_report(native_host(), util("01race.stn"));
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.event, "E's 200");
    EXPECT_EQ(r.track, "alpha");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].name, "Ann Archer");
    EXPECT_EQ(r.rows[0].start, 2);
    EXPECT_EQ(r.rows[0].laps_led, 90);
    EXPECT_EQ(r.rows[1].number, "105");
    EXPECT_EQ(r.rows[1].laps_completed, 149);
}

TEST_P(season_reader_test, standings_rows_are_read_at_every_width_of_their_columns) {
    // Positions of one to five digits, numbers from 0 to the ones written with a leading zero,
    // and a name that fills its field.
    struct row_case {
        int position;
        int number;
        std::string name, shown_number;
    };
    const std::vector<row_case> cases = {
        {1, 5, "Ann Archer", "5"},       {9, 105, "Ben Baker", "05"},
        {99, 0, "Cid Carter", "0"},      {100, 199, "Dee Dalton", "99"},
        {999, 42, "Eve Ellis", "42"},    {1000, 7, "Fay Foster", "7"},
        {10000, 112, "Gus Grant", "12"}, {12345, 99, "Bartholomew Q. Maxwell-Ju", "99"}};
    std::vector<test::standing_line> table(std::size_t(cases.back().position));
    for (std::size_t k = 0; k < table.size(); ++k)
        table[k] = {1, "Filler " + std::to_string(k), 1, 1, 0, 0, 150, 0, 0, 0, 20, 20};
    for (const row_case& c : cases)
        table[std::size_t(c.position - 1)] = {c.number, c.name, 4321, 3, 2, 1,
                                              12345,    678,    2,    3, 1, 19};
    ws.write("util/01stand.stn", test::stand_report_bytes(GetParam(), 1, "E", "T", table));
    season::stand_report r = season::read_stand_report(native_host(), util("01stand.stn"));
    ASSERT_EQ(r.rows.size(), table.size());
    for (const row_case& c : cases) {
        const season::stand_row& row = r.rows[std::size_t(c.position - 1)];
        EXPECT_EQ(row.position, c.position);
        EXPECT_EQ(row.number, c.shown_number) << c.position;
        EXPECT_EQ(season::name_key(row.name), c.name) << c.position;
        const int counts[] = {row.points,   row.starts, row.wins,   row.poles, row.laps_completed,
                              row.laps_led, row.top_5,  row.top_10, row.best,  row.worst};
        const int expected[] = {4321, 3, 2, 1, 12345, 678, 2, 3, 1, 19};
        EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(expected)))
            << c.position;
        EXPECT_EQ(season::find_row(r, c.name), &row);
    }
}

TEST_P(season_reader_test, missing_reports_are_not_found) {
    EXPECT_FALSE(season::read_qual_report(native_host(), util("09qual_r.stn")).found);
    EXPECT_FALSE(season::read_race_report(native_host(), util("09race.stn")).found);
    EXPECT_FALSE(season::read_stand_report(native_host(), util("09stand.stn")).found);
}

VELTORA_EDITIONS(season_reader_test);

// ---- Texts for the page and the CSV ----

TEST(web_text, windows_1252_bytes_become_utf8) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\x80", "\xe2\x82\xac"},  // euro sign
        {"\x8a", "\xc5\xa0"},      // S with caron
        {"\x9f", "\xc5\xb8"},      // Y with diaeresis
        {"\x81", "\xc2\x81"},      // undefined in the code page: the same code point
        {"\xa0", "\xc2\xa0"},     {"\xe9", "\xc3\xa9"}, {"\xff", "\xc3\xbf"}, {"plain", "plain"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(web_text::utf8_from_cp1252(in), out) << in;
}

TEST(web_text, html_text_cannot_open_a_tag_or_end_an_attribute) {
    EXPECT_EQ(web_text::html("<b a=\"1\" c='2'>&amp;</b>"),
              "&lt;b a=&quot;1&quot; c=&#39;2&#39;&gt;&amp;amp;&lt;/b&gt;");
    EXPECT_EQ(web_text::html(std::string("a\0b\x1b\x7f", 5)),
              "a\xef\xbf\xbd"
              "b\xef\xbf\xbd\xef\xbf\xbd");
    EXPECT_EQ(web_text::html("\x93quoted\x94"), "\xe2\x80\x9cquoted\xe2\x80\x9d");
}

TEST(web_text, ids_keep_letters_digits_and_hyphens_and_write_every_other_byte_in_hex) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ann Archer", "Ann_20Archer"},
        {"a-b_c", "a-b_5fc"},
        {"a_20b", "a_5f20b"},  // not the id of "a b"
        {"<\"&'>", "_3c_22_26_27_3e"},
        {"Jos\xe9 M\x80ller", "Jos_e9_20M_80ller"},
        {std::string("\0\x7f\xff", 3), "_00_7f_ff"},
        {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(web_text::id(in), out) << in;
}

TEST(web_text, csv_fields_are_quoted_only_when_they_must_be) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ann Archer", "Ann Archer"},         {"Smith, Jr.", "\"Smith, Jr.\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""}, {"two\r\nlines", "\"two\r\nlines\""},
        {"Caf\xe9", "Caf\xc3\xa9"},           {"", ""}};
    for (const auto& [in, out] : cases) EXPECT_EQ(web_text::csv(in), out) << in;
}

// A byte is written as it stands exactly when the escaping leaves it so. The escaping of a lone
// byte may itself take the as-is shortcut, so each byte is also escaped behind a character that
// is never as it stands (é in the code page), which takes the whole path: the byte is as is
// exactly when it comes out unchanged after that character's own escaping.
TEST(web_text, every_byte_is_taken_as_it_stands_only_when_escaping_keeps_it) {
    const std::string lead = "\xe9";
    const std::string html_lead = web_text::html(lead);
    const std::string csv_lead = web_text::csv(lead);
    ASSERT_NE(html_lead, lead);
    ASSERT_NE(csv_lead, lead);
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, char(b));
        EXPECT_EQ(web_text::html_as_is(one), web_text::html(one) == one) << b;
        EXPECT_EQ(web_text::csv_as_is(one), web_text::csv(one) == one) << b;
        EXPECT_EQ(web_text::html_as_is(one), web_text::html(lead + one) == html_lead + one) << b;
        EXPECT_EQ(web_text::csv_as_is(one), web_text::csv(lead + one) == csv_lead + one) << b;
    }
}

// Texts kept by a report's store stay as they were kept, across blocks, for a text longer than a
// block, and when the store is moved, after the texts they were copied from are gone.
TEST(season_text_store, kept_texts_outlive_their_sources_and_a_move) {
    const std::vector<std::size_t> sizes = {0, 1, 25, 4095, 4096, 4097, 3, 10000, 25, 0, 7};
    season::text_store store;
    std::vector<std::string_view> kept;
    std::vector<std::string> want;
    for (int round = 0; round < 200; ++round)
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            std::string text(sizes[k], char('a' + (round + int(k)) % 26));
            if (!text.empty()) text.front() = char('0' + k % 10);
            kept.push_back(store.keep(text));
            want.push_back(std::move(text));
        }
    season::text_store moved = std::move(store);
    for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i], want[i]) << i;
}

// The index by name finds the first row of each name, whatever the names hash to.
TEST(season_index, each_name_finds_its_first_row) {
    season::stand_report r;
    const std::vector<std::string> names = {"Ann Archer", " Ben Baker",
                                            "Ann Archer", "Cid Carter  x",
                                            "",           "Bartholomew Q. Maxwell-Junior"};
    for (int copy = 0; copy < 30; ++copy)
        for (const std::string& n : names)
            r.rows.emplace_back().name = r.names.keep(n + std::to_string(copy));
    season::index_names(r);
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        std::string_view key = r.rows[i].key();
        EXPECT_EQ(key, season::name_key(r.rows[i].name));
        const season::stand_row* first = season::find_row(r, key);
        if (key.empty()) {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        auto expected =
            std::find_if(r.rows.begin(), r.rows.end(),
                         [key](const season::stand_row& row) { return row.key() == key; });
        EXPECT_EQ(first, &*expected) << i;
    }
    EXPECT_EQ(season::find_row(r, "Dee Dalton"), nullptr);
    EXPECT_EQ(season::find_row(r, ""), nullptr);
    EXPECT_EQ(season::find_row(season::stand_report{}, "Ann Archer0"), nullptr);
}

// Rows whose names are name fields already (the standings' own records) are keyed without a
// second scan of each name: the keys and the rows found are those of the plain index.
TEST(season_index, name_fields_key_as_the_plain_index_does) {
    const std::vector<std::string> names = {"Ann Archer",
                                            " Ben Baker",
                                            "Cid Carter  x",
                                            "Dee Dalton ",
                                            "\tEve\tEvans\t",
                                            "Fay  ",
                                            "Gus\nHidden",
                                            std::string("Hal\0Nul", 7),
                                            "Ivy Exactly Twenty-Five C and more",
                                            "   ",
                                            "",
                                            "Jo J",
                                            "Ann Archer"};
    season::stand_report plain, fields;
    for (const std::string& n : names) {
        plain.rows.emplace_back().name = columns::name_view(n, 0);
        fields.rows.emplace_back().name = columns::name_view(n, 0);
    }
    season::index_names(plain);
    season::index_name_fields(fields);
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string_view key = plain.rows[i].key();
        EXPECT_EQ(fields.rows[i].key(), key) << i;
        const season::stand_row* a = season::find_row(plain, key);
        const season::stand_row* b = season::find_row(fields, key);
        EXPECT_EQ(a ? a - plain.rows.data() : -1, b ? b - fields.rows.data() : -1) << i;
    }
}

}  // namespace
