// The career page over two seasons played with the simulator stand-in: one archived by the new
// season after two races, one under way. career.csv is read back with an RFC 4180 reader and
// checked against the seasons' own files (their season files and race reports); the titles,
// the player's card and the page's links; and an archived season that cannot be read is listed
// as such and left out of every total.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "engine.hpp"
#include "formats/columns.hpp"
#include "formats/race_report.hpp"
#include "formats/season_file.hpp"
#include "outcome_codes.hpp"
#include "page/web_text.hpp"
#include "text_file.hpp"
#include "trust_fixture.hpp"

namespace fs = std::filesystem;

namespace velt::test {
// A namespace of their own: the trust tests are built as one unit.
namespace career_cases {
namespace {

// The records of an RFC 4180 text: fields split at commas, quoted fields with doubled quotes,
// records ended by CR LF.
std::vector<std::vector<std::string>> read_csv(const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(field.empty() && record.empty()) << "the last record has no CR LF";
    return records;
}

// One driver's season as the season's own files give it, worked out here.
struct season_of {
    std::string name;
    long points = 0, starts = 0, wins = 0, poles = 0, top_5 = 0, top_10 = 0, laps_led = 0;
    int position = 0;
    long start_sum = 0, finish_sum = 0, rows = 0;
};

const std::vector<std::string> header = {
    "driver", "seasons", "titles",   "starts",      "wins",      "poles",     "top_5",
    "top_10", "points",  "laps_led", "best_finish", "avg_start", "avg_finish"};

std::string one_decimal(long sum, long count) {
    if (count == 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(sum) / double(count));
    return text;
}

class career_test : public trust_test {
  protected:
    fs::path util() const { return tree.root / "util"; }

    int play(int race) {
        scripted_frontend fe;
        return quietly([&] { return play_weekend(native_host(), fe, ed(), tree, race); });
    }

    int tool(const std::function<int(engine&)>& f) {
        scripted_frontend fe;
        native_host().change_directory(tree.util_dos());
        engine e(ed(), fe, native_host());
        if (e.load_state() != outcome::done) return -1;
        e.close_state_file();
        return f(e);
    }

    // The career files made again, as `veltora career` makes them, with the season under way at
    // its state file's race.
    void write_career() {
        ASSERT_EQ(tool([](engine& e) {
                      e.career_page(e.current.race_number - 1, name_sync::now);
                      return 0;
                  }),
                  0);
    }

    // A season's drivers in standings order, from its season file and race reports in `dir`.
    std::vector<season_of> season_in(const fs::path& dir, int scored) {
        std::vector<season_of> out;
        std::string text = dos_text_decode(read_file(dir / "veltora.pts"));
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            at = end + 1;
            namespace col = season_file::column;
            season_of s;
            s.name =
                std::string(season_file::compared_name(columns::name_view(line, col::driver_name)));
            auto n = [&](std::size_t c) { return long(ed().record_int(columns::number(line, c))); };
            s.points = n(col::points);
            s.starts = n(col::starts);
            s.wins = n(col::wins);
            s.poles = n(col::poles);
            s.top_5 = n(col::top_5);
            s.top_10 = n(col::top_10);
            s.laps_led = n(col::laps_led);
            out.push_back(s);
        }
        std::stable_sort(out.begin(), out.end(), [](const season_of& a, const season_of& b) {
            return a.points > b.points;
        });
        for (std::size_t i = 0; i < out.size(); ++i) out[i].position = int(i) + 1;
        for (int race = 1; race <= scored; ++race) {
            std::vector<race_report::row> rows;
            const fs::path report = dir / (two_digits(race) + "race.stn");
            EXPECT_TRUE(race_report::read_rows(native_host(), dos_path_from_native(report.string()),
                                               40, ed(), rows));
            for (const race_report::row& r : rows)
                for (season_of& s : out)
                    if (s.name == season_file::compared_name(r.driver_name)) {
                        s.start_sum += r.start_pos;
                        s.finish_sum += r.finish_pos;
                        ++s.rows;
                    }
        }
        return out;
    }

    // career.csv as the seasons given make it: (season's drivers, whether it has a champion).
    std::vector<std::vector<std::string>> expected_csv(
        const std::vector<std::pair<std::vector<season_of>, bool>>& seasons) {
        struct total {
            long seasons = 0, titles = 0, starts = 0, wins = 0, poles = 0, top_5 = 0, top_10 = 0,
                 points = 0, laps_led = 0, best = 0, start_sum = 0, finish_sum = 0, rows = 0;
        };
        std::map<std::string, total> totals;
        std::vector<std::string> order;
        for (std::size_t k = seasons.size(); k-- > 0;)
            for (const season_of& s : seasons[k].first)
                if (std::find(order.begin(), order.end(), s.name) == order.end())
                    order.push_back(s.name);
        for (const auto& [drivers, decided] : seasons)
            for (const season_of& s : drivers) {
                total& t = totals[s.name];
                ++t.seasons;
                t.titles += decided && s.position == 1;
                t.starts += s.starts;
                t.wins += s.wins;
                t.poles += s.poles;
                t.top_5 += s.top_5;
                t.top_10 += s.top_10;
                t.points += s.points;
                t.laps_led += s.laps_led;
                t.best = t.best == 0 ? s.position : std::min<long>(t.best, s.position);
                t.start_sum += s.start_sum;
                t.finish_sum += s.finish_sum;
                t.rows += s.rows;
            }
        std::vector<std::vector<std::string>> out = {header};
        for (const std::string& name : order) {
            const total& t = totals[name];
            std::vector<std::string> row = {name};
            for (long v : {t.seasons, t.titles, t.starts, t.wins, t.poles, t.top_5, t.top_10,
                           t.points, t.laps_led, t.best})
                row.push_back(std::to_string(v));
            row.push_back(one_decimal(t.start_sum, t.rows));
            row.push_back(one_decimal(t.finish_sum, t.rows));
            out.push_back(row);
        }
        return out;
    }

    std::string page() { return read_file(util() / "career.html"); }
    std::vector<std::vector<std::string>> csv() {
        return read_csv(read_file(util() / "career.csv"));
    }

    // Season 1 of two races archived, season 2 under way after race 1.
    void two_seasons() {
        fresh_tree();
        ASSERT_EQ(play(1), 0);
        ASSERT_EQ(play(2), 0);
        ASSERT_EQ(tool([](engine& e) { return code_of(e.new_season()); }), 0);
        ASSERT_EQ(play(1), 0);
    }
    const std::string player = trucks.front().full_name;
};

std::string section(const std::string& page, const std::string& id) {
    std::size_t at = page.find("<section id=\"" + id + "\">");
    if (at == std::string::npos) return {};
    return page.substr(at, page.find("</section>", at) - at);
}

TEST_P(career_test, the_csv_adds_up_both_seasons_from_their_own_files) {
    two_seasons();
    const fs::path archived = util() / "seasons" / "1";
    ASSERT_TRUE(fs::exists(archived / "veltora.pts"));
    // The career spans the seasons: the new season left it in the util directory.
    EXPECT_FALSE(fs::exists(archived / "career.html"));
    const auto first = season_in(archived, 2);
    auto now = season_in(util(), 1);
    ASSERT_EQ(first.size(), std::size_t(trucks_in_field));
    // Written by the standings of race 1 of season 2: season 1 has its champion, season 2 not.
    EXPECT_EQ(csv(), expected_csv({{first, true}, {now, false}}));

    // The season under way has its champion once the calendar's last race is scored.
    ASSERT_EQ(play(2), 0);
    now = season_in(util(), 2);
    EXPECT_EQ(csv(), expected_csv({{first, true}, {now, false}}));
    ASSERT_EQ(play(3), 0);
    now = season_in(util(), 3);
    const auto done = csv();
    EXPECT_EQ(done, expected_csv({{first, true}, {now, true}}));
    long titles = 0;
    for (std::size_t i = 1; i < done.size(); ++i) titles += std::stol(done[i][2]);
    EXPECT_EQ(titles, 2);
    // `veltora career` makes the same files again.
    const std::string html = page();
    write_career();
    EXPECT_EQ(csv(), done);
    EXPECT_EQ(page(), html);
}

TEST_P(career_test, the_page_has_the_champions_the_players_card_and_working_links) {
    two_seasons();
    const auto first = season_in(util() / "seasons" / "1", 2);
    const auto now = season_in(util(), 1);
    const std::string html = page();
    ASSERT_FALSE(html.empty());
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http://"), html.find("http://www.w3.org/2000/svg"));

    // The roll of champions: season 1's leader when it was archived; season 2 is under way.
    const std::string champions = section(html, "champions");
    EXPECT_NE(champions.find("href=\"seasons/1/season.html\">Season 1</a>"), std::string::npos);
    EXPECT_NE(champions.find("href=\"season.html\">Season 2 (under way)</a>"), std::string::npos);
    EXPECT_NE(champions.find(web_text::html(first.front().name)), std::string::npos);
    EXPECT_NE(champions.find("leading: "), std::string::npos);

    // The player's card: a row per season and the career's, and his standings charted.
    const std::string card = section(html, "player");
    EXPECT_NE(card.find(player + ", season by season"), std::string::npos);
    auto place = [&](const std::vector<season_of>& s) {
        for (const season_of& d : s)
            if (d.name == player) return d;
        return season_of{};
    };
    const season_of p1 = place(first), p2 = place(now);
    ASSERT_GT(p1.position, 0);
    ASSERT_GT(p2.position, 0);
    auto standing = [](const std::vector<season_of>& s, const season_of& d) {
        int same = 0;
        for (const season_of& o : s) same += o.points == d.points;
        return (same > 1 ? "T" : "") + std::to_string(d.position);
    };
    EXPECT_NE(
        card.find("data-values=\"1:" + standing(first, p1) + " 2:" + standing(now, p2) + "\""),
        std::string::npos)
        << card;
    EXPECT_NE(card.find("<tr class=\"total\"><td>Career</td><td>" +
                        std::to_string(p1.starts + p2.starts) + "</td>"),
              std::string::npos);
    EXPECT_NE(card.find("<td>" + std::to_string(p1.points + p2.points) + "</td>"),
              std::string::npos);

    // Every link within the page leads to a card, and every driver has one.
    std::size_t links = 0;
    for (std::size_t at = html.find("href=\"#"); at != std::string::npos;
         at = html.find("href=\"#", at + 1)) {
        const std::string id = html.substr(at + 7, html.find('"', at + 7) - at - 7);
        EXPECT_NE(html.find("id=\"" + id + "\""), std::string::npos) << id;
        ++links;
    }
    EXPECT_GE(links, std::size_t(trucks_in_field));
    for (std::size_t k = 1; k <= std::size_t(trucks_in_field); ++k)
        EXPECT_NE(html.find("id=\"driver-" + std::to_string(k) + "\""), std::string::npos) << k;
}

// An archived season that cannot be read is listed with the reason and counts nowhere: the
// career is the season under way alone.
TEST_P(career_test, an_archived_season_that_cannot_be_read_is_listed_and_left_out) {
    struct damage {
        std::string what;
        std::function<void(const fs::path&)> make;
        std::string reason;
    };
    const std::vector<damage> cases = {
        {"season file missing", [](const fs::path& d) { fs::remove(d / "veltora.pts"); },
         "veltora.pts is missing"},
        {"season file cut short",
         [](const fs::path& d) {
             std::string bytes = read_file(d / "veltora.pts");
             write_file(d / "veltora.pts", bytes.substr(0, bytes.size() - 12));
         },
         "is cut short"},
        {"season file damaged",
         [](const fs::path& d) {
             std::string bytes = read_file(d / "veltora.pts");
             bytes[bytes.find('\n') + 20] = '\x01';
             write_file(d / "veltora.pts", bytes);
         },
         "line 2 is damaged"},
        {"race report missing", [](const fs::path& d) { fs::remove(d / "02race.stn"); },
         "02race.stn is missing"},
        {"season file a folder",
         [](const fs::path& d) {
             fs::remove(d / "veltora.pts");
             fs::create_directory(d / "veltora.pts");
         },
         "veltora.pts cannot be read"},
    };
    two_seasons();
    const fs::path archived = util() / "seasons" / "1";
    const fs::path kept = tree.root / "season_1";
    fs::copy(archived, kept, fs::copy_options::recursive);
    const auto alone = expected_csv({{season_in(util(), 1), false}});
    for (const damage& c : cases) {
        fs::remove_all(archived);
        fs::copy(kept, archived, fs::copy_options::recursive);
        c.make(archived);
        const snapshot before = take_snapshot(archived);
        write_career();
        EXPECT_EQ(csv(), alone) << c.what;
        const std::string champions = section(page(), "champions");
        EXPECT_NE(champions.find("Season 1</td><td class=\"name\" colspan=\"4\">not readable: "),
                  std::string::npos)
            << c.what << champions;
        EXPECT_NE(champions.find(c.reason), std::string::npos) << c.what << champions;
        // Nothing is written outside the util directory's own two files.
        EXPECT_EQ(compare(before, take_snapshot(archived)).bytes, 0u) << c.what;
    }
}

#if !defined(_WIN32)
// A season folder that is a link is not read, wherever it leads.
TEST_P(career_test, a_season_folder_that_is_a_link_is_skipped) {
    two_seasons();
    fs::create_directory_symlink(util() / "seasons" / "1", util() / "seasons" / "2");
    write_career();
    const auto rows = csv();
    ASSERT_GT(rows.size(), 1u);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(rows[i][1], "2") << rows[i][0];
    const std::string champions = section(page(), "champions");
    EXPECT_NE(champions.find("Season 2</td><td class=\"name\" colspan=\"4\">not readable: its "
                             "folder is a link or not a folder"),
              std::string::npos)
        << champions;
    EXPECT_NE(champions.find("Season 3 (under way)"), std::string::npos);
}
#endif

VELTORA_EDITIONS(career_test);

}  // namespace
}  // namespace career_cases
}  // namespace velt::test
