// The season check's problems by kind: each condition planted_fault alone gives its kind, in its
// race, at its file, in every edition alike though the words differ; and the race-start checks
// record one kind for each notice they give, which is what the check tells them by.
#include <gtest/gtest.h>

#include <functional>

#include "engine.hpp"
#include "result_files.hpp"
#include "season_check.hpp"
#include "text_file.hpp"
#include "trust/read_only_host.hpp"
#include "trust_fixture.hpp"

namespace fs = std::filesystem;

namespace velt::test {
namespace {

// The plants of the table below reach the tree through these.
class season_check_test : public trust_test {
  public:
    // The three paths are rebuilt from tree.root at each call, so they still point into the right
    // tree after fresh_tree has run again for the next row of the table.
    fs::path util() const { return tree.root / "util"; }
    fs::path race_dir(int race) const { return util() / "races" / two_digits(race); }
    fs::path trucks_dir() const { return tree.root / "sim" / "trucks"; }
    fs::path state() const { return util() / std::string(ed().state_file); }

    season_check::result check() {
        // The directory is set on every call because season_check::check is given no path, only
        // the host and the edition.
        native_host().change_directory(tree.util_dos());
        return season_check::check(native_host(), ed());
    }

    // Line `line` of the calendar (0 the count line, 1 the column header, then race 1...).
    void calendar_line(int line, const std::function<void(std::string&)>& change) {
        std::string cal = dos_text_decode(read_file(util() / "veltora.cal"));
        std::size_t at = 0;
        for (int i = 0; i < line; ++i) at = cal.find('\n', at) + 1;
        std::string text = cal.substr(at, cal.find('\n', at) - at);
        change(text);
        // `change` worked on a copy, so `cal` still holds the old line and the same find gives the
        // old length. The new text may therefore be longer or shorter, and the newline after it
        // stays in place.
        cal.replace(at, cal.find('\n', at) - at, text);
        write_file(util() / "veltora.cal", dos_text_encode(cal));
    }
    // The `width` characters at `col` of race `race`'s calendar line.
    void calendar_column(int race, std::size_t col, std::size_t width, const std::string& text) {
        calendar_line(race + 1, [&](std::string& line) {
            std::string field = text;
            // Padding or cutting to exactly `width` keeps every later column where it was: "41" in
            // a column of 6 becomes 41 and four blanks.
            field.resize(width, ' ');
            line.replace(col, width, field);
        });
    }
    // The field of race `race` with its last entry named `name`.
    void last_entry(int race, const std::string& name) {
        std::vector<std::string> names;
        for (const auto& tr : trucks) names.push_back(tr.file);
        // Only the last name is swapped, so the list keeps its length and order and the other
        // entries stay valid. No truck file is made here: a row that needs one under the new name
        // writes it itself.
        names.back() = name;
        write_file(race_dir(race) / "veltora.lst", workspace::entry_list_bytes(names));
    }
};

// Columns of the calendar's race lines, as the workspace writes them.
namespace race_columns {
// Offsets count from 0 within the line: the track takes characters 25 to 34 and the truck count 37
// to 42.
constexpr std::size_t track = 25;
constexpr std::size_t track_width = 10;
constexpr std::size_t cars = 37;
constexpr std::size_t cars_width = 6;
constexpr std::size_t type = 58;
constexpr std::size_t type_width = 7;
}  // namespace race_columns

struct planted_fault {
    std::string name;
    // The fixture comes in as an argument because the table outlives any single test object. The
    // lambdas are not members of the fixture, which is why its helpers are public.
    std::function<void(season_check_test&)> plant;
    // Each problem the check reports, in order: its kind, race and the end of its file's name.
    struct told {
        season_problem kind;
        // 0 for a problem with the state file, which belongs to no race.
        int race;
        // Empty stands for the edition's state file. Its name differs between editions while the
        // table is shared, so the test fills it in when it compares.
        std::string file_ends;
    };
    std::vector<told> problems;
};

using sp = season_problem;

const std::vector<planted_fault>& check_faults() {
    // Built once, on the first call, and shared by both tests. The rows don't depend on their
    // order, since each is planted in a fresh tree.
    static const std::vector<planted_fault> table = {
        {"no state file",
         [](season_check_test& t) { fs::remove(t.state()); },
         {{sp::state_file_missing, 0, ""}}},
        {"state damaged",
         [](season_check_test& t) { write_file(t.state(), "AB"); },
         {{sp::state_damaged, 0, ""}}},
        {"state no file to read",
         [](season_check_test& t) {
             // A directory under the state file's name exists but can't be read as a file, which
             // sets this row apart from the missing one. The file has to go first, as the
             // directory can't be made while a file holds the name.
             fs::remove(t.state());
             fs::create_directories(t.state());
         },
         {{sp::state_not_read, 0, ""}}},
        {"no base carset",
         [](season_check_test& t) { fs::remove(t.trucks_dir() / "ct1999.lst"); },
         {{sp::carset_missing, 1, "ct1999.lst"}}},
        {"no entry list in trucks",
         [](season_check_test& t) { fs::remove(t.trucks_dir() / "veltora.lst"); },
         {{sp::entry_list_missing, 1, "trucks\\veltora.lst"}}},
        {"no calendar",
         [](season_check_test& t) { fs::remove(t.util() / "veltora.cal"); },
         {{sp::calendar_missing, 1, "veltora.cal"}}},
        {"calendar no file to read",
         [](season_check_test& t) {
             // The same swap as for the state file: the name is still there, so the kind is
             // calendar_not_read and not calendar_missing.
             fs::remove(t.util() / "veltora.cal");
             fs::create_directories(t.util() / "veltora.cal");
         },
         {{sp::calendar_not_read, 1, "veltora.cal"}}},
        {"fewer race lines than counted",
         [](season_check_test& t) { t.calendar_line(0, [](std::string& l) { l = "9"; }); },
         {{sp::not_enough_races, 1, "veltora.cal"}}},
        {"race line ends at its track",
         [](season_check_test& t) {
             t.calendar_line(4, [](std::string& l) { l.resize(race_columns::track + 4); });
         },
         {{sp::no_data_for_race, 3, "veltora.cal"}}},
        {"unknown track name",
         [](season_check_test& t) {
             t.calendar_column(2, race_columns::track, race_columns::track_width, "lakesidexy");
         },
         {{sp::unknown_track_name, 2, "veltora.cal"}}},
        {"track missing",
         [](season_check_test& t) {
             t.calendar_column(3, race_columns::track, race_columns::track_width, "gone");
         },
         {{sp::track_missing, 3, "gone.dat"}}},
        {"too many trucks",
         [](season_check_test& t) {
             t.calendar_column(2, race_columns::cars, race_columns::cars_width, "41");
         },
         {{sp::too_many_trucks, 2, "veltora.cal"}}},
        {"grid file missing",
         [](season_check_test& t) {
             // With type 1 the race needs 02grid.txt, which the fresh tree doesn't have, so
             // nothing has to be removed.
             t.calendar_column(2, race_columns::type, race_columns::type_width, "1");
         },
         {{sp::grid_file_missing, 2, "02grid.txt"}}},
        {"real qualifying missing",
         [](season_check_test& t) { fs::remove(t.race_dir(3) / "03qual.txt"); },
         {{sp::qual_file_missing, 3, "03qual.txt"}}},
        // Two notices of one check: each keeps its own kind and file, in the order told.
        {"grid and real qualifying missing",
         [](season_check_test& t) {
             // Both faults sit in race 2, so the row also shows that the check goes on to the
             // qualifying file after it has told of the grid file.
             t.calendar_column(2, race_columns::type, race_columns::type_width, "1");
             fs::remove(t.race_dir(2) / "02qual.txt");
         },
         {{sp::grid_file_missing, 2, "02grid.txt"}, {sp::qual_file_missing, 2, "02qual.txt"}}},
        {"points file missing",
         [](season_check_test& t) {
             t.calendar_column(1, race_columns::type, race_columns::type_width, "2");
         },
         {{sp::points_file_missing, 1, "veltora.pts"}}},
        {"race entry list missing",
         [](season_check_test& t) { fs::remove(t.race_dir(3) / "veltora.lst"); },
         {{sp::carset_list_not_found, 3, "03\\veltora.lst"}}},
        {"truck missing",
         [](season_check_test& t) { t.last_entry(2, "zz99.trk"); },
         {{sp::truck_missing, 2, "zz99.trk"}}},
        {"truck cut short",
         [](season_check_test& t) {
             t.last_entry(3, "short.trk");
             // The file must exist for the check to get as far as reading it; without it the row
             // would give truck_missing.
             write_file(t.trucks_dir() / "short.trk", std::string(40, 'x'));
         },
         {{sp::unreadable_truck, 3, "short.trk"}}},
        {"qualifying line for no entry",
         [](season_check_test& t) {
             // The bytes are kept as read and only the added line is encoded, so the lines already
             // in the file can't change.
             std::string q = read_file(t.race_dir(3) / "03qual.txt");
             write_file(
                 t.race_dir(3) / "03qual.txt",
                 q + dos_text_encode(real_qual_line(2, "66", "Nobody Known", "152.0") + "\n"));
         },
         {{sp::qualifying_line_for_no_entry, 3, "03qual.txt"}}},
        {"entry named by no qualifying line",
         [](season_check_test& t) {
             // Decoded here, unlike in the row above, because the text is searched for its first
             // newline. All after it is written back, which leaves the first line's driver entered
             // but without a qualifying line.
             std::string q = dos_text_decode(read_file(t.race_dir(2) / "02qual.txt"));
             write_file(t.race_dir(2) / "02qual.txt", dos_text_encode(q.substr(q.find('\n') + 1)));
         },
         {{sp::entry_not_in_qualifying, 2, "02qual.txt"}}},
        {"settings line for no truck",
         [](season_check_test& t) {
             std::string set = read_file(t.race_dir(2) / "02.set");
             write_file(t.race_dir(2) / "02.set",
                        set + dos_text_encode("88 10  20  30  40  50  60  70  80\n"));
         },
         {{sp::settings_line_for_no_truck, 2, "02.set"}}},
    };
    return table;
}

// The table is the same in every edition: the words the problems are told in differ between the
// DOS edition and the Windows ones (and between those two), their kinds do not.
TEST_P(season_check_test, each_planted_fault_is_reported_by_its_kind_in_its_race_at_its_file) {
    for (const planted_fault& c : check_faults()) {
        SCOPED_TRACE(c.name);
        fresh_tree();
        c.plant(*this);
        // Taken after the plant, so that the comparison at the end of the row sees only what the
        // check itself changed.
        snapshot before = take_snapshot(tree.root);
        season_check::result r = check();
        // An assert, since the loop below indexes r.problems by the expected count. A failure ends
        // the test for this edition, leaving the later rows unrun.
        ASSERT_EQ(r.problems.size(), c.problems.size()) << season_check::summary(r);
        for (std::size_t i = 0; i < c.problems.size(); ++i) {
            const season_check::problem& p = r.problems[i];
            EXPECT_EQ(p.kind, c.problems[i].kind) << season_check::line(p);
            EXPECT_EQ(p.race, c.problems[i].race) << season_check::line(p);
            // For "no state file" file_ends is empty and the edition's own name is used; for
            // "track missing" it is "gone.dat".
            const std::string ends = c.problems[i].file_ends.empty() ? std::string(ed().state_file)
                                                                     : c.problems[i].file_ends;
            EXPECT_TRUE(p.file.ends_with(ends)) << season_check::line(p);
            EXPECT_FALSE(p.what.empty()) << season_check::line(p);
        }
        EXPECT_EQ(compare(before, take_snapshot(tree.root)).bytes, 0u);
    }
}

// Every notice of the race-start checks comes with its kind, in the order the notices come: the
// season check pairs them. The kind after the calendar's last race is season_over, which the
// check reports as no problem.
TEST_P(season_check_test, the_race_start_checks_record_one_kind_for_each_notice) {
    struct start_case {
        std::string name;
        int race;
        std::function<void(season_check_test&)> plant;
        std::vector<season_problem> kinds;
    };
    // Plants are looked up by name so that both tests use the same ones; a name here must match
    // its row in the table exactly.
    const auto row = [](const std::string& name) {
        for (const planted_fault& c : check_faults())
            if (c.name == name) return c.plant;
        ADD_FAILURE() << name;
        // A misspelt name is recorded as a failure and then plants nothing, so the test can go on.
        // The explicit std::function is needed because both returns of the lambda must have the
        // same type.
        return std::function<void(season_check_test&)>([](season_check_test&) {});
    };
    // The state file rows are left out, since load_state has to succeed before the checks can run.
    // Race 4 is the first past the last race of the calendar.
    const std::vector<start_case> cases = {
        {"clean", 2, [](season_check_test&) {}, {}},
        {"season over", 4, [](season_check_test&) {}, {sp::season_over}},
        {"no base carset", 1, row("no base carset"), {sp::carset_missing}},
        {"no entry list in trucks", 1, row("no entry list in trucks"), {sp::entry_list_missing}},
        {"no calendar", 1, row("no calendar"), {sp::calendar_missing}},
        {"calendar no file to read", 1, row("calendar no file to read"), {sp::calendar_not_read}},
        {"fewer race lines than counted",
         1,
         row("fewer race lines than counted"),
         {sp::not_enough_races}},
        {"race line ends at its track",
         3,
         row("race line ends at its track"),
         {sp::no_data_for_race}},
        {"unknown track name", 2, row("unknown track name"), {sp::unknown_track_name}},
        {"track missing", 3, row("track missing"), {sp::track_missing}},
        {"too many trucks", 2, row("too many trucks"), {sp::too_many_trucks}},
        {"grid and real qualifying missing",
         2,
         row("grid and real qualifying missing"),
         {sp::grid_file_missing, sp::qual_file_missing}},
        {"points file missing", 1, row("points file missing"), {sp::points_file_missing}},
    };
    for (const start_case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_tree();
        c.plant(*this);
        native_host().change_directory(tree.util_dos());
        read_only_host ro(native_host());
        // The front end and the host are declared before the engine, so they are destroyed after
        // it.
        scripted_frontend fe;
        engine e(ed(), fe, ro);
        ASSERT_EQ(e.load_state(), outcome::done);
        // Set after load_state, so that the race of the case is used and not the one read from the
        // state file.
        e.current.race_number = std::uint8_t(c.race);
        e.check_race_start();
        // Whole lists are compared, so an extra, missing or swapped kind fails. The "clean" case
        // expects none, and "season over" expects its kind with one notice.
        EXPECT_EQ(e.problems_told(), c.kinds);
        EXPECT_EQ(fe.notices.size(), c.kinds.size());
    }
}

}  // namespace

VELTORA_EDITIONS(season_check_test);

}  // namespace velt::test
