// The season tools over a whole season with the simulator stand-in: the check on a clean season
// and with each kind of problem planted, undo back to race 1 and forward again, and a new season
// followed by its first race.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <type_traits>

#include "engine.hpp"
#include "page/season_tools.hpp"
#include "result_files.hpp"
#include "season_check.hpp"
#include "text_file.hpp"
#include "trust_fixture.hpp"

namespace fs = std::filesystem;

namespace velt::test {
namespace {

// Only the files of the util directory whose name passes `keep`.
snapshot util_files(const snapshot& s, const std::function<bool(const std::string&)>& keep) {
    snapshot out;
    for (const auto& [name, bytes] : s)
        if (name.starts_with("util/") && keep(name.substr(5))) out[name] = bytes;
    return out;
}

class season_tools_test : public trust_test {
  protected:
    fs::path util() const { return tree.root / "util"; }

    int play(int race) {
        scripted_frontend fe;
        return quietly([&] { return play_weekend(native_host(), fe, ed(), tree, race); });
    }

    // Runs a season tool on the tree as the veltora command does: the state read, then the tool.
    template <class F>
    int tool(const F& f, scripted_frontend* seen = nullptr) {
        scripted_frontend own;
        scripted_frontend& fe = seen ? *seen : own;
        native_host().change_directory(tree.util_dos());
        engine e(ed(), fe, native_host());
        if (e.load_state() != outcome::done) return -1;
        e.close_state_file();
        if constexpr (std::is_same_v<decltype(f(e)), outcome>)
            return code_of(f(e));
        else
            return f(e);
    }

    season_check::result check() {
        native_host().change_directory(tree.util_dos());
        return season_check::check(native_host(), ed());
    }

    // Sets the `width` characters at `col` of race `race`'s calendar line.
    void calendar_column(int race, std::size_t col, std::size_t width, const std::string& text) {
        std::string cal = dos_text_decode(read_file(util() / "veltora.cal"));
        std::size_t at = 0;
        for (int i = 0; i < race + 1; ++i) at = cal.find('\n', at) + 1;
        std::string field = text;
        field.resize(width, ' ');
        cal.replace(at + col, width, field);
        write_file(util() / "veltora.cal", dos_text_encode(cal));
    }
    fs::path race_dir(int race) const { return util() / "races" / two_digits(race); }
};

TEST_P(season_tools_test, check_finds_a_clean_season_clean_and_changes_nothing) {
    fresh_tree();
    snapshot before = take_snapshot(tree.root);
    season_check::result r = check();
    EXPECT_EQ(r.races_checked, races);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front().what;
    EXPECT_EQ(season_check::summary(r), "3 races checked: no problems");
    EXPECT_EQ(compare(before, take_snapshot(tree.root)).bytes, 0u);

    // After the first weekend the races left are checked.
    ASSERT_EQ(play(1), 0);
    r = check();
    EXPECT_EQ(r.races_checked, races - 1);
    EXPECT_TRUE(r.problems.empty()) << r.problems.front().what;
}

// Each kind of problem planted alone in one race: reported once, in that race, at its file, in
// the words of the notice the program would give; the tree is left as it was.
TEST_P(season_tools_test, check_reports_each_planted_problem_once_in_its_race) {
    const bool dos = ed().dos_frontend;
    struct planted {
        std::string what;
        int race;
        std::function<void()> plant;
        std::string file_ends;  // of the file named
        std::string words;      // in the line
    };
    const std::vector<planted> cases = {
        {"unknown track name", 2, [this] { calendar_column(2, 25, 10, "lakesidexy"); },
         "veltora.cal",
         dos ? "Unknown track name" : "Unknown track name, please correct track entry !"},
        {"track missing", 3, [this] { calendar_column(3, 25, 10, "gone"); }, "gone.dat",
         "was not found in your 'tracks' directory"},
        {"too many trucks", 2, [this] { calendar_column(2, 37, 6, "41"); }, "veltora.cal",
         "too many trucks"},
        {"points file missing", 1, [this] { calendar_column(1, 58, 7, "2"); }, "veltora.pts",
         dos ? "The following file is need to run the race"
             : "The following file is missing, but is necessary to run the race"},
        {"real qualifying missing", 2, [this] { fs::remove(race_dir(2) / "02qual.txt"); },
         "02qual.txt",
         dos ? "The following file is need to run the race"
             : "The following file is missing, but is necessary to run the race"},
        {"entry list missing", 3, [this] { fs::remove(race_dir(3) / "veltora.lst"); },
         "veltora.lst", "The following file was not found"},
        {"truck missing", 2,
         [this] {
             std::vector<std::string> names;
             for (const auto& tr : trucks) names.push_back(tr.file);
             names.back() = "zz99.trk";
             write_file(race_dir(2) / "veltora.lst", workspace::entry_list_bytes(names));
         },
         "zz99.trk", "ZZ99.TRK"},
        {"truck cut short", 3,
         [this] {
             std::vector<std::string> names;
             for (const auto& tr : trucks) names.push_back(tr.file);
             names.back() = "short.trk";
             write_file(race_dir(3) / "veltora.lst", workspace::entry_list_bytes(names));
             write_file(tree.root / "sim" / "trucks" / "short.trk", std::string(40, 'x'));
         },
         "short.trk", "The following truck file can't be read"},
        {"settings line for no truck", 2,
         [this] {
             std::string set = read_file(race_dir(2) / "02.set");
             write_file(race_dir(2) / "02.set",
                        set + dos_text_encode("88 10  20  30  40  50  60  70  80\n"));
         },
         "02.set", "truck #88, which is not in the field"},
        {"qualifying line for no entry", 3,
         [this] {
             std::string q = read_file(race_dir(3) / "03qual.txt");
             write_file(
                 race_dir(3) / "03qual.txt",
                 q + dos_text_encode(real_qual_line(2, "66", "Nobody Known", "152.0") + "\n"));
         },
         "03qual.txt", "#66, Nobody Known"},
        {"entry named by no qualifying line", 2,
         [this] {
             std::string q = dos_text_decode(read_file(race_dir(2) / "02qual.txt"));
             q = q.substr(q.find('\n') + 1);  // the first real driver's line goes
             write_file(race_dir(2) / "02qual.txt", dos_text_encode(q));
         },
         "02qual.txt", "is listed on no line of 02qual.txt"},
    };
    for (const planted& c : cases) {
        fresh_tree();
        c.plant();
        snapshot before = take_snapshot(tree.root);
        season_check::result r = check();
        ASSERT_EQ(r.problems.size(), 1u) << c.what << ": " << season_check::summary(r);
        const season_check::problem& p = r.problems.front();
        EXPECT_EQ(p.race, c.race) << c.what;
        EXPECT_TRUE(p.file.ends_with(c.file_ends)) << c.what << ": " << p.file;
        EXPECT_NE(p.what.find(c.words), std::string::npos) << c.what << ": " << p.what;
        EXPECT_EQ(p.what.find('\n'), std::string::npos) << c.what;
        EXPECT_EQ(season_check::summary(r),
                  "3 races checked: 1 problem in race " + two_digits(c.race))
            << c.what;
        EXPECT_EQ(compare(before, take_snapshot(tree.root)).bytes, 0u) << c.what;
    }
}

// Past the season's last race there is no race left to check: said so plainly, no problem told,
// nothing changed.
TEST_P(season_tools_test, check_after_the_seasons_end_says_the_season_is_over) {
    fresh_tree();
    const fs::path state = util() / std::string(ed().state_file);
    std::string bytes = read_file(state);
    bytes[state_file::race_number] = char(races + 1 + state_file::race_bias);
    write_file(state, bytes);
    snapshot before = take_snapshot(tree.root);
    season_check::result r = check();
    EXPECT_TRUE(r.season_over);
    EXPECT_EQ(r.races_checked, 0);
    EXPECT_TRUE(r.problems.empty()) << season_check::line(r.problems.front());
    EXPECT_EQ(season_check::summary(r), "The season is over: no race is left to check");
    EXPECT_EQ(compare(before, take_snapshot(tree.root)).bytes, 0u);
}

TEST_P(season_tools_test, check_leaves_a_damaged_state_file_where_it_is) {
    fresh_tree();
    write_file(util() / std::string(ed().state_file), "AB");
    snapshot before = take_snapshot(tree.root);
    season_check::result r = check();
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems.front().race, 0);
    EXPECT_NE(r.problems.front().what.find("damaged"), std::string::npos);
    EXPECT_EQ(compare(before, take_snapshot(tree.root)).bytes, 0u);
}

// Undo after each race back to race 1: each time the season file, the state file and the page
// are what they were before that race's standings; the same standings again give the whole tree
// of the season played straight through, byte for byte.
TEST_P(season_tools_test, undo_back_to_race_1_and_forward_again_gives_the_same_files) {
    fresh_tree();
    std::vector<snapshot> after(races + 1);
    after[0] = take_snapshot(tree.root);
    for (int r = 1; r <= races; ++r) {
        ASSERT_EQ(play(r), 0) << r;
        after[std::size_t(r)] = take_snapshot(tree.root);
    }
    auto season_view = [this](const std::string& name) {
        return name == "veltora.pts" || name == std::string(ed().state_file) ||
               name == "season.html" || name == "season.csv";
    };
    for (int r = races; r >= 1; --r) {
        scripted_frontend fe;
        ASSERT_EQ(tool([](engine& e) { return e.undo_standings(); }, &fe), 0) << r;
        ASSERT_EQ(fe.notices.size(), 1u);
        EXPECT_NE(fe.notices[0].title.find("Info"), std::string::npos);
        snapshot now = take_snapshot(tree.root);
        tree_diff d = compare(util_files(after[std::size_t(r - 1)], season_view),
                              util_files(now, season_view));
        EXPECT_EQ(d.bytes, 0u) << "undo of race " << r << ": "
                               << (d.differing.empty() ? "" : d.differing[0]);
        EXPECT_FALSE(now.count("util/" + two_digits(r) + "stand.stn")) << r;
        EXPECT_TRUE(now.count("util/" + two_digits(r) + "race.stn")) << r;
        EXPECT_TRUE(journal_closed(now)) << r;
    }
    // Nothing is left to take back.
    scripted_frontend fe;
    EXPECT_EQ(tool([](engine& e) { return e.undo_standings(); }, &fe), 1);
    ASSERT_EQ(fe.notices.size(), 1u);
    EXPECT_EQ(fe.notices[0].icon, notice_icon::warning);

    for (int r = 1; r <= races; ++r) ASSERT_EQ(play(r), 0) << r;
    tree_diff d = compare(after[races], take_snapshot(tree.root));
    EXPECT_EQ(d.bytes, 0u) << (d.differing.empty() ? "" : d.differing[0]);
}

TEST_P(season_tools_test, undo_and_new_season_are_refused_while_a_session_is_open) {
    fresh_tree();
    ASSERT_EQ(play(1), 0);
    snapshot before = take_snapshot(tree.root);
    // A race left unfinished: its car record stays in the journal.
    journal::cars_record open_race{"z:\\elsewhere\\trucks\\", {}};
    write_file(util() / "veltora.jnl", journal::encode(open_race));
    before["util/veltora.jnl"] = read_file(util() / "veltora.jnl");
    for (auto op : {+[](engine& e) { return e.undo_standings(); },
                    +[](engine& e) { return e.new_season(); }}) {
        scripted_frontend fe;
        EXPECT_EQ(tool(op, &fe), 1);
        ASSERT_EQ(fe.notices.size(), 1u);
        EXPECT_NE(fe.notices[0].text.find("is not finished") == std::string::npos &&
                      (fe.notices[0].lines.empty() ||
                       fe.notices[0].lines[0].find("is not finished") == std::string::npos),
                  true);
        EXPECT_EQ(compare(before, take_snapshot(tree.root)).bytes, 0u);
    }
}

// A new season archives the season's files into seasons\1\, the state file goes to race 1, and
// the first race of the new season gives the files of a season's first race; its page links to
// the archived one.
TEST_P(season_tools_test, new_season_then_the_first_race_of_the_new_season) {
    fresh_tree();
    ASSERT_EQ(play(1), 0);
    const snapshot first_race = take_snapshot(tree.root);
    ASSERT_EQ(play(2), 0);
    const snapshot old_season = take_snapshot(tree.root);

    scripted_frontend fe;
    ASSERT_EQ(tool([](engine& e) { return e.new_season(); }, &fe), 0);
    snapshot now = take_snapshot(tree.root);
    std::size_t moved = 0;
    for (const auto& [name, bytes] : old_season) {
        std::string file = name.substr(name.find('/') + 1);
        bool own = name.starts_with("util/") && file.find('/') == std::string::npos &&
                   (file == "veltora.pts" || file.starts_with("season.") ||
                    file.ends_with(".stn") || file.ends_with("undo.pts"));
        if (!own) continue;
        ++moved;
        EXPECT_FALSE(now.count(name)) << name;
        ASSERT_TRUE(now.count("util/seasons/1/" + file)) << name;
        EXPECT_EQ(now["util/seasons/1/" + file], bytes) << name;
    }
    // Three reports and the kept file per race, page, CSV, the season digest.
    EXPECT_EQ(moved, 3u * 2 + 2 + 2 + 1 + 1);
    EXPECT_TRUE(now.count("util/seasons/1/season.dig"));
    const std::string state = "util/" + std::string(ed().state_file);
    EXPECT_EQ(now[state], read_file(template_ / "util" / std::string(ed().state_file)));
    EXPECT_TRUE(now.count("util/races/01/veltora.lst"));
    EXPECT_TRUE(now.count("util/veltora.cal"));
    EXPECT_TRUE(journal_closed(now));

    // The next archive is seasons\2\.
    EXPECT_EQ(tool([](engine& e) { return e.next_archive(); }), 2);

    ASSERT_EQ(play(1), 0);
    snapshot again = take_snapshot(tree.root);
    auto top = [](const std::string& name) { return name.find('/') == std::string::npos; };
    snapshot want = util_files(first_race, top), got = util_files(again, top);
    want.erase("util/season.html");
    std::string page = got["util/season.html"];
    got.erase("util/season.html");
    // The career spans the seasons: it stays in the util directory and counts both.
    EXPECT_FALSE(now.count("util/seasons/1/career.html"));
    EXPECT_TRUE(now.count("util/career.html"));
    for (const char* career : {"util/career.html", "util/career.csv"}) {
        want.erase(career);
        got.erase(career);
    }
    tree_diff d = compare(want, got);
    EXPECT_EQ(d.bytes, 0u) << (d.differing.empty() ? "" : d.differing[0]);
    EXPECT_NE(page.find("href=\"seasons/1/season.html\""), std::string::npos);
}

VELTORA_EDITIONS(season_tools_test);

}  // namespace
}  // namespace velt::test
