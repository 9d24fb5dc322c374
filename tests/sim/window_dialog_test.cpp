// The stand-in's window (the native build's interactive mode with a display), driven through
// the headless presenter: keys and clicks in, the files of the simulator directory out.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "headless_presenter.hpp"
#include "presenter.hpp"
#include "sim/control.hpp"
#include "sim/inputs.hpp"
#include "sim/window_dialog.hpp"
#include "sim_fixture.hpp"

using namespace velt;
using namespace velt::sim;
using velt::bgi::headless_presenter;

namespace {

// Places on the screen, as the window draws them: the second race's row and the buttons.
constexpr int row2_x = 100, row2_y = 116;
constexpr int race_button_x = 150, button_y = 420;
constexpr int no_button_x = 120;
constexpr int nowhere_x = 600, nowhere_y = 300;

class sim_window : public ::testing::Test {
  protected:
    velt::test::sim_dir d{6};
    control c = *parse_control(
                     "mode = interactive\nedition = veltwin\nseed = 3\nlength = 1.5\n"
                     "season = 1 tst speed\nseason = 2 oval time 0.5 20.0\nseason = 3 tst speed\n")
                     .value;
    host& h = native_host();
    headless_presenter screen;
    void SetUp() override {
        d.ws.track("oval");
        bgi::use_presenter(&screen);
    }
    void TearDown() override { bgi::use_presenter(nullptr); }
    int dialog() { return window_dialog(h, d.ws.sim_dos, c, read_inputs(h, d.ws.sim_dos).value); }
};

// ENTER takes the offered session (qualifying of race 1) and ENTER saves it; the last screen
// closes on any key, and the window is closed again. The next run offers that race's race.
TEST_F(sim_window, enter_runs_the_offered_session_and_saves) {
    for (int k : {bgi::key_enter, bgi::key_enter, int(' ')}) screen.press(k);
    EXPECT_EQ(dialog(), 0);
    EXPECT_TRUE(d.exists("01qual.stn"));
    EXPECT_TRUE(d.exists("tracks/tst/truksave.biw"));
    EXPECT_EQ(screen.opens, 1);
    EXPECT_EQ(screen.closes, 1);
    EXPECT_EQ(screen.keys_left(), 0u);
    // The race, by a click on its button and a 'y'.
    screen.click(race_button_x, button_y);
    screen.press('y');
    screen.press(' ');
    EXPECT_EQ(dialog(), 0);
    EXPECT_TRUE(d.exists("01race.stn"));
}

// Every way out before saving leaves the directory as it was, with status 0.
TEST_F(sim_window, leaving_saves_nothing) {
    auto before = d.files();
    struct way {
        const char* what;
        std::function<void(headless_presenter&)> keys;
    };
    for (const way& w : {
             way{"x", [](headless_presenter& s) { s.press('x'); }},
             way{"escape", [](headless_presenter& s) { s.press(bgi::key_escape); }},
             way{"no to saving",
                 [](headless_presenter& s) {
                     s.press('q');
                     s.press('n');
                     s.press(' ');
                 }},
             way{"a click on No",
                 [](headless_presenter& s) {
                     s.press(bgi::key_enter);
                     s.click(nowhere_x, nowhere_y);  // not on a button: nothing
                     s.click(no_button_x, button_y);
                     s.press(' ');
                 }},
             // No saved game to race from: told on the list, which stays; then leaving.
             way{"race without a saved game",
                 [](headless_presenter& s) {
                     s.press('r');
                     s.press('x');
                 }},
         }) {
        w.keys(screen);
        EXPECT_EQ(dialog(), 0) << w.what;
        EXPECT_EQ(d.files(), before) << w.what;
        EXPECT_EQ(screen.keys_left(), 0u) << w.what;
    }
}

// The arrows and a click on a row choose the race; its session is qualifying here.
TEST_F(sim_window, arrows_and_clicks_choose_the_race) {
    screen.press_extended(bgi::scan_down);
    screen.press_extended(bgi::scan_down);
    screen.press('q');
    screen.press('y');
    screen.press(' ');
    EXPECT_EQ(dialog(), 0);
    EXPECT_TRUE(d.exists("03qual.stn"));
    screen.press_extended(bgi::scan_up);  // from the first race round to the last, and a click
    screen.click(row2_x, row2_y);
    screen.press(bgi::key_enter);
    screen.press(bgi::key_enter);
    screen.press(' ');
    EXPECT_EQ(dialog(), 0);
    EXPECT_TRUE(d.exists("02qual.stn"));
}

// Without a display to open nothing is drawn or asked, and the caller is told (-1).
TEST_F(sim_window, no_display_is_told) {
    screen.open_fails = true;
    EXPECT_EQ(dialog(), -1);
    EXPECT_EQ(screen.waits, 0);
    screen.open_fails = false;  // and the same handler runs when the display is there again
    screen.press('x');
    EXPECT_EQ(dialog(), 0);
}

// Qualifying twice from the season manager's menu: with the trucks' own values in the car files,
// ENTER runs qualifying again the second time, not the race.
TEST_F(sim_window, enter_qualifies_again_while_the_trucks_have_their_own_values) {
    for (int round = 0; round < 2; ++round) {
        for (int k : {bgi::key_enter, bgi::key_enter, int(' ')}) screen.press(k);
        EXPECT_EQ(dialog(), 0);
        EXPECT_TRUE(d.exists("01qual.stn"));
        EXPECT_FALSE(d.exists("01race.stn")) << round;
    }
    d.race_values(true);  // the race prepared: ENTER races
    for (int k : {bgi::key_enter, bgi::key_enter, int(' ')}) screen.press(k);
    EXPECT_EQ(dialog(), 0);
    EXPECT_TRUE(d.exists("01race.stn"));
}

// The launcher's summary: shown until a key, in lines that fit the window.
TEST_F(sim_window, shows_a_summary_until_a_key) {
    screen.press(' ');
    EXPECT_EQ(summary_window("Veltora demo season", "Next: race 2 of 6.\nPlay it: veltora-demo\n"),
              0);
    EXPECT_EQ(screen.opens, 1);
    EXPECT_EQ(screen.closes, 1);
    EXPECT_EQ(screen.keys_left(), 0u);
    EXPECT_EQ(summary_lines("a\r\nb\n"), (std::vector<std::string>{"a", "b"}));
    std::string long_line(100, 'x');
    long_line[60] = ' ';
    auto lines = summary_lines(long_line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(60, 'x'));
    std::string many;
    for (int i = 0; i < 100; ++i) many += "line\n";
    lines = summary_lines(many);
    EXPECT_LT(lines.size(), 40u);
    EXPECT_EQ(lines.back(), "...");
}

}  // namespace
