// The three session handlers: their engine calls in order, the Retry/Cancel loops, the flags
// that refuse a second run, and every message with its title, icon and buttons.
#include <gtest/gtest.h>

#include "window_fixture.hpp"

using namespace velt;
using namespace velt::test;

namespace {

// A test scripts only the engine calls that should go wrong: s.outcomes maps a call's name to a
// queue of results, used up one per call. A call with no entry, or whose queue has run out,
// succeeds.
class sessions_test : public window_test {
  protected:
    // The qualifying report does double duty. Besides filling the view, it is what the race
    // handler looks for before it starts, so the tests that click ButtonOption2 without qualifying
    // first depend on it.
    void SetUp() override {
        window_test::SetUp();
        // The reports the engine would write, so the views have something to show.
        report("05qual_r.stn", "qualifying order\n");
        report("05race.stn", "race results\n");
        report("05stand.stn", "standings\n");
    }
    // The program start already puts calls in the log. A mark taken just before a click lets
    // calls_since() return only what that click caused.
    std::size_t mark() const { return season->calls.size(); }
    // Compares the whole box, so a changed title, text, icon or button set each gives its own
    // failure. A caller that leaves out the buttons expects a plain OK box.
    void expect_box(const vcl::shown_box& b, const char* title, const char* text, unsigned icon,
                    unsigned buttons = vcl::mb_ok) {
        EXPECT_EQ(b.caption, title);
        EXPECT_EQ(b.text, text);
        EXPECT_EQ(b.icon(), icon);
        EXPECT_EQ(b.buttons(), buttons);
    }
};

TEST_P(sessions_test, qualification_runs_the_evaluation_shows_the_order_and_refuses_a_second_run) {
    ASSERT_TRUE(start());
    std::size_t m = mark();
    ASSERT_TRUE(ui.click(*form().ButtonOption1));
    // The whole list is compared, so an extra, missing or swapped call fails. The grid is written
    // last, once the qualifying times have been read.
    EXPECT_EQ(calls_since(m),
              (std::vector<std::string>{"qualify", "read_drivers2", "read_player_speed",
                                        "get_qualify_times", "write_grid"}));
    // Fatal on purpose, since the next lines index boxes 0 and 1. The view opens before the
    // success message, so its notice comes first.
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].caption, "Information !");  // the view's "stored" notice
    expect_box(ui.boxes[1], "Info !",
               "Qualification session was successful !\nYou can now start Race session.\n",
               vcl::mb_icon_information);
    EXPECT_TRUE(form().qualify_done);
    EXPECT_TRUE(form().GroupBox1->Visible());

    // With qualify_done set, the second click must return before it reaches the engine: no new
    // call, just the warning.
    m = mark();
    ui.click(*form().ButtonOption1);
    EXPECT_TRUE(calls_since(m).empty());
    expect_box(last_box(), "Warning !",
               "Qualifications were already ran !\nPlease run the race if you didn't make them  "
               "!\n",
               vcl::mb_icon_warning);
}

TEST_P(sessions_test, an_unsuccessful_qualification_offers_retry_and_cancel) {
    // The script is set before start(), because start() already makes engine calls on the scripted
    // season.
    script = [](scripted_season& s) { s.outcomes["qualify"] = {1, 1, 1}; };
    ASSERT_TRUE(start());
    // One answer is taken per box, in order: run 1 fails and is retried, run 2 fails and is
    // retried, run 3 fails and is cancelled. That makes three runs and three boxes.
    ui.box_answers = {vcl::id_retry, vcl::id_retry, vcl::id_cancel};
    std::size_t m = mark();
    ui.click(*form().ButtonOption1);
    // No read_drivers2 appears, because the handler goes past the loop only after a successful
    // run.
    EXPECT_EQ(calls_since(m), (std::vector<std::string>{"qualify", "qualify", "qualify"}));
    ASSERT_EQ(ui.boxes.size(), 3u);
    for (const auto& b : ui.boxes)
        expect_box(b, "Error !",
                   "Qualification session was unsuccessful !\n'Press 'Retry' to run  it "
                   "again.\nPress 'Cancel' to exit from qualification.\n",
                   vcl::mb_icon_error, vcl::mb_retry_cancel);
    // Cancel leaves the flag clear and opens no view, so the button is not refused next time.
    EXPECT_FALSE(form().qualify_done);
    EXPECT_FALSE(form().GroupBox1->Visible());
}

TEST_P(sessions_test, retry_after_an_unsuccessful_qualification_can_succeed) {
    // The first run returns 1 and brings up the box, Retry starts the second, and its 0 lets the
    // handler go on to the end and set the flag.
    script = [](scripted_season& s) { s.outcomes["qualify"] = {1, 0}; };
    ASSERT_TRUE(start());
    ui.box_answers = {vcl::id_retry};
    ui.click(*form().ButtonOption1);
    EXPECT_TRUE(form().qualify_done);
    // Counting over the whole log is enough here, as the program start makes no "qualify" call.
    EXPECT_EQ(std::count(season->calls.begin(), season->calls.end(), "qualify"), 2);
}

// Closing the box, Abort and a box that could not be shown (0) all count as Cancel.
TEST_P(sessions_test, closing_or_aborting_the_retry_box_cancels) {
    for (int answer : {vcl::id_cancel, vcl::id_abort, 0}) {
        SCOPED_TRACE(answer);
        // A new backend for each round drops the boxes and unused answers of the round before.
        ui = vcl::headless_backend();
        // Only the first 1 should be used. The second is there to show a mistake: if the answer
        // were taken as Retry, the race would run again and the count below would be 2.
        script = [](scripted_season& s) { s.outcomes["race"] = {1, 1}; };
        report("05qual_r.stn", "q\n");
        ASSERT_TRUE(start());
        ui.box_answers = {answer};
        ui.click(*form().ButtonOption2);
        // The count stays 1 in every round because each start() begins with an empty call log.
        EXPECT_EQ(std::count(season->calls.begin(), season->calls.end(), "race"), 1);
        EXPECT_FALSE(form().race_done);
    }
}

// One way for the qualification to end early: the scripted results by call name, and the exact log
// expected after the click. An entry such as "missing qualifying" is the engine reporting missing
// trucks, logged like any other call.
struct stop_case {
    const char* name;
    std::map<std::string, std::deque<int>> outcomes;
    std::vector<std::string> calls;
};

// A result of 1 from qualify is left out, since it leads to the retry box. In the fourth row, 2
// from read_drivers2 does not stop the handler, so get_qualify_times is scripted as well to end
// the run. Both 1 and 2 from get_qualify_times stop it, and no row reaches write_grid.
TEST_P(sessions_test, qualification_stops_where_the_engine_says) {
    const stop_case cases[] = {
        {"trucks missing", {{"qualify", {2}}}, {"qualify", "missing qualifying"}},
        {"other outcome", {{"qualify", {3}}}, {"qualify"}},
        {"missing at read_drivers2",
         {{"read_drivers2", {1}}},
         {"qualify", "read_drivers2", "missing qualifying"}},
        {"read_drivers2 other",
         {{"read_drivers2", {2}}, {"get_qualify_times", {1}}},
         {"qualify", "read_drivers2", "read_player_speed", "get_qualify_times"}},
        {"qualify times",
         {{"get_qualify_times", {2}}},
         {"qualify", "read_drivers2", "read_player_speed", "get_qualify_times"}},
    };
    for (const stop_case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = vcl::headless_backend();
        // Each row replaces the whole outcome map, so nothing scripted for one row reaches the
        // next.
        script = [&c](scripted_season& s) { s.outcomes = c.outcomes; };
        ASSERT_TRUE(start());
        std::size_t m = mark();
        ui.click(*form().ButtonOption1);
        EXPECT_EQ(calls_since(m), c.calls);
        EXPECT_TRUE(ui.boxes.empty());  // the engine tells the user; the window adds nothing
        EXPECT_FALSE(form().qualify_done);
        EXPECT_FALSE(form().GroupBox1->Visible());
    }
}

TEST_P(sessions_test, the_race_needs_the_qualifying_report_of_this_race) {
    // Takes away the report that SetUp wrote. The handler must then refuse before any engine call,
    // which the empty log below shows.
    ws.remove("util/05qual_r.stn");
    ASSERT_TRUE(start());
    std::size_t m = mark();
    ui.click(*form().ButtonOption2);
    EXPECT_TRUE(calls_since(m).empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    expect_box(ui.boxes[0], "Error !",
               "Qualification session was not completed !\nYou should qualify before the race "
               "!\nPlease run qualify session again !\n",
               vcl::mb_icon_information);
    EXPECT_FALSE(form().race_done);
}

// The report left by a qualification in an earlier run of the program is enough.
TEST_P(sessions_test, a_race_after_an_earlier_runs_qualification_files_the_report) {
    // Nothing has set qualify_done at this point. The race is allowed because the report file
    // exists, not because of the flag.
    ASSERT_TRUE(start());
    std::size_t m = mark();
    ui.click(*form().ButtonOption2);
    // The report is filed by copy_file, which runs only after the race has succeeded.
    EXPECT_EQ(calls_since(m), (std::vector<std::string>{"race", "copy_file"}));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].caption, "Information !");
    expect_box(ui.boxes[1], "Info !",
               "Race session was successful !\nYou can now generate 'Standings and statistics' "
               "!\n",
               vcl::mb_icon_information);
    EXPECT_TRUE(form().race_done);
    // The caption shows that the race view was opened, not just that the message appeared.
    EXPECT_EQ(form().GroupBox1->Caption(), "Race results");

    // Now race_done is set, so the click ends in the warning and the simulator is not started a
    // second time.
    m = mark();
    ui.click(*form().ButtonOption2);
    EXPECT_TRUE(calls_since(m).empty());
    expect_box(last_box(), "Warning !",
               "Race was already ran !\nPlease run the standings if you didn't make them  !\n",
               vcl::mb_icon_warning);
}

TEST_P(sessions_test, retry_after_an_unsuccessful_race_runs_it_again_and_cancel_stops) {
    // Two failures for two runs: the first box is answered with Retry, the second with Cancel.
    // Both results are then used up, which matters for the last click of this test.
    script = [](scripted_season& s) { s.outcomes["race"] = {1, 1}; };
    ASSERT_TRUE(start());
    ui.box_answers = {vcl::id_retry, vcl::id_cancel};
    std::size_t m = mark();
    ui.click(*form().ButtonOption2);
    EXPECT_EQ(calls_since(m), (std::vector<std::string>{"race", "race"}));
    ASSERT_EQ(ui.boxes.size(), 2u);
    expect_box(ui.boxes[1], "Warning !",
               "Race session was unsuccessful !\nYou probably exit the race before the end or "
               "results file is incorrect.\nPress 'Retry' to start again, 'Cancel' to exit the "
               "session !\n",
               vcl::mb_icon_warning, vcl::mb_retry_cancel);
    // A cancelled race must not touch the flags of the other sessions either.
    EXPECT_FALSE(form().qualify_done);
    EXPECT_FALSE(form().race_done);
    EXPECT_FALSE(form().standings_done);

    // Cancel left everything open: the next click runs the race again.
    m = mark();
    // The scripted failures are spent, so this run succeeds and goes on to copy_file.
    ui.click(*form().ButtonOption2);
    EXPECT_EQ(calls_since(m), (std::vector<std::string>{"race", "copy_file"}));
    EXPECT_TRUE(form().race_done);
}

TEST_P(sessions_test, trucks_missing_at_the_race_are_reported_by_the_engine) {
    // Unlike 1, a result of 2 offers no retry: the race is run once, the engine reports the
    // missing trucks and the handler ends.
    script = [](scripted_season& s) { s.outcomes["race"] = {2}; };
    ASSERT_TRUE(start());
    std::size_t m = mark();
    ui.click(*form().ButtonOption2);
    EXPECT_EQ(calls_since(m), (std::vector<std::string>{"race", "missing race"}));
    EXPECT_FALSE(form().race_done);
}

TEST_P(sessions_test, standings_without_race_results_leave_the_race_number) {
    script = [](scripted_season& s) { s.outcomes["standings"] = {1}; };
    ASSERT_TRUE(start());
    std::size_t m = mark();
    ui.click(*form().ButtonOption3);
    // No store_next_race follows, and that call is what advances the season, so the race number
    // stays as it was.
    EXPECT_EQ(calls_since(m), (std::vector<std::string>{"standings"}));
    ASSERT_EQ(ui.boxes.size(), 1u);
    expect_box(ui.boxes[0], "Error !",
               "You can only create Standings after the race is over !\nRun your Race before you "
               "choose this option !\n",
               vcl::mb_icon_error);
    EXPECT_FALSE(form().standings_done);
}

// The race was run but the season file could not be read: the engine has told so, and the
// window adds no *race not over*; the season stays and the standings may be tried again.
TEST_P(sessions_test, an_unreadable_season_file_is_told_by_the_engine_alone) {
    // One result for each of the two attempts. With a single entry the second click would succeed
    // and advance the season.
    script = [](scripted_season& s) { s.outcomes["standings"] = {2, 2}; };
    ASSERT_TRUE(start());
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::size_t m = mark();
        ui.click(*form().ButtonOption3);
        EXPECT_EQ(calls_since(m), (std::vector<std::string>{"standings"})) << attempt;
        // The boxes are not cleared between attempts, so the second check covers both clicks.
        EXPECT_TRUE(ui.boxes.empty()) << attempt;
        EXPECT_FALSE(form().standings_done);
        EXPECT_FALSE(form().GroupBox1->Visible());
    }
}

TEST_P(sessions_test, standings_advance_the_season_once) {
    ASSERT_TRUE(start());
    std::size_t m = mark();
    ui.click(*form().ButtonOption3);
    // The season is advanced only after the standings have been made, and standings_done keeps a
    // second click from advancing it again.
    EXPECT_EQ(calls_since(m), (std::vector<std::string>{"standings", "store_next_race"}));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text,
              "Standings were stored to \n  '05stand.stn'\nfile in Veltora directory !");
    expect_box(ui.boxes[1], "Info !",
               "Standings were sucessfully generated and written to file:\n  '05stand.stn'\nYou "
               "can check this file for your results !\n",
               vcl::mb_icon_information);
    EXPECT_TRUE(form().standings_done);

    m = mark();
    ui.click(*form().ButtonOption3);
    EXPECT_TRUE(calls_since(m).empty());
    expect_box(last_box(), "Warning !",
               "Standings were already generated !\nPlease exit the util to complete the Race "
               "!\n",
               vcl::mb_icon_warning);
}

// The buttons are never disabled: after the standings the sessions still run for the race shown.
TEST_P(sessions_test, the_session_buttons_stay_usable_after_the_standings) {
    ASSERT_TRUE(start());
    ui.click(*form().ButtonOption3);
    // CanFocus() is checked on all three buttons, including the one just used.
    for (vcl::TButton* b : {form().ButtonOption1, form().ButtonOption2, form().ButtonOption3})
        EXPECT_TRUE(b->CanFocus()) << b->Name;
    std::size_t m = mark();
    ui.click(*form().ButtonOption1);
    // Only the first call matters here: it proves that the click got through to the engine.
    EXPECT_EQ(calls_since(m).front(), "qualify");
}

}  // namespace

// A write that failed has been told by the engine (*write failed*): each handler stops at once,
// adds no message of its own and leaves its flag, so the session can be run again.
TEST_P(sessions_test, a_failed_write_stops_the_handler_silently_and_keeps_the_flag) {
    // One failing write: op is the call that fails, button the session that makes it, and calls
    // the log expected after the click. The failing call is the last entry in each list, as
    // nothing may run after it.
    struct write_case {
        const char* name;
        const char* op;
        int button;  // 1, 2 or 3
        std::vector<std::string> calls;
    };
    const write_case cases[] = {
        {"grid",
         "write_grid",
         1,
         {"qualify", "read_drivers2", "read_player_speed", "get_qualify_times", "write_grid"}},
        {"race report", "copy_file", 2, {"race", "copy_file"}},
        {"standings", "standings", 3, {"standings"}},
    };
    for (const write_case& c : cases) {
        SCOPED_TRACE(c.name);
        ui = vcl::headless_backend();
        script = [&c](scripted_season& s) { s.outcomes[c.op] = {outcome_write_failed}; };
        ASSERT_TRUE(start());
        std::size_t m = mark();
        ui.click(c.button == 1   ? *form().ButtonOption1
                 : c.button == 2 ? *form().ButtonOption2
                                 : *form().ButtonOption3);
        EXPECT_EQ(calls_since(m), c.calls);
        EXPECT_TRUE(ui.boxes.empty());
        // Checks all three flags in each round, so a handler that set another session's flag would
        // fail too.
        EXPECT_FALSE(form().qualify_done || form().race_done || form().standings_done);
        EXPECT_FALSE(form().GroupBox1->Visible());
    }

    // The standings made but the season not advanced: the race is in the season, so the button
    // refuses a second merge as after a successful advance (the next start completes it).
    ui = vcl::headless_backend();
    // Here the standings succeed and only the advance fails.
    script = [](scripted_season& s) { s.outcomes["store_next_race"] = {outcome_write_failed}; };
    ASSERT_TRUE(start());
    ui.click(*form().ButtonOption3);
    EXPECT_TRUE(form().standings_done);
    std::size_t m = mark();
    // Drops the boxes of the first click, so that the single box counted below belongs to the
    // second.
    ui.boxes.clear();
    ui.click(*form().ButtonOption3);
    EXPECT_TRUE(calls_since(m).empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Warning !");
    // rfind() with position 0 can match only at the very start, so a result of 0 means the text
    // begins with these words.
    EXPECT_EQ(ui.boxes[0].text.rfind("Standings were already generated !", 0), 0u);
}

// TEST_P only defines the test bodies. They run through this instantiation, which supplies the
// edition as the parameter.
VELTORA_WINDOWS_EDITIONS(sessions_test);
