// The corvel_t program with keys in and the screens read back: start-up, the menu loop, the
// sessions chained on 'y', and the ways a run ends.
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/formats.hpp"
#include "program_fixture.hpp"
#include "result_files.hpp"

namespace velt::dos::test {
namespace {

namespace fs = std::filesystem;

// Every start shows the carset notice over the menu (make_car_patches).
const step started{"message Message !!!: New trucks were added to TRUCKS directory", " "};

// The screens from the start of qualifying up to its results, with their answers; the caller adds
// the question that follows. Enter at the editor leaves the parameter line empty. The failed-write
// test picks the first three steps by index, so their order matters there too.
const std::vector<step> qualifying_to_results = {
    {"message Info !: Now the game will start !!!! / Please qualify", " "},
    {"editor 150: ", enter},
    {"message Info !: Qualification is over !!!!", " "},
    {"qualify results", " "},
};
const std::vector<step> race_to_results = {
    {"message Info !: Now the game will start !!!! / Please run the Race", " "},
    {"editor 150: ", enter},
    {"message Info !: Race is over !!!!", " "},
    {"race results", " "},
};
// A message reads back with ' / ' between its lines. This question is answered with 'y' and the
// next with 'Y', so a whole weekend shows that both are accepted.
const step qualified_question{
    "message Question !!: Qualification session was successful and results ! / Would you like "
    "to start the Race session ? / Press 'y' key if YES",
    "y"};
const step raced_question{
    "message Question !!: Race session was successful ! / Would you like to generate the "
    "Statistics and Standings ? / Press 'y' key if YES",
    "Y"};

std::vector<step> operator+(std::vector<step> a, const std::vector<step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The state file's first byte is the race number plus race_bias. The cast to an unsigned byte
// comes before the subtraction because char may be signed, and at(0) throws if the file is empty.
int race_in_state_file(const velt::test::workspace& ws) {
    return std::uint8_t(ws.read("util/corvel.ini").at(0)) - state_file::race_bias;
}

TEST_F(program_test, AWholeWeekendEndsTheRunAndTheNextStartWorksOnTheNextRace) {
    simulator_runs = {"qualify all", "race all"};
    std::vector<step> steps = std::vector<step>{started, {"menu 0", "1"}} + qualifying_to_results +
                              std::vector<step>{qualified_question} + race_to_results +
                              std::vector<step>{raced_question, {"standings", " "}};
    steps.push_back(
        {"message Info !!: Standings were sucessfully generated and written to file: / "
         "01stand.stn / Now you will exit the util and you may watch your results / "
         "Press any key to continue",
         " "});
    EXPECT_EQ(run(steps), 0);
    EXPECT_EQ(out.str(), farewell_text);
    EXPECT_EQ(race_in_state_file(ws), 2);
    for (auto report : {"01qual_r.stn", "01race.stn", "01stand.stn", "veltora.pts"})
        EXPECT_TRUE(ws.exists(std::string("util/") + report)) << report;
    EXPECT_NE(ws.read("util/01stand.stn").find("Pat Player"), std::string::npos);
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
    // Two hand-overs to the simulator, each after a 2-second wait, and the end.
    EXPECT_EQ(screen.paused_ms, 4000);
    // One opening at the start and one after each of the two simulator runs; one closing before
    // each run and one at the end. The counters belong to the fixture's display, so they are read
    // before the second start adds to them.
    EXPECT_EQ(screen.opens, 3);
    EXPECT_EQ(screen.closes, 3);
    EXPECT_FALSE(screen.is_open);

    EXPECT_EQ(run({started, {"menu 0", escape}}), 0);
    EXPECT_EQ(program->eng.current.no, "02");
    EXPECT_EQ(program->eng.current.event_name, "Lakeside 150");
}

// The qualifying report cannot be written (a folder stands where the file goes): the engine tells
// the user, and the menu comes back without the results screen or the race question.
TEST_F(program_test, AFailedWriteReturnsToTheMenuWithoutAFurtherMessage) {
    simulator_runs = {"qualify all"};
    // A folder of that name makes opening the file for writing fail even for a user whom
    // permission bits would not stop.
    std::filesystem::create_directories(ws.util / "01qual_r.stn");
    std::vector<step> steps = {started, {"menu 0", "1"}};
    steps.push_back(qualifying_to_results[0]);
    steps.push_back(qualifying_to_results[1]);
    // Only three of the four qualifying steps are used: the fourth is the results screen, which
    // must not come after a failed write.
    steps.push_back(qualifying_to_results[2]);
    steps.push_back({"message Error !!!: Veltora could not write the file", " "});
    steps.push_back({"menu 0", escape});
    EXPECT_EQ(run(steps), 0);
    EXPECT_EQ(out.str(), farewell_text);
}

// The season cannot be advanced after the standings (the state file cannot be written): the
// failure is told and the run ends as after a successful advance, so the standings of the race
// are never offered again; the next start completes the advance and counts the race once.
TEST_F(program_test, AFailedAdvanceEndsTheRunAndTheNextStartCompletesIt) {
    simulator_runs = {"qualify all", "race all"};
    const fs::path state = ws.util / "corvel.ini";
    std::string state_bytes;
    auto simulator = hs.on_spawn;
    hs.on_spawn = [&](const std::string& exe, const std::vector<std::string>& args) {
        // This is worked out before the call, since the fixture's hook takes its entry off the
        // queue. One entry left means the race is about to run; at the qualifying run there are
        // still two.
        bool racing = simulator_runs.size() == 1;
        int r = simulator(exe, args);
        if (racing) {  // a folder where the state file was: every open for writing fails
            state_bytes = ws.read("util/corvel.ini");
            fs::remove(state);
            fs::create_directory(state);
        }
        return r;
    };
    std::vector<step> steps = std::vector<step>{started, {"menu 0", "1"}} + qualifying_to_results +
                              std::vector<step>{qualified_question} + race_to_results +
                              std::vector<step>{raced_question, {"standings", " "}};
    steps.push_back({"message Info !!: Standings were sucessfully generated", " "});
    steps.push_back({"message Error !!!: Veltora could not write the file", " "});
    EXPECT_EQ(run(steps), 0);
    EXPECT_EQ(out.str(), farewell_text);
    // By now the race's points are in the season file although the saved state still says race 1.
    // The next start must move on to race 2 without adding them again, so the file has to stay the
    // same byte for byte.
    const std::string season = ws.read("util/veltora.pts");

    fs::remove(state);
    ws.write("util/corvel.ini", state_bytes);
    hs.on_spawn = simulator;
    out.str("");
    EXPECT_EQ(run({started, {"menu 0", escape}}), 0);
    EXPECT_EQ(program->eng.current.no, "02");
    EXPECT_EQ(race_in_state_file(ws), 2);
    EXPECT_EQ(ws.read("util/veltora.pts"), season);
}

// The race was run but the season file cannot be read (a folder stands where it goes): the
// engine's notice is the only one, the race is not offered again and the season stays.
TEST_F(program_test, AnUnreadableSeasonFileIsToldOnceAndTheMenuStays) {
    // The race report is supplied directly, without a simulator run, so that option 3 finds race
    // results and gets as far as reading the season file.
    velt::test::race_report(ws, 1, {{1, 1, 3, "Ann Archer", 200, 120}});
    std::filesystem::create_directories(ws.util / "veltora.pts");
    // The second pass works on the same files, so a first failure that had changed the state or
    // written standings would show here.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::vector<step> steps = {started, {"menu 0", "3"}};
        steps.push_back(
            {"message Error !!!: Following file (season points) could not be read:", " "});
        steps.push_back({"menu 2", escape});
        EXPECT_EQ(run(steps), 0) << attempt;
        EXPECT_EQ(race_in_state_file(ws), 1);
        EXPECT_FALSE(ws.exists("util/01stand.stn"));
    }
}

TEST_F(program_test, EnterOnEachOptionDoesWhatItsKeyDoes) {
    struct option_case {
        std::string reach;  // keys that move the highlight there
        int option;
        std::string key;
        std::vector<step> then;
    };
    // No simulator run is queued, so in the first case the start fails and the saved qualifying
    // results are not found. The highlight afterwards names the session still to be done: a
    // refused race goes back to option 0, refused standings to option 1.
    const std::vector<option_case> cases = {
        {"",
         0,
         "1",
         {{"message Info !: Now the game will start !!!! / Please qualify", " "},
          {"editor 150: ", enter},
          {"message Error !!!: Saved qualify results (truksave.bin file) was not found", " "},
          {"message Question !!: Qualification session was unsuccessful !", "n"},
          {"menu 0", escape}}},
        {down_arrow,
         1,
         "2",
         {{"message Warning !!: Qualification session was not completed !", " "},
          {"menu 0", escape}}},
        {down_arrow + down_arrow,
         2,
         "3",
         {{"message Error !!!: Following file (Race results) was not found:", " "},
          {"message Info !!: Standings can't be generate before running the Race !", " "},
          {"menu 1", escape}}},
        {up_arrow, 3, escape, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<std::string>> screens;
        for (const std::string& key : {c.key, enter}) {
            std::vector<step> steps = {started};
            // Only the first menu has to show option 0; on the way, the shorter prefix "menu"
            // matches whichever option is lit. An arrow is two bytes, hence the step of 2.
            std::string at = "menu 0";
            for (std::size_t i = 0; i < c.reach.size(); i += 2) {
                steps.push_back({at, c.reach.substr(i, 2)});
                at = "menu";
            }
            steps.push_back({"menu " + std::to_string(c.option), key});
            EXPECT_EQ(run(steps + c.then), 0) << "option " << c.option;
            EXPECT_EQ(race_in_state_file(ws), 1);
            screens.push_back(seen);
        }
        // seen holds the full description of each screen, so this compares more than the prefixes
        // checked by the steps.
        EXPECT_EQ(screens[0], screens[1]) << "option " << c.option;
    }
    // Of the four options only option 0 gets as far as starting the simulator, once for '1' and
    // once for Enter.
    EXPECT_TRUE(hs.spawns.size() == 2);  // the two qualifying attempts
}

TEST_F(program_test, ArrowsMoveTheHighlightAndWrapAround) {
    EXPECT_EQ(run({started,
                   {"menu 0", up_arrow},
                   {"menu 3", down_arrow},
                   {"menu 0", left_arrow},  // other extended keys change nothing
                   {"menu 0", "x"},         // nor do other keys
                   {"menu 0", down_arrow},
                   {"menu 1", down_arrow},
                   {"menu 2", down_arrow},
                   {"menu 3", up_arrow},
                   {"menu 2", escape}}),
              0);
    // Escape was pressed with option 2 lit, yet the run ends with option 3 current: Escape moves
    // to the option that ends the program, as its own key would.
    EXPECT_EQ(program->kit.current_option, 3);
}

TEST_F(program_test, RaceWithoutAQualifyingReportLeavesOptionZeroHighlighted) {
    EXPECT_EQ(run({started,
                   {"menu 0", "2"},
                   {"message Warning !!: Qualification session was not completed ! / You should "
                    "qualify before the race !!! / Press any key to return to qualify session",
                    " "},
                   {"menu 0", escape}}),
              0);
    EXPECT_TRUE(hs.spawns.empty());
}

TEST_F(program_test, MissingTrucksGiveTheReportAndTheMenuStaysUsable) {
    auto trucks = velt::test::workspace::field(fields);
    ws.remove("sim/trucks/" + trucks[2].file);
    EXPECT_EQ(run({started,
                   {"menu 0", "1"},
                   {"message Error !!: There were missing trucks in your TRUCKS dir ! / The list "
                    "of those trucks was stored in 'missing.txt' file ! / Please exit the util and "
                    "check TRUCKS directory",
                    " "},
                   {"menu 0", down_arrow},
                   {"menu 1", "2"},
                   {"message Warning !!", " "},
                   {"menu 0", escape}}),
              0);
    std::string missing = ws.read("util/missing.txt");
    std::string upper = trucks[2].file;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    // rfind with position 0 tests for a prefix, so the removed truck has to be the first name
    // listed, in upper case.
    EXPECT_EQ(missing.rfind("Following trucks are needed to run the util: \r\n" + upper, 0), 0u);
    EXPECT_TRUE(hs.spawns.empty());
    EXPECT_EQ(out.str(), farewell_text);
}

// The script has neither the carset notice nor a menu, since the missing file ends the start
// before both. Unlike a missing simulator or a damaged state file, this counts as a normal end:
// status 0 and the farewell.
TEST_F(program_test, AMissingPerRaceFileEndsWithTheFarewellAndNoMenu) {
    ws.remove("util/races/01/01qual.txt");
    EXPECT_EQ(run({{"message Error !!!", " "}}), 0);
    EXPECT_EQ(out.str(), farewell_text);
    for (const auto& s : seen) EXPECT_EQ(s.find("menu"), std::string::npos) << s;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(screen.is_open);
}

// The two runs share the workspace but not the program object, so it is what the first left on
// disk that lets option 2 start the race. Answering 'n' to the standings leaves race 1 current.
TEST_F(program_test, QualifyingOfAnEarlierRunLetsTheRaceStartDirectly) {
    simulator_runs = {"qualify all", "race all"};
    std::vector<step> first = std::vector<step>{started, {"menu 0", "1"}} + qualifying_to_results;
    first.push_back({"message Question !!: Qualification session was successful", "n"});
    first.push_back({"menu 0", escape});
    EXPECT_EQ(run(first), 0);
    std::vector<step> second = std::vector<step>{started, {"menu 0", "2"}} + race_to_results;
    second.push_back({"message Question !!: Race session was successful", "n"});
    second.push_back({"menu 1", escape});
    EXPECT_EQ(run(second), 0);
    EXPECT_EQ(race_in_state_file(ws), 1);
    EXPECT_TRUE(ws.exists("util/01race.stn"));
}

// The queued "race none" run ends without race results, which leads to the question about trying
// again. 'y' repeats the whole step, with its notice and parameter prompt, and the third queued
// run then succeeds.
TEST_F(program_test, AnUnsuccessfulRaceIsRunAgainOnYes) {
    simulator_runs = {"qualify all", "race none", "race all"};
    std::vector<step> steps = std::vector<step>{started, {"menu 0", "1"}} + qualifying_to_results +
                              std::vector<step>{qualified_question};
    steps = steps + std::vector<step>{
                        {"message Info !: Now the game will start !!!! / Please run the Race", " "},
                        {"editor 150: ", "-r fast" + enter},
                        {"message Error !!!: Following file (race results) was not found:", " "},
                        {"message Question !!: Race session was unsuccessful !", "y"}};
    steps = steps + race_to_results;
    steps.push_back({"message Question !!: Race session was successful", escape});
    steps.push_back({"menu 1", escape});
    EXPECT_EQ(run(steps), 0);
    // This is an ASSERT because the next check would index past the end of a shorter list. The
    // typed "-r fast" must reach the simulator as two arguments, which the '|' between them shows.
    ASSERT_EQ(hs.spawns.size(), 3u);
    EXPECT_TRUE(hs.spawns[1].ends_with("|nascar.exe|-r|fast")) << hs.spawns[1];
}

TEST_F(program_test, TheFirstStartTakesTheSimulatorPathAsTyped) {
    ws.remove("util/corvel.ini");
    std::string native = (ws.sim / ws.exe_name).string();
    // The path prompt takes 79 characters, so in a workspace with a longer path the input would be
    // cut short and the test would fail for a misleading reason.
    ASSERT_LT(native.size(), 80u);
    EXPECT_EQ(run({{"editor 50: ", native + enter}, started, {"menu 0", escape}}), 0);
    std::string state = ws.read("util/corvel.ini");
    std::string stored = engine::lower(dos_path_from_native(native));
    // The file is three bytes and then the path: race 1 plus the bias, a 1, and the path's length
    // in a single byte. The path is stored in DOS form and lower case, not as typed.
    std::string expected = {char(1 + state_file::race_bias), 1, char(stored.size())};
    EXPECT_EQ(state, expected + stored);
}

// A space after the message brings the path prompt back, while Escape gives up. The second path is
// typed in native form but reported with drive z: and backslashes, so the message shows the
// converted name. No state file may be left, or the next start would not ask again.
TEST_F(program_test, AMissingSimulatorAtFirstStartAndEscapeEndsWithStatusOne) {
    ws.remove("util/corvel.ini");
    EXPECT_EQ(run({{"editor 50: ", "c:\\nowhere\\nascar.exe" + enter},
                   {"message Error !!!: The following file was not found in your system / "
                    "c:\\nowhere\\nascar.exe",
                    " "},
                   {"editor 50: ", "/nowhere/else.exe" + enter},
                   {"message Error !!!: The following file was not found in your system / "
                    "z:\\nowhere\\else.exe",
                    escape}}),
              1);
    EXPECT_FALSE(ws.exists("util/corvel.ini"));
    EXPECT_EQ(out.str(), "");  // no farewell on the exit-1 paths
    EXPECT_FALSE(screen.is_open);
}

TEST_F(program_test, ADamagedStateFileEndsWithStatusOne) {
    // Compared with a full state file, the length byte and the path are missing.
    const std::string two_bytes = {char(1 + state_file::race_bias), 1};
    ws.write("util/corvel.ini", two_bytes);
    EXPECT_EQ(run({{"message Error !!!: 'corvel.ini' file is probably damaged !!!", " "}}), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(screen.is_open);
}

TEST_F(program_test, GraphicsThatCannotStartEndTheProgramAtOnce) {
    screen.open_fails = true;
    EXPECT_EQ(run({}), 1);
    EXPECT_EQ(out.str(), "Graphics error: Graphics hardware not detected\n");
    EXPECT_TRUE(seen.empty());
}

// Graphics lost after a simulator run: the session still puts the user's options back before
// the program ends with the graphics error.
TEST_F(program_test, GraphicsLostAfterTheSimulatorStillRestoreTheOptions) {
    simulator_runs = {"qualify all"};
    auto spawn = hs.on_spawn;
    hs.on_spawn = [&](const std::string& exe, const std::vector<std::string>& args) {
        // The refusal is set only when the simulator is being started. The first opening has
        // therefore worked, and it is the reopening after the run that fails.
        screen.open_fails = true;
        return spawn(exe, args);
    };
    EXPECT_EQ(run({started,
                   {"menu 0", "1"},
                   {"message Info !: Now the game will start", " "},
                   {"editor 150: ", enter}}),
              1);
    EXPECT_EQ(out.str(), "Graphics error: Graphics hardware not detected\n");
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
    EXPECT_EQ(race_in_state_file(ws), 1);
}

}  // namespace
}  // namespace velt::dos::test
