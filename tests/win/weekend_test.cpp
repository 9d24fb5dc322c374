// Whole race weekends through the window with the real engine: the program start, the three
// sessions with an in-process simulator, the reports and season file they leave, and the state
// file that advances once.
#include <gtest/gtest.h>

#include "engine_season.hpp"
#include "hook_host.hpp"
#include "weekend_workspace.hpp"
#include "window_fixture.hpp"

using namespace velt;
using namespace velt::test;

namespace {

// Only the simulator is replaced here. The engine does its real file work in the workspace, and
// its attempts to start the simulator end up in the disk hook.
class weekend_test : public ::testing::TestWithParam<edition> {
  protected:
    const edition& ed() const { return GetParam(); }
    workspace ws{GetParam()};
    hook_host disk;
    vcl::headless_backend ui;
    // Declared after ws, disk and ui, so it is destroyed before them. The program is built on ui
    // and disk and must not outlive them.
    std::unique_ptr<win::program> prog;
    int spawns = 0;
    // What the next simulator run leaves behind. Tests change it between clicks, and the hook
    // reads it at the moment of each spawn.
    enum class saves { qualifying, race, nothing } simulator = saves::nothing;

    void SetUp() override {
        weekend_workspace(ws);
        ws.enter();
        // The exit code is 0 even when nothing is saved, so the engine can recognise an unfinished
        // session only by the missing results.
        disk.on_spawn = [this](const std::string&, const std::vector<std::string>&) {
            ++spawns;
            if (simulator == saves::qualifying) simulator_saves_qualifying(ws, "149.900");
            if (simulator == saves::race) simulator_saves_race(ws);
            return 0;
        };
    }
    // Calling it again replaces the program but keeps the workspace, which is how a restart is
    // tested. After a failed start run() is not called, so the test can check its result itself.
    bool start() {
        prog = std::make_unique<win::program>(ui, ed(), win::engine_maker(ed(), disk));
        if (!prog->start()) return false;
        prog->run();
        return true;
    }
    win::TMainForm& form() { return *prog->MainForm; }
    std::string state() { return ws.read("util/" + std::string(ed().state_file)); }
    // Pass the number of boxes before a click to get the captions of those the click added.
    std::vector<std::string> titles_from(std::size_t i) {
        std::vector<std::string> t;
        for (; i < ui.boxes.size(); ++i) t.push_back(ui.boxes[i].caption);
        return t;
    }
};

TEST_P(weekend_test, a_whole_weekend_leaves_the_reports_and_advances_the_season_once) {
    ASSERT_TRUE(start());
    EXPECT_EQ(form().Title1->Caption(), "Welcome to Race no 01");
    EXPECT_EQ(form().Title2->Caption(), "Event name: Test 200");
    EXPECT_EQ(form().Title3->Caption(), "Track name: tst");
    std::string state_before = state();

    simulator = saves::qualifying;
    std::size_t b = ui.boxes.size();
    ui.click(*form().ButtonOption1);
    // The last two boxes are the view's notice and the window's success message. The two before
    // them come up while the engine is still at work.
    EXPECT_EQ(titles_from(b),
              (std::vector<std::string>{"Information !", "Info !", "Information !", "Info !"}));
    EXPECT_TRUE(form().qualify_done);
    EXPECT_TRUE(ws.exists("util/01qual_r.stn"));
    EXPECT_FALSE(form().ListBox2->Items().empty());
    EXPECT_EQ(form().GroupBox1->Caption(), "Qualifying results");
    ui.click(*form().Button2);

    simulator = saves::race;
    b = ui.boxes.size();
    ui.click(*form().ButtonOption2);
    EXPECT_EQ(titles_from(b),
              (std::vector<std::string>{"Info !", "Info !", "Information !", "Info !"}));
    EXPECT_TRUE(form().race_done);
    // 24 characters cover ten spaces, the 13 of "Race results:" and the line break, so just the
    // heading line is compared.
    EXPECT_EQ(ws.read("util/01race.stn").substr(0, 24), "          Race results:\n");
    // The race view stops at the first empty line of the report.
    for (const auto& item : form().ListBox2->Items()) EXPECT_FALSE(item.empty());

    b = ui.boxes.size();
    ui.click(*form().ButtonOption3);
    EXPECT_TRUE(form().standings_done);
    ASSERT_GE(ui.boxes.size(), b + 2);
    EXPECT_EQ(ui.boxes.back().text,
              "Standings were sucessfully generated and written to file:\n  '01stand.stn'\nYou "
              "can check this file for your results !\n");
    EXPECT_TRUE(ws.exists("util/01stand.stn"));
    EXPECT_TRUE(ws.exists("util/veltora.pts"));
    std::string advanced = state_before;
    // The advance may change only the first byte, by one. The cast makes 255 wrap to 0, and
    // comparing the whole file shows that every other byte stayed the same.
    advanced[0] = char(std::uint8_t(advanced[0] + 1));
    EXPECT_EQ(state(), advanced);

    ui.click(*form().ButtonOption3);
    EXPECT_EQ(ui.boxes.back().caption, "Warning !");
    EXPECT_EQ(state(), advanced);  // not advanced twice
    // One run for qualifying and one for the race. Neither click on the standings starts the
    // simulator.
    EXPECT_EQ(spawns, 2);

    ui.click(*form().ButtonOption4);
    EXPECT_EQ(prog->Application.ExitCode(), 0);
}

TEST_P(weekend_test, after_a_restart_the_race_runs_on_the_earlier_qualification) {
    simulator = saves::qualifying;
    ASSERT_TRUE(start());
    ui.click(*form().ButtonOption1);
    ASSERT_TRUE(form().qualify_done);
    ui.click(*form().ButtonOption4);

    // A new run of the program: the flags start empty and the race finds the report.
    ASSERT_TRUE(start());
    EXPECT_FALSE(form().qualify_done);
    simulator = saves::race;
    ui.click(*form().ButtonOption2);
    EXPECT_TRUE(form().race_done);
}

TEST_P(weekend_test, retry_after_an_unsaved_race_starts_the_simulator_again) {
    simulator = saves::qualifying;
    ASSERT_TRUE(start());
    ui.click(*form().ButtonOption1);
    simulator = saves::nothing;
    int before = spawns;
    ui.box_answers.clear();
    // The answer depends on the spawn count, not on a fixed list. The qualifying was spawn 1, so
    // the first retry box comes at 2, where 1 < 2 gives Retry, and the second at 3, where 2 < 2
    // fails and gives Cancel. That makes two race runs.
    ui.on_box = [this](const vcl::shown_box& b) {
        if (b.caption == "Warning !" && b.buttons() == vcl::mb_retry_cancel)
            return spawns - 1 < 2 ? vcl::id_retry : vcl::id_cancel;  // retry once, then cancel
        return vcl::id_ok;
    };
    ui.click(*form().ButtonOption2);
    EXPECT_EQ(spawns - before, 2);
    EXPECT_FALSE(form().race_done);
    EXPECT_FALSE(ws.exists("util/01race.stn"));
}

TEST_P(weekend_test, standings_without_race_results_keep_the_race_number) {
    ASSERT_TRUE(start());
    // The state is compared as raw bytes, so any write that changed it would show, not only a new
    // race number.
    std::string before = state();
    ui.click(*form().ButtonOption3);
    EXPECT_EQ(ui.boxes.back().caption, "Error !");
    EXPECT_FALSE(form().standings_done);
    EXPECT_EQ(state(), before);
}

TEST_P(weekend_test, a_start_in_a_workspace_without_calendar_ends_with_1_unseen) {
    // SetUp has already filled the workspace, so the calendar is the only thing that is missing.
    ws.remove("util/veltora.cal");
    EXPECT_FALSE(start());
    EXPECT_EQ(prog->run(), 1);
    EXPECT_FALSE(ui.loop_ran);
    // The window never appears, but the user must still be told why by at least one box.
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "show TMainForm"), 0);
}

TEST_P(weekend_test, race_7_is_welcomed_with_its_two_digits) {
    auto trucks = workspace::field(3);
    // Sets the workspace up again for race 7 with three trucks, along with that race's grid and
    // qualifying files, before the program reads it.
    ws.standard(7, trucks);
    ws.race_file(7, "grid.txt", "grid\n");
    ws.race_file(7, "qual.txt", "qual\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(form().Title1->Caption(), "Welcome to Race no 07");
}

}  // namespace

VELTORA_WINDOWS_EDITIONS(weekend_test);
