// The season digest: the standings' page takes the earlier races from season.dig, and the page
// must be byte for byte the one made from the reports alone (as `veltora page` makes it), whatever
// the digest holds: none, the one the standings left, a damaged one, another season's, one made
// before a report was edited, or one from before an undo and the race scored again. And the
// digest's reader keeps to its bounds on damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "edition_param.hpp"
#include "engine.hpp"
#include "formats/season_digest.hpp"
#include "formats/trucks_dir.hpp"
#include "forwarding_host.hpp"
#include "page/career.hpp"
#include "page/season_page.hpp"
#include "report_files.hpp"
#include "result_files.hpp"
#include "scripted_frontend.hpp"
#include "workspace.hpp"

namespace velt {
namespace {

constexpr int season_races = 6;
constexpr int calendar_races = season_races + 1;
const std::vector<std::string> names = {"Pat Player", "Ann Archer", "Ben Baker",  "Cid Carter",
                                        "Dee Dalton", "Eve Ellis",  "Fay Foster", "Gus Grant",
                                        "Hal Hughes", "Ida Irwin",  "Jon Jones",  "Kim Kelly"};
constexpr std::size_t field_size = 7;

// The drivers of race `race` of season `season`, in finishing order: a field of its own each
// race, the player in all but race 3, so that the leaders after the last race sat out races.
std::vector<std::size_t> finishers(int season, int race) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; out.size() < field_size; ++i) {
        std::size_t d = (std::size_t(race * 5 + season * 7) + i * 7) % names.size();
        if (d == 0 && race == 3) continue;
        bool again = false;
        for (std::size_t e : out) again = again || e == d;
        if (!again) out.push_back(d);
    }
    if (race != 3) {
        for (std::size_t& d : out)
            if (d == 0) d = out.front();
        out.front() = 0;
        std::swap(out.front(), out[std::size_t(race + season) % field_size]);
    }
    return out;
}

// Reads of each file through this host, by path.
class read_counting_host : public test::forwarding_host {
  public:
    read_counting_host() : forwarding_host(native_host()) {}
    std::map<std::string, int> reads;
    file_id open(std::string_view p, open_mode m) override {
        file_id f = forwarding_host::open(p, m);
        if (f != no_file) paths_[f] = engine::lower(std::string(p));
        return f;
    }
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override {
        ++reads[paths_[f]];
        return forwarding_host::read_at(f, at, out);
    }

  private:
    std::map<file_id, std::string> paths_;
};

// The first row whose name is `name` in a report's bytes, with `suffix` after the name.
std::string with_longer_name(std::string bytes, const std::string& name,
                             const std::string& suffix) {
    std::size_t at = bytes.find(name);
    if (at != std::string::npos) bytes.insert(at + name.size(), suffix);
    return bytes;
}

class season_digest_test : public ::testing::TestWithParam<edition> {
  protected:
    const edition& ed() { return GetParam(); }

    void make_season(test::workspace& w) {
        std::vector<test::truck> field;
        for (std::size_t i = 0; i < names.size(); ++i)
            field.push_back(
                {"tr" + test::two_digits(int(i)) + ".trk", int(i) + 2, names[i], "D", {}});
        test::race_entry r;
        r.qual_stat = 3;  // a race type that needs no update files
        w.standard(calendar_races, field, r);
        w.state_file(1);
        // The page finds the player as entry 0 of each race's list.
        std::vector<std::string> list;
        for (const test::truck& t : field) list.push_back(t.file);
        for (int race = 1; race <= calendar_races; ++race) w.race_entry_list(race, list);
    }

    // The reports the race leaves before its standings: the qualifying order and the result.
    void race_reports(test::workspace& w, int season, int race,
                      const std::function<void(std::vector<test::result_row>&)>& edit = {}) {
        const std::vector<std::size_t> order = finishers(season, race);
        std::vector<test::qual_line> qual;
        std::vector<test::result_row> rows;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::size_t d = order[(k + std::size_t(race)) % order.size()];
            qual.push_back({names[d], 130.0f - float(k), std::uint32_t(29000 + 111 * k)});
            rows.push_back({int(k) + 1, int((k + 2) % order.size()) + 1, int(order[k]) + 2,
                            names[order[k]], 150 - int(k % 2),
                            k == 1   ? 90
                            : k == 2 ? 60
                                     : 0});
        }
        if (edit) edit(rows);
        w.write("util/" + test::two_digits(race) + "qual_r.stn",
                test::qual_report_bytes(ed(), race, "tst", race % 2 == 0, qual));
        test::race_report(w, race, rows);
    }

    // One standings as a program makes them, then the race number moves on.
    void standings(test::workspace& w, host& h) {
        test::scripted_frontend fe;
        engine e(ed(), fe, h);
        w.enter();
        ASSERT_EQ(e.load_state(), outcome::done);
        ASSERT_EQ(e.check_race_start(), outcome::done);
        ASSERT_EQ(e.standings_session(), outcome::done);
        ASSERT_EQ(e.store_next_race(), outcome::done);
        EXPECT_TRUE(fe.notices.empty());
    }

    void play(test::workspace& w, int season, int race, host& h = native_host()) {
        race_reports(w, season, race);
        standings(w, h);
    }

    // season.html and season.csv as the reports alone give them after `race` (the page
    // command's way), put in place of the standings' own for the time of the comparison.
    void expect_as_rebuilt(test::workspace& w, int race, const std::string& what) {
        const std::string html = w.read("util/season.html"), csv = w.read("util/season.csv");
        ASSERT_TRUE(
            season::write_season_files(native_host(), w.util_dos, race, trucks_dir_of(w.sim_dos)))
            << what;
        EXPECT_FALSE(html.empty()) << what;
        EXPECT_TRUE(w.read("util/season.html") == html) << what << ": season.html differs";
        EXPECT_TRUE(w.read("util/season.csv") == csv) << what << ": season.csv differs";
        w.write("util/season.html", html);
        w.write("util/season.csv", csv);
    }

    // career.html and career.csv as the reports alone give them after `race` (the career
    // command's way), compared as the page's are.
    void expect_career_as_rebuilt(test::workspace& w, int race, const std::string& what) {
        const std::string page = "util/" + std::string(career::page_name);
        const std::string table = "util/" + std::string(career::csv_name);
        const std::string html = w.read(page), csv = w.read(table);
        host& h = native_host();
        const std::string player =
            season::player_name(h, w.util_dos, race, trucks_dir_of(w.sim_dos));
        ASSERT_FALSE(player.empty()) << what;
        const career::career_view c =
            career::read_career(h, w.util_dos, ed(), race, calendar_races, player);
        for (const career::season_record& s : c.seasons) EXPECT_TRUE(s.readable()) << what;
        ASSERT_TRUE(career::write_career_files(h, w.util_dos, c)) << what;
        EXPECT_FALSE(html.empty()) << what;
        EXPECT_TRUE(w.read(page) == html) << what << ": career.html differs";
        EXPECT_TRUE(w.read(table) == csv) << what << ": career.csv differs";
        w.write(page, html);
        w.write(table, csv);
    }
};

// What is done to the season before the standings of its last race.
struct digest_case {
    const char* what;
    std::function<void(test::workspace& w, test::workspace& other)> before_last;
};

TEST_P(season_digest_test, the_page_is_the_one_the_reports_give_whatever_the_digest_holds) {
    const std::string digest = "util/" + std::string(season_digest::file_name);
    const digest_case cases[] = {
        {"the digest the earlier standings left", [](test::workspace&, test::workspace&) {}},
        {"no digest", [&](test::workspace& w, test::workspace&) { w.remove(digest); }},
        {"a damaged digest",
         [&](test::workspace& w, test::workspace&) {
             std::string bytes = w.read(digest);
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
             w.write(digest, bytes);
         }},
        {"a digest cut short",
         [&](test::workspace& w, test::workspace&) {
             w.write(digest, w.read(digest).substr(0, w.read(digest).size() * 2 / 3));
         }},
        {"another season's digest",
         [&](test::workspace& w, test::workspace& other) { w.write(digest, other.read(digest)); }},
        {"a qualifying order report made longer after its record",
         [&](test::workspace& w, test::workspace&) {
             const std::string qual = "util/02qual_r.stn";
             w.write(qual, with_longer_name(w.read(qual), names[finishers(0, 2)[3]], "son"));
         }},
        {"a race report made longer after its record",
         [&](test::workspace& w, test::workspace&) {
             const std::string race = "util/03race.stn";
             w.write(race, with_longer_name(w.read(race), names[finishers(0, 3)[1]], "-Ray"));
         }},
    };
    // Another season of the same drivers and races, with other results.
    test::workspace other(ed());
    make_season(other);
    for (int race = 1; race < season_races; ++race) play(other, 1, race);
    ASSERT_TRUE(other.exists(digest));

    for (const digest_case& c : cases) {
        SCOPED_TRACE(c.what);
        test::workspace w(ed());
        make_season(w);
        for (int race = 1; race < season_races; ++race) {
            play(w, 0, race);
            expect_as_rebuilt(w, race, "race " + std::to_string(race));
        }
        ASSERT_TRUE(w.exists(digest));
        c.before_last(w, other);
        play(w, 0, season_races);
        expect_as_rebuilt(w, season_races, c.what);
        // The next standings take the digest just written.
        play(w, 0, season_races + 1);
        expect_as_rebuilt(w, season_races + 1, std::string(c.what) + ", the race after");
    }
}

#if !defined(_WIN32)
// A report's name made a link (to a file beside it, which an open follows) to a report of the
// same size but another text: the name is no regular report as its record was made from, so
// the race is read again, and the page shows the text the link leads to.
TEST_P(season_digest_test, a_report_replaced_by_a_link_of_the_same_size_is_read_again) {
    for (const char* suffix : {"qual_r.stn", "race.stn", "stand.stn"}) {
        SCOPED_TRACE(suffix);
        test::workspace w(ed());
        make_season(w);
        for (int race = 1; race < season_races; ++race) play(w, 0, race);
        const std::string name = "02" + std::string(suffix);
        std::string bytes = w.read("util/" + name);
        const std::string driver = names[finishers(0, 2)[1]];
        const std::size_t at = bytes.find(driver);
        ASSERT_NE(at, std::string::npos);
        bytes[at + driver.size() - 1] = 'z';  // one letter of a name: the same size
        w.write("util/02other.stn", bytes);
        w.remove("util/" + name);
        std::filesystem::create_symlink("02other.stn", w.util / name);
        play(w, 0, season_races);
        expect_as_rebuilt(w, season_races, "the link read");
        // The standings' names show only as the keys of the rows the races' names find.
        if (std::string(suffix) != "stand.stn") {
            EXPECT_NE(w.read("util/season.html").find(driver.substr(0, driver.size() - 1) + "z"),
                      std::string::npos);
        }
    }
}
#endif

TEST_P(season_digest_test, the_season_page_reads_no_earlier_report_but_the_last_standings) {
    test::workspace w(ed());
    make_season(w);
    for (int race = 1; race < season_races; ++race) play(w, 0, race);
    read_counting_host h;
    play(w, 0, season_races, h);
    const std::string util = engine::lower(w.util_dos) + "\\";
    for (int race = 1; race < season_races; ++race)
        for (const char* suffix : {"qual_r.stn", "race.stn", "stand.stn"}) {
            const std::string name = test::two_digits(race) + suffix;
            // The standings before the race just scored are read whole, for their CRC. The career
            // page's averages of start and finish take the races the season page read.
            const bool read = race == season_races - 1 && std::string(suffix) == "stand.stn";
            EXPECT_EQ(h.reads.count(util + name) != 0, read) << name;
        }
    expect_as_rebuilt(w, season_races, "with the digest");
}

// The career page of the standings, whose season under way is the races the season page read
// (from the digest where it holds), is byte for byte the one the reports alone give, whatever
// the digest holds: a row without its starting place takes the qualifying order's, and a report
// changed after its record is read again.
TEST_P(season_digest_test, the_career_is_the_one_the_reports_give_whatever_the_digest_holds) {
    const std::string digest = "util/" + std::string(season_digest::file_name);
    const digest_case cases[] = {
        {"the digest the earlier standings left", [](test::workspace&, test::workspace&) {}},
        {"no digest", [&](test::workspace& w, test::workspace&) { w.remove(digest); }},
        {"a damaged digest",
         [&](test::workspace& w, test::workspace&) {
             std::string bytes = w.read(digest);
             bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x20);
             w.write(digest, bytes);
         }},
        {"another season's digest",
         [&](test::workspace& w, test::workspace& other) { w.write(digest, other.read(digest)); }},
        {"a race report made longer after its record",
         [&](test::workspace& w, test::workspace&) {
             const std::string race = "util/03race.stn";
             w.write(race, with_longer_name(w.read(race), names[finishers(0, 3)[1]], "-Ray"));
         }},
        {"a race report whose row lost its starting place after its record",
         [&](test::workspace& w, test::workspace&) {
             race_reports(w, 0, 4, [](std::vector<test::result_row>& rows) {
                 rows[2].start = 0;
                 rows.pop_back();
             });
         }},
    };
    test::workspace other(ed());
    make_season(other);
    for (int race = 1; race < season_races; ++race) play(other, 1, race);

    for (const digest_case& c : cases) {
        SCOPED_TRACE(c.what);
        test::workspace w(ed());
        make_season(w);
        for (int race = 1; race < season_races; ++race) {
            // Race 2's winner has no starting place: the qualifying order gives it.
            race_reports(w, 0, race, [race](std::vector<test::result_row>& rows) {
                if (race == 2) rows[0].start = 0;
            });
            standings(w, native_host());
            expect_career_as_rebuilt(w, race, "race " + std::to_string(race));
        }
        c.before_last(w, other);
        play(w, 0, season_races);
        expect_career_as_rebuilt(w, season_races, c.what);
        // The last race of the calendar: the season under way has its champion.
        play(w, 0, season_races + 1);
        expect_career_as_rebuilt(w, season_races + 1, std::string(c.what) + ", the race after");
    }
}

// Undo of the last standings, the race scored again with another result of the same size: the
// record of that race is made anew, and the page shows the new result, also at the race after.
TEST_P(season_digest_test, undo_then_the_race_scored_again_shows_the_new_result) {
    test::workspace w(ed());
    make_season(w);
    for (int race = 1; race <= season_races; ++race) play(w, 0, race);
    const std::string first_page = w.read("util/season.html");
    const std::string first_result = w.read("util/" + test::two_digits(season_races) + "race.stn");
    {
        test::scripted_frontend fe;
        engine e(ed(), fe, native_host());
        w.enter();
        ASSERT_EQ(e.load_state(), outcome::done);
        e.close_state_file();
        ASSERT_EQ(e.undo_standings(), outcome::done);
    }
    // The winner and the third change places: the same bytes but for the rows.
    race_reports(w, 0, season_races, [](std::vector<test::result_row>& rows) {
        std::swap(rows[0].name, rows[2].name);
        std::swap(rows[0].car, rows[2].car);
    });
    const std::string again = w.read("util/" + test::two_digits(season_races) + "race.stn");
    ASSERT_EQ(again.size(), first_result.size());
    ASSERT_NE(again, first_result);
    standings(w, native_host());
    expect_as_rebuilt(w, season_races, "scored again");
    EXPECT_NE(w.read("util/season.html"), first_page);
    play(w, 0, season_races + 1);
    expect_as_rebuilt(w, season_races + 1, "the race after");
}

// Damaged digests, each read as the standings read one: whatever the bytes, the records taken
// are whole, and a file that breaks the header gives none.
TEST_P(season_digest_test, the_reader_keeps_to_its_bounds) {
    test::workspace w(ed());
    make_season(w);
    for (int race = 1; race <= 3; ++race) play(w, 0, race);
    const std::string file = w.read("util/" + std::string(season_digest::file_name));
    const std::vector<season_digest::record> whole = season_digest::parse(file);
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(season_digest::encode(whole), file);
    // Each record's bytes as parse gives them are the record: copied, or encoded, or some of
    // each, they make the same file.
    std::vector<std::string_view> bytes;
    ASSERT_EQ(season_digest::parse(file, &bytes).size(), 3u);
    ASSERT_EQ(bytes.size(), 3u);
    for (unsigned copied = 0; copied < 8; ++copied) {
        std::vector<season_digest::entry> entries;
        for (std::size_t k = 0; k < 3; ++k)
            entries.push_back({&whole[k], (copied >> k) & 1 ? bytes[k] : std::string_view()});
        EXPECT_EQ(season_digest::encode(entries), file) << copied;
    }
    auto first_body = [&] { return season_digest::header::size + season_digest::length_size; };
    auto set_u32 = [](std::string s, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s[at + std::size_t(i)] = char(v >> (8 * i));
        return s;
    };
    struct damaged {
        const char* what;
        std::string bytes;
        std::size_t records;
    };
    const damaged cases[] = {
        {"empty", "", 0},
        {"the header alone, cut short", file.substr(0, 5), 0},
        {"another magic", "XSDG" + file.substr(4), 0},
        {"another version", file.substr(0, 4) + '\x02' + file.substr(5), 0},
        {"more records than races", file.substr(0, 6) + "\xff\xff" + file.substr(8), 0},
        {"records counted but not there", file.substr(0, season_digest::header::size), 0},
        {"the first record's length beyond the file",
         set_u32(file, season_digest::header::size, 0x7fffffff), 0},
        {"the first record's length beyond any record",
         set_u32(file, season_digest::header::size, 0xffffffff), 0},
        {"a byte of the first record changed",
         file.substr(0, first_body() + 7) + char(file[first_body() + 7] ^ 1) +
             file.substr(first_body() + 8),
         0},
        {"the last record cut short", file.substr(0, file.size() - 3), 2},
        {"bytes after the last record", file + "tail", 3},
        {"a fourth record counted", file.substr(0, 6) + '\x04' + file.substr(7), 3},
    };
    for (const damaged& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<season_digest::record> got = season_digest::parse(c.bytes);
        ASSERT_EQ(got.size(), c.records);
        for (std::size_t k = 0; k < got.size(); ++k)
            EXPECT_EQ(season_digest::encode({got[k]}), season_digest::encode({whole[k]}));
        // The standings over it give the page the reports give.
        test::workspace d(ed());
        make_season(d);
        for (int race = 1; race <= 3; ++race) play(d, 0, race);
        d.write("util/" + std::string(season_digest::file_name), c.bytes);
        play(d, 0, 4);
        expect_as_rebuilt(d, 4, c.what);
    }
}

// A record out of the format's bounds is never written.
TEST_P(season_digest_test, a_record_out_of_bounds_does_not_fit) {
    season_digest::record r;
    r.race = 1;
    EXPECT_TRUE(season_digest::fits(r));
    for (auto change : std::vector<std::function<void(season_digest::record&)>>{
             [](season_digest::record& x) { x.race = 0; },
             [](season_digest::record& x) { x.race = 256; },
             [](season_digest::record& x) { x.player = std::string(256, 'p'); },
             [](season_digest::record& x) { x.qual.resize(season_digest::max_qual_rows + 1); },
             [](season_digest::record& x) { x.stand.resize(season_digest::max_stand_rows + 1); },
             [](season_digest::record& x) {
                 x.result.push_back({1, 1, "", std::string(300, 'n')});
             },
         }) {
        season_digest::record x = r;
        change(x);
        EXPECT_FALSE(season_digest::fits(x));
    }
}

VELTORA_EDITIONS(season_digest_test);

}  // namespace
}  // namespace velt
