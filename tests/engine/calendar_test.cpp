/*
 * Runs the engine's race-start check on real files in a test workspace and compares its outcome,
 * its notices, the race values and the paths it sets. A case lays down a calendar, a state file
 * and race files, loads the state, and then runs the check, which depends on the race number the
 * state holds. The workspace and the scripted front-end live through a whole test, so a later
 * start in the same test takes a new engine, and the notices are cleared wherever they are counted
 * again. The parameterised tests run for the editions and branch on the kind of front-end, because
 * Windows and DOS word their notices differently. A last test, outside the fixture, counts how
 * often the calendar is opened and read.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "counting_host.hpp"
#include "engine_test.hpp"
#include "result_files.hpp"
#include "trust/journal.hpp"

#include "edition_param.hpp"
#include "engine.hpp"
#include "scripted_frontend.hpp"
#include "workspace.hpp"

using namespace velt;

namespace {

// Builds on engine_test, from which the workspace `ws`, the front-end `fe`, the engine `eng` and
// the edition `ed()` come. Its helpers turn an outcome or a notice into one plain value, so that a
// test can compare it in a single line.
class calendar_test : public test::engine_test {
  protected:
    // Race 1 with three trucks is the ground state. A test that needs another race calls
    // ws.standard again before its engine loads the state.
    void SetUp() override {
        ws.standard(1, test::workspace::field(3));
        ws.enter();
    }
    // Gives 0 for a good start, 1 for a refusal and 2 for missing race files. A state that does
    // not load gives -1, a value no test expects, so it can't pass for an answer of the check. It
    // works on the fixture's own engine; further starts in a test build theirs by hand.
    int start() {
        if (eng.load_state() != outcome::done) return -1;
        return test::code_of(eng.check_race_start());
    }
    // The one notice shown; its Windows text or its DOS lines joined by "|".
    std::string only_notice() {
        // With no notice or several, the count comes back as text, such as "notices: 2", so the
        // failing comparison prints what went wrong and notices[0] is not touched on an empty
        // list.
        if (fe.notices.size() != 1) return "notices: " + std::to_string(fe.notices.size());
        return shown(fe.notices[0]);
    }
    // A DOS notice is read from its lines and a Windows one from its text, whose own line breaks
    // stay as "\n". A title "Error !!!" with the lines "a" and "b" becomes "Error !!!|a|b". Icon
    // and colour are left out, so tests that care about them look at the notice itself.
    std::string shown(const notice& n) {
        if (!ed().dos_frontend) return n.title + "|" + n.text;
        std::string s = n.title;
        for (const auto& l : n.lines) s += "|" + l;
        return s;
    }
    void calendar_lines(const std::vector<std::string>& lines) {
        std::string text;
        for (const auto& l : lines) text += l + "\n";
        ws.write_text("util/veltora.cal", text);
    }
};

}  // namespace

// Uses race 2, where the set-up has race 1, so values left from the ground state would show up as
// a wrong number, event or track.
TEST_P(calendar_test, a_good_start_sets_every_race_value) {
    test::race_entry r;
    r.event = "Mesa Valley 250";
    r.track = "mesa";
    r.cars = 3;
    r.ai_factor = 90;
    r.ai_strength = 97;
    r.qual_stat = 3;
    r.temperature = 85;
    r.wind_speed = 0;
    r.wind = "SE";
    ws.standard(2, test::workspace::field(3), r);
    ASSERT_EQ(start(), 0);
    EXPECT_TRUE(fe.notices.empty());
    EXPECT_EQ(eng.current.no, "02");
    EXPECT_EQ(eng.current.event_name, "Mesa Valley 250");
    EXPECT_EQ(eng.current.track_file, "mesa");
    // The simulator paths are expected in lower case whatever case the workspace reports, but the
    // saved game's file name is appended just as the edition spells it.
    std::string sim = engine::lower(ws.sim_dos);
    EXPECT_EQ(eng.paths.track_data, sim + "\\tracks\\mesa\\mesa.dat");
    EXPECT_EQ(eng.paths.bin_path, sim + "\\tracks\\mesa\\" + std::string(ed().saved_game));
    EXPECT_EQ(eng.paths.drivers_path, sim + "\\trucks\\veltora.lst");
    EXPECT_EQ(eng.current.number_of_cars, 3u);
    EXPECT_EQ(eng.current.AI_factor, 90);
    EXPECT_EQ(eng.current.AI_strength, 97u);
    EXPECT_EQ(eng.current.qual_stat, 3);
    // The calendar's 85 is kept in tenths: 85 * 10 = 850.
    EXPECT_EQ(eng.current.temperature, 850u);
    EXPECT_EQ(eng.current.wind_speed, 0u);
    // SE is the seventh step of 32 counted from east through north: 7 * 32 = 224.
    EXPECT_EQ(eng.current.wind_dir, 224);
    std::string util = engine::lower(ws.util_dos);
    // Found by the folder's real name (Wine reports drive Z: in upper case), named in lower case.
    EXPECT_EQ(eng.paths.grid_path, eng.ws.start_path + "\\races\\02\\02grid.txt");
    // shown() is the form meant for the user: the stored path keeps the folder's real spelling,
    // while this one is all lower case.
    EXPECT_EQ(eng.shown(eng.paths.grid_path), util + "\\races\\02\\02grid.txt");
    EXPECT_EQ(eng.shown(eng.paths.qual_path), util + "\\races\\02\\02qual.txt");
    // A good start must also leave the util folder as the process's current directory.
    EXPECT_EQ(engine::lower(native_host().current_directory()), util);
}

// A direction is a number on a circle of 256 that starts at east and runs through north, west and
// south, 32 for each of the eight points.
TEST_P(calendar_test, wind_directions) {
    // The last two rows hold texts outside the eight points. They do not stop the start: "X" gives
    // 0 as east does, and "NNE" gives 64 as north does.
    const std::pair<std::string, int> cases[] = {{"E", 0},   {"NE", 32},  {"N", 64},  {"NW", 96},
                                                 {"W", 128}, {"SW", 160}, {"S", 192}, {"SE", 224},
                                                 {"X", 0},   {"NNE", 64}};
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        test::race_entry r;
        r.wind = text;
        ws.standard(1, test::workspace::field(3), r);
        // A new engine for each row loads the rewritten files from scratch, so no wind value can
        // be left from the row before.
        engine e(ed(), fe, native_host());
        ASSERT_EQ(e.load_state(), outcome::done);
        ASSERT_EQ(e.check_race_start(), outcome::done);
        EXPECT_EQ(e.current.wind_dir, value);
    }
}

TEST_P(calendar_test, event_names_end_at_a_pair_of_blanks_or_after_20_characters) {
    test::race_entry r;
    r.event = "Twenty Chars Event 1";  // exactly 20, runs into the track column's blank
    ws.standard(1, test::workspace::field(3), r);
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(eng.current.event_name, "Twenty Chars Event 1");

    // At 15 characters this text is under the limit of 20, so it must be the pair of blanks after
    // "Word" that ends the name. The single blanks in the event above stay part of it.
    r.event = "Word  more text";
    ws.standard(1, test::workspace::field(3), r);
    engine e(ed(), fe, native_host());
    ASSERT_EQ(e.load_state(), outcome::done);
    ASSERT_EQ(e.check_race_start(), outcome::done);
    EXPECT_EQ(e.current.event_name, "Word");
}

// The entry list lies beside the base carset, in the simulator's trucks folder, whatever the
// simulator folder is called: only the carset's own file name is cut, never a "ct1999" in a
// folder name.
TEST_P(calendar_test, a_simulator_folder_named_like_the_carset_keeps_its_entry_list) {
    namespace fs = std::filesystem;
    // Read before any start, as the reference for the copy that make_car_patches has to put into
    // the trucks folder.
    const std::string race_list = ws.read("util/races/01/veltora.lst");
    // The carset's name stands at the start of the folder name, is all of it, or ends it. Cutting
    // the path at the first "ct1999" would turn "...\n2ct1999\trucks\ct1999.lst" into
    // "...\n2veltora.lst", which is why the end of the loop looks for stray lists in the workspace
    // root.
    for (const char* folder : {"ct1999sim", "ct1999", "n2ct1999"}) {
        SCOPED_TRACE(folder);
        fs::rename(ws.sim, ws.root / folder);
        // Keeps everything up to the last backslash and puts the new folder name after it. The
        // state file must then be written again, because it holds the full path of the simulator's
        // program.
        const std::string sim_dos = ws.sim_dos.substr(0, ws.sim_dos.rfind('\\') + 1) + folder;
        ws.state_file(1, engine::lower(sim_dos + "\\" + ws.exe_name));
        // A list with other contents lies there first, so finding the race's list afterwards
        // proves that it was replaced and not just left in place.
        ws.write(std::string(folder) + "/trucks/veltora.lst", "a stale list");
        fe.notices.clear();
        engine e(ed(), fe, native_host());
        ASSERT_EQ(e.load_state(), outcome::done);
        EXPECT_EQ(e.check_race_start(), outcome::done);
        EXPECT_TRUE(fe.notices.empty()) << only_notice();
        EXPECT_EQ(e.paths.drivers_path, engine::lower(sim_dos + "\\trucks\\veltora.lst"));
        // Runs after the check, which has set drivers_path, the place where the race's entry list
        // must arrive.
        EXPECT_EQ(e.make_car_patches(), outcome::done);
        EXPECT_EQ(ws.read(std::string(folder) + "/trucks/veltora.lst"), race_list);
        EXPECT_FALSE(ws.exists("veltora.lst"));
        EXPECT_FALSE(ws.exists("n2veltora.lst"));
        // Gives the folder its usual name back, since the next pass renames it from ws.sim again.
        fs::rename(ws.root / folder, ws.sim);
    }
}

// The trucks folder is what stands before the entry list's own file name, even in a simulator
// folder that carries that name too.
TEST_P(calendar_test, a_simulator_folder_named_like_the_entry_list_finds_its_trucks) {
    namespace fs = std::filesystem;
    // The entry list's path now holds its own name twice, "...\veltora.lst\trucks\veltora.lst".
    // Cutting at the first one would give the simulator's parent folder instead of TRUCKS.
    const std::string folder = "veltora.lst";
    fs::rename(ws.sim, ws.root / folder);
    const std::string sim_dos = ws.sim_dos.substr(0, ws.sim_dos.rfind('\\') + 1) + folder;
    ws.state_file(1, engine::lower(sim_dos + "\\" + ws.exe_name));
    engine e(ed(), fe, native_host());
    ASSERT_EQ(e.load_state(), outcome::done);
    ASSERT_EQ(e.check_race_start(), outcome::done);
    ASSERT_EQ(e.make_car_patches(), outcome::done);
    // The folder comes with its closing backslash, so a car's file name can be appended directly.
    EXPECT_EQ(e.trucks_dir(), engine::lower(sim_dos + "\\trucks\\"));
    // Looks for the cars in the trucks folder found above; an empty missing_cars means that the
    // cars of the entry list were there.
    e.check_cars();
    EXPECT_EQ(e.lineup.missing_cars, "");
    fs::rename(ws.root / folder, ws.sim);
}

// The checks in their order: each missing piece stops the start with its own notice, and the
// state file is closed but kept.
TEST_P(calendar_test, each_missing_piece_ends_the_start_with_its_notice) {
    // All three pieces are taken away at once and the first two are put back one at a time. Each
    // start therefore has several reasons to refuse, and the notice shown proves the order:
    // carset, then entry list, then calendar.
    const bool win = !ed().dos_frontend;
    ws.remove("sim/trucks/ct1999.lst");
    ws.remove("sim/trucks/veltora.lst");
    ws.remove("util/veltora.cal");
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(only_notice(),
              win ? "Error !|You must use Brenk's 1999 CTS original carset\nas the base for "
                    "building updated carsets for this util !\nExit, copy the carset to Nascar99 "
                    "TRUCKS directory\nand start the util again !"
                  : "Error !!!|You must use Brenk's 1999 CTS carset for N2/N99 !!!|I can't find "
                    "'ct1999.lst' file !|Press any key to exit, and correct this error !");
    // The refusal must not cost the player the season's state, so the file still has to be there.
    EXPECT_TRUE(ws.exists("util/" + std::string(ed().state_file)));

    // With the carset back, the entry list is the next piece missed, although the calendar is
    // missing as well.
    ws.base_carset();
    fe.notices.clear();
    engine e2(ed(), fe, native_host());
    ASSERT_EQ(e2.load_state(), outcome::done);
    EXPECT_EQ(e2.check_race_start(), outcome::refused);
    EXPECT_EQ(only_notice(),
              win ? "Error !|I can't find veltora.lst - drivers' entry list !!!\nPlease check if "
                    "you downloaded race update for this event !\nPress any key to exit, and "
                    "correct this error ! !"
                  : "Error !!!|I can't find veltora.lst - drivers' entry list !!!|Please check if "
                    "you downloaded race update for this event|Press any key to exit, and correct "
                    "this error !");

    // One truck is enough here: the start now gets past the list and stops at the calendar, before
    // any race is read.
    ws.entry_list({"tr00.trk"});
    fe.notices.clear();
    engine e3(ed(), fe, native_host());
    ASSERT_EQ(e3.load_state(), outcome::done);
    EXPECT_EQ(e3.check_race_start(), outcome::refused);
    EXPECT_EQ(only_notice(),
              win ? "Error !|'veltora.cal' file was not found in the util directory !\nThis is key "
                    "file for this util, which won't work without it !!!\nExit, then copy this "
                    "file to util directory and start again !"
                  : "Error !!!|'veltora.cal' file was not found in the util directory !|This is "
                    "key file for this util, which won't work without it !!!|Press any key to "
                    "exit, then copy this file to util directory");
}

// A count of N needs at least N + 2 lines: the count, the header and N races. For N = 3 that is 5.
TEST_P(calendar_test, the_calendar_needs_its_count_plus_two_lines) {
    std::string race = test::race_line(1, {});
    calendar_lines({"3", "header", race, race});  // 4 lines for N = 3
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(only_notice(),
              !ed().dos_frontend
                  ? "Error !|You don't have enough races in your calendar !!!\nPlease correct "
                    "this before running this program !\nExit, then verify # of races in "
                    "'veltora.cal' file !"
                  : "Error !!!|You don't have enough races in your calendar !!!|Please correct "
                    "this before running this program !|Press any key to exit, then verify # of "
                    "races on 'veltora.cal' file");

    // 5 lines are just enough. 9 lines make 7 after the two head lines: 3 races and 4 lines of
    // "garbage", which must not matter, since lines past the needed ones are allowed. The count is
    // also written with leading blanks here.
    for (int lines : {5, 9}) {
        std::vector<std::string> cal = {"  3", "header"};
        for (int i = 0; i < lines - 2; ++i) cal.push_back(i < 3 ? race : "garbage");
        calendar_lines(cal);
        fe.notices.clear();
        engine e(ed(), fe, native_host());
        ASSERT_EQ(e.load_state(), outcome::done);
        EXPECT_EQ(e.check_race_start(), outcome::done) << lines;
    }
}

// A calendar saved by a DOS editor ends with a Ctrl-Z: the mark is no race line. One line short,
// the calendar has too few races (not a race with an unknown track); whole, it starts, and what
// follows the mark is never read.
TEST_P(calendar_test, a_ctrl_z_ends_the_calendar) {
    test::race_entry r;
    r.cars = 3;
    const std::string race = test::race_line(1, r);
    ws.state_file(3);
    ws.write_text("util/veltora.cal", "3\nheader\n" + race + "\n" + race + "\n");
    // The mark is added to the bytes as they lie on disk, after the last line end, so it stands
    // alone where a fifth line would begin.
    ws.write("util/veltora.cal", ws.read("util/veltora.cal") + "\x1a");
    EXPECT_EQ(start(), 1);
    EXPECT_NE(only_notice().find("You don't have enough races in your calendar !!!"),
              std::string::npos)
        << only_notice();

    ws.write_text("util/veltora.cal", "3\nheader\n" + race + "\n" + race + "\n" + race + "\n");
    // The mark and the text after it are two separate literals because a hex escape takes every
    // hex digit that follows: in "\x1a3" the 3 would become part of the escape.
    ws.write("util/veltora.cal", ws.read("util/veltora.cal") + "\x1a" + "3 garbage\r\n");
    fe.notices.clear();
    engine e(ed(), fe, native_host());
    ASSERT_EQ(e.load_state(), outcome::done);
    EXPECT_EQ(e.check_race_start(), outcome::done) << only_notice();
}

// Every name DOS gives a folder is a track name: its punctuation too.
TEST_P(calendar_test, track_folders_may_have_any_dos_name) {
    // Each name fits the eight characters of a DOS name. "1999" has digits alone, and the others
    // mix in signs that DOS allows in file names.
    for (const char* track : {"mich@99", "o'hare", "(road)", "{x}~1", "100%", "a^b`c", "1999"}) {
        SCOPED_TRACE(track);
        test::race_entry r;
        r.track = track;
        ws.standard(1, test::workspace::field(3), r);
        fe.notices.clear();
        engine e(ed(), fe, native_host());
        ASSERT_EQ(e.load_state(), outcome::done);
        EXPECT_EQ(e.check_race_start(), outcome::done) << only_notice();
        // The name must come through as written in the calendar, with no sign dropped or replaced.
        EXPECT_EQ(e.current.track_file, track);
        EXPECT_EQ(e.paths.bin_path, engine::lower(ws.sim_dos + "\\tracks\\" + track + "\\") +
                                        std::string(ed().saved_game));
    }
}

// The calendar is complete, with 5 lines for 3 races, so the refusal can come only from the race
// number: 4 is past the count of 3.
TEST_P(calendar_test, a_race_past_the_calendar_ends_the_season) {
    std::string race = test::race_line(1, {});
    calendar_lines({"3", "header", race, race, race});
    ws.state_file(4);
    EXPECT_EQ(start(), 1);
    std::string expected;
    // Each edition has its own wording, and the file the player is told to delete is not the same
    // in all of them.
    if (ed().is(edition_id::veltwin))
        expected =
            "Warning !|Your season is over !!!\nPress any key, delete 'veltora,ini' file "
            "and start new season !\n";
    if (ed().is(edition_id::veltdos))
        expected =
            "Warning !|Your season is over !!!\nPress any key, delete 'corvel,ini' file "
            "and start new season !\n";
    if (ed().is(edition_id::corvel_t))
        expected =
            "Warning !!|Your season is over !!!|To race new season please delete "
            "'corvel.ini' file and run util again !|Press any key to exit and made those "
            "changes if you wish !";
    EXPECT_EQ(only_notice(), expected);
    EXPECT_EQ(fe.notices[0].icon, notice_icon::warning);

    ws.state_file(3);  // the last race works on line 5
    calendar_lines({"3", "header", race, race, test::race_line(3, {.event = "Last One"})});
    engine e(ed(), fe, native_host());
    ASSERT_EQ(e.load_state(), outcome::done);
    ASSERT_EQ(e.check_race_start(), outcome::done);
    EXPECT_EQ(e.current.event_name, "Last One");
}

// The count is an 8-bit value: 200 is 200 in the Windows editions and -56 in the DOS one.
TEST_P(calendar_test, a_count_above_127_is_signed_in_the_dos_edition) {
    // Makes 2 + 201 = 203 lines, one more than the 202 a count of 200 needs, so a shortage of
    // lines can't be what stops the start.
    std::vector<std::string> cal = {"200", "header"};
    for (int i = 0; i < 201; ++i) cal.push_back(test::race_line(1, {}));
    calendar_lines(cal);
    int outcome = start();
    // As a signed byte the count is 200 - 256 = -56. Race 1 is then already past the last race,
    // and the notice is the one for a finished season, known by its title.
    if (ed().dos_frontend) {
        EXPECT_EQ(outcome, 1);
        EXPECT_EQ(fe.notices.at(0).title, "Warning !!");
    } else {
        EXPECT_EQ(outcome, 0);
    }
}

TEST_P(calendar_test, the_track_column_must_hold_a_name_and_a_pair_of_blanks) {
    const bool win = !ed().dos_frontend;
    std::string base = test::race_line(1, {});
    struct track_case {
        std::string line;
        std::string expected;  // the notice's first line
    };
    // Only the beginning of a notice is compared. The two expected texts part right after "file",
    // where one goes on with "!!!" and the other with "- no data", so neither can pass for the
    // other, even in the DOS edition with its shorter text.
    std::string unknown = win ? "Wrong entry in 'veltora.cal' file !!!\nUnknown track name"
                              : "Wrong entry in 'veltora.cal' file !!!";
    std::string no_data = "Wrong entry in 'veltora.cal' file - no data for current race !!!";
    // Overwrites the ten characters from offset 25, the track column. The replacement must be ten
    // characters long as well, or the columns behind it would shift and the line would be wrong
    // for another reason.
    auto with_track = [&](const std::string& column) {
        std::string l = base;
        l.replace(25, 10, column);
        return l;
    };
    // Nine letters leave room for one blank, not for the pair that ends a name. The cut line keeps
    // 25 + 3 characters and so has no race data at all. The other four would not name a folder
    // inside TRACKS: "..", for one, leads back up to the simulator folder.
    const track_case cases[] = {
        {with_track("ninechars "), unknown},
        {base.substr(0, 28), no_data},  // "tst" and the line's end
        {with_track("..        "), unknown},
        {with_track("a\\b       "), unknown},
        {with_track("a/b       "), unknown},
        {with_track("c:x       "), unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // One race and three lines satisfy the rule of count plus two, so the check gets as far as
        // the track column.
        calendar_lines({"1", "header", c.line});
        fe.notices.clear();
        engine e(ed(), fe, native_host());
        ASSERT_EQ(e.load_state(), outcome::done);
        EXPECT_EQ(e.check_race_start(), outcome::refused);
        ASSERT_EQ(fe.notices.size(), 1u);
        std::string first = win ? fe.notices[0].text : fe.notices[0].lines[0];
        EXPECT_EQ(first.substr(0, c.expected.size()), c.expected);
    }
}

// Covers the two editions with Windows texts, veltwin and veltdos, whose notices for a bad
// calendar line are not the same.
TEST_P(calendar_test, the_veltdos_texts_differ_for_a_wrong_calendar_line) {
    if (ed().dos_frontend) GTEST_SKIP() << "message windows have their own lines";
    // The line ends right after the track name, which leads to the notice about missing race data.
    calendar_lines({"1", "header", test::race_line(1, {}).substr(0, 28)});
    ASSERT_EQ(start(), 1);
    std::string third = ed().is(edition_id::veltwin)
                            ? " number of trucks, AI trucks strength, Real trucks strength, type "
                              "of race\n temperaturem, wind speed"
                            : " number of trucks, AI trucks strength, Real trucks strength, type "
                              "of race,\n temperature, wind speed";
    EXPECT_NE(fe.notices.at(0).text.find(third), std::string::npos);

    // A track name of nine characters leads to the other notice, the one for an unknown track.
    calendar_lines({"1", "header", test::race_line(1, {.track = "ninechars"})});
    fe.notices.clear();
    engine e(ed(), fe, native_host());
    ASSERT_EQ(e.load_state(), outcome::done);
    ASSERT_EQ(e.check_race_start(), outcome::refused);
    bool has_third_line = fe.notices.at(0).text.find("\n Number of trucks") != std::string::npos;
    // Comparing the two truth values checks both sides: veltwin must have the extra line and
    // veltdos must not.
    EXPECT_EQ(has_third_line, ed().is(edition_id::veltwin));
}

// The race-start check may run again on the same engine (a front-end that checks the race once
// more): it gives the same answer, the same notices and the same race and paths as the first.
TEST_P(calendar_test, a_second_check_on_the_same_engine_gives_the_same_answer) {
    struct again_case {
        const char* what;
        const char* removed;  // a file of the workspace taken away first, or none
        velt::outcome result;
    };
    // One case for each outcome the check can give here: done, missing race files and refused. The
    // paths in the second column are relative to the workspace root.
    const again_case cases[] = {
        {"a good start", nullptr, outcome::done},
        {"a missing qualifying file", "util/races/01/01qual.txt", outcome::missing_race_files},
        {"a missing track", "sim/tracks/tst/tst.dat", outcome::refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::race_entry r;
        r.qual_stat = 0;  // a race that needs its qualifying file
        ws.standard(1, test::workspace::field(3), r);
        // Written anew on each pass, before the removal, because the workspace is shared and an
        // earlier case may have taken the file away.
        ws.race_file(1, "qual.txt", "qual\n");
        if (c.removed != nullptr) ws.remove(c.removed);
        fe.notices.clear();
        engine e(ed(), fe, native_host());
        ASSERT_EQ(e.load_state(), outcome::done);
        ASSERT_EQ(e.check_race_start(), c.result);
        // These must be copies: the second check writes to the same notices, race and paths, and
        // references would compare the new values with themselves.
        const std::vector<notice> first_notices = fe.notices;
        const race_state first_race = e.current;
        const race_paths first_paths = e.paths;
        fe.notices.clear();

        EXPECT_EQ(e.check_race_start(), c.result);
        ASSERT_EQ(fe.notices.size(), first_notices.size());
        for (std::size_t k = 0; k < first_notices.size(); ++k)
            EXPECT_EQ(shown(fe.notices[k]), shown(first_notices[k]));
        EXPECT_TRUE(e.current == first_race);
        EXPECT_TRUE(e.paths == first_paths);
        // A failed comparison of the whole struct prints just true or false. These three paths are
        // compared again one by one so that a failure shows their text.
        EXPECT_EQ(e.paths.track_data, first_paths.track_data);
        EXPECT_EQ(e.paths.bin_path, first_paths.bin_path);
        EXPECT_EQ(e.paths.stn_qual_path, first_paths.stn_qual_path);
    }
}

TEST_P(calendar_test, a_missing_track_is_named) {
    // "tst" is the track of a race entry that names none. Without its .dat file the check counts
    // the track as not found.
    ws.remove("sim/tracks/tst/tst.dat");
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(only_notice(),
              !ed().dos_frontend
                  ? "Error !|The following track name was not found in your 'tracks' "
                    "directory:\n  'tst'\nExit, check if trackname is correct in "
                    "'veltora.cal'\nor track exists in your TRACKS directory !"
                  : "Error !!!|The following track name was not found in your 'tracks' directory "
                    "!!!|tst|Press any key to exit|Then check if trackname is correct in "
                    "'veltora.cal' or track exists !");
}

// The type of race decides which update files must be there; every missing one is reported.
TEST_P(calendar_test, race_types_need_their_files) {
    // A row gives the type of race, which of the three update files exist, and what the check must
    // say: its outcome and one notice for each file missed.
    struct type_case {
        int qual_stat;
        bool grid, qual, points;
        outcome result;
        std::size_t notices;
    };
    constexpr outcome done = outcome::done, missing = outcome::missing_race_files;
    // Type 0 needs the qualifying file, type 1 the grid and the qualifying file, type 2 the points
    // file, and type 3 none. With both files gone, type 1 gives two notices, so the check does not
    // stop at the first missing file.
    const type_case cases[] = {
        {0, false, true, false, done, 0},     {0, false, false, false, missing, 1},
        {1, true, true, false, done, 0},      {1, false, false, false, missing, 2},
        {1, false, true, false, missing, 1},  {2, false, false, true, done, 0},
        {2, false, false, false, missing, 1}, {3, false, false, false, done, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.qual_stat << " grid " << c.grid << " qual "
                                        << c.qual << " points " << c.points);
        test::race_entry r;
        r.qual_stat = c.qual_stat;
        ws.standard(1, test::workspace::field(3), r);
        // All three are removed first so that the row's flags alone decide what exists, whatever
        // the set-up or the row before has left.
        ws.remove("util/races/01/01grid.txt");
        ws.remove("util/races/01/01qual.txt");
        ws.remove("util/veltora.pts");
        if (c.grid) ws.race_file(1, "grid.txt", "grid\n");
        if (c.qual) ws.race_file(1, "qual.txt", "qual\n");
        // An empty points file is enough, since the start check asks whether the file is there and
        // not what it holds.
        if (c.points) ws.write_text("util/veltora.pts", "");
        fe.notices.clear();
        engine e(ed(), fe, native_host());
        ASSERT_EQ(e.load_state(), outcome::done);
        EXPECT_EQ(e.check_race_start(), c.result);
        EXPECT_EQ(fe.notices.size(), c.notices);
    }
}

TEST_P(calendar_test, missing_race_files_are_named_with_their_paths) {
    test::race_entry r;
    r.qual_stat = 1;
    ws.standard(1, test::workspace::field(3), r);
    ASSERT_EQ(start(), 2);
    // The grid file is reported before the qualifying file, and the comparisons below rely on that
    // order.
    ASSERT_EQ(fe.notices.size(), 2u);
    // The util folder in lower case, as the notices have always named it.
    const std::string races = engine::lower(ws.util_dos) + "\\races\\01\\01";
    std::string grid = races + "grid.txt", qual = races + "qual.txt";
    if (!ed().dos_frontend) {
        EXPECT_EQ(fe.notices[0].text,
                  "The following file is missing, but is necessary to run the race:\n  '" + grid +
                      "'\nExit and make sure that this file is present\n in the RACES/#RACE "
                      "directory !");
        EXPECT_EQ(fe.notices[1].text,
                  "The following file is missing, but is necessary to run the race:\n  '" + qual +
                      "'\nExit and make sure that this file is present in the RACES/#RACE "
                      "directory !");
    } else {
        EXPECT_EQ(fe.notices[0].lines,
                  (std::vector<std::string>{"The following file is need to run the race !", grid,
                                            "Make sure that this file is present in the "
                                            "RACES/#RACE directory !",
                                            "Press any key and the util will exit now !"}));
        // In a DOS window the path has a line of its own, the second.
        EXPECT_EQ(fe.notices[1].lines[1], qual);
        EXPECT_EQ(fe.notices[1].colour, colour_red);
    }
    // Type 2 misses the points file instead, which lies in the util folder itself; its Windows
    // notice gives the bare file name without a path.
    r.qual_stat = 2;
    ws.standard(1, test::workspace::field(3), r);
    fe.notices.clear();
    engine e(ed(), fe, native_host());
    ASSERT_EQ(e.load_state(), outcome::done);
    ASSERT_EQ(e.check_race_start(), outcome::missing_race_files);
    if (!ed().dos_frontend) {
        EXPECT_EQ(only_notice(),
                  "Error !|The following file is missing, but is necessary to run the race:\n  "
                  "'veltora.pts'\nExit and make sure that this file is present in the util "
                  "directory !");
    }
}

// The test after this line belongs to the suite too: GoogleTest joins parameterised tests with
// their parameters when the program starts, whatever their order in the source.
VELTORA_EDITIONS(calendar_test);

TEST_P(calendar_test, a_race_of_more_than_40_trucks_cannot_be_started) {
    test::race_entry r;
    // One above the limit. Only the calendar says 41, and the workspace still has its three
    // trucks, so the refusal rests on the calendar's number alone.
    r.cars = 41;
    ws.calendar({r});
    EXPECT_EQ(start(), 1);
    ASSERT_EQ(fe.notices.size(), 1u);
    // The number of trucks stands in the second line of the DOS window and somewhere in the single
    // text of the Windows notice.
    std::string said = ed().dos_frontend ? fe.notices[0].lines[1] : fe.notices[0].text;
    EXPECT_NE(said.find("41 trucks"), std::string::npos) << said;
}

// The race-start check reads the calendar once: one open and, for a calendar within one chunk,
// one read (it was read again from its start for the race's line). The recovery of a slot
// record, an operation of its own, reads it once more for the track.
TEST(calendar_reads, each_operation_reads_the_calendar_once) {
    // Goes through the editions itself instead of using the fixture, because the engine here must
    // be built on a counting host.
    for (const edition& e : velt::all_editions()) {
        for (bool slot_record : {false, true}) {
            SCOPED_TRACE(std::string(e.name) + (slot_record ? ", slot record" : ""));
            test::workspace w(e);
            w.standard(2, test::workspace::field(3));
            w.enter();
            test::scripted_frontend f;
            // Stands between the engine and the real host and counts opens and reads for each
            // path.
            test::counting_host disk(native_host());
            engine eng(e, f, disk);
            ASSERT_EQ(eng.load_state(), outcome::done);
            if (slot_record) {
                // Written after the state is loaded and before recover(), which then finds a
                // record for the saved game of track "tst" and has to look up the race's track in
                // the calendar.
                w.write("util/veltora.jnl",
                        journal::encode(journal::slots_record{test::saved_game_path(w, "tst"),
                                                              e.slot_base, "ab"}));
            }
            const std::string calendar = eng.util_file("veltora.cal");
            ASSERT_EQ(eng.recover(), outcome::done);
            // Without a record, recovery has no reason to touch the calendar, so both counts stay
            // at 0.
            EXPECT_EQ(disk.of(calendar).opens, slot_record ? 1 : 0);
            EXPECT_EQ(disk.of(calendar).reads, slot_record ? 1 : 0);
            // Sets the counts back to zero, or the read made by recovery would be added to those
            // of the check.
            disk.clear();
            ASSERT_EQ(eng.check_race_start(), outcome::done);
            EXPECT_EQ(disk.of(calendar).opens, 1);
            EXPECT_EQ(disk.of(calendar).reads, 1);
            // Makes sure that the single read also served its purpose: race 2 was found in it.
            EXPECT_EQ(eng.current.no, "02");
        }
    }
}
