// The program start in its order, and the start-up failures that end it with exit status 1
// before the window is ever shown.
#include <gtest/gtest.h>

#include "window_fixture.hpp"

using namespace velt;
using namespace velt::test;

namespace {

class start_test : public window_test {};

TEST_P(start_test, a_good_start_shows_the_notices_of_the_start_before_the_window) {
    script = [](scripted_season& s) {
        // The hook gets the name of each engine call. It sends a message during make_car_patches,
        // the last call of the start, so the box has to come up before the window exists on
        // screen.
        s.on_call = [&s](const std::string& op) {
            if (op == "make_car_patches")
                s.fe.message({"Info !",
                              "New trucks were added",
                              notice_icon::information,
                              notice_buttons::ok,
                              {},
                              0});
        };
    };
    ASSERT_TRUE(start());
    EXPECT_EQ(season->calls, (std::vector<std::string>{"load_state", "recover", "check_race_start",
                                                       "make_car_patches"}));
    // Boxes and window shows share one event list, which is what makes their order testable.
    EXPECT_EQ(ui.events, (std::vector<std::string>{"box Info !", "show TMainForm"}));
    EXPECT_EQ(ui.boxes[0].icon(), vcl::mb_icon_information);
    EXPECT_FALSE(prog->Application.Terminated());
}

TEST_P(start_test, the_titles_name_race_event_and_track) {
    // The three texts are set on the season before the start, and the form has to show them
    // unchanged after its fixed prefixes, so the race number keeps its leading zero.
    script = [](scripted_season& s) {
        s.no_ = "07";
        s.event_ = "Spring 250";
        s.track_ = "hickory";
    };
    ASSERT_TRUE(start());
    EXPECT_EQ(form().Title1->Caption(), "Welcome to Race no 07");
    EXPECT_EQ(form().Title2->Caption(), "Event name: Spring 250");
    EXPECT_EQ(form().Title3->Caption(), "Track name: hickory");
}

// calls ends with the failing op: each step of the start runs only if the one before it succeeded.
struct failure {
    const char* op;
    int outcome;
    std::vector<std::string> calls;
};

// Both 1 and 3 end the program, whichever step returns them. For example, 3 from recover gives the
// log load_state, recover and nothing after it.
TEST_P(start_test, a_start_up_failure_ends_with_1_and_never_shows_the_window) {
    const failure cases[] = {
        {"load_state", 1, {"load_state"}},
        {"load_state", 3, {"load_state"}},
        {"recover", 3, {"load_state", "recover"}},
        {"check_race_start", 1, {"load_state", "recover", "check_race_start"}},
        {"check_race_start", 3, {"load_state", "recover", "check_race_start"}},
        {"make_car_patches", 1, {"load_state", "recover", "check_race_start", "make_car_patches"}},
        {"make_car_patches", 3, {"load_state", "recover", "check_race_start", "make_car_patches"}},
    };
    for (const failure& f : cases) {
        SCOPED_TRACE(std::string(f.op) + " " + std::to_string(f.outcome));
        ui = vcl::headless_backend();
        script = [&f](scripted_season& s) { s.outcomes[f.op] = {f.outcome}; };
        EXPECT_FALSE(start());
        // run() is called although the start failed. It must return the exit status at once,
        // without entering the message loop, as loop_ran confirms below.
        EXPECT_EQ(prog->run(), 1);
        EXPECT_EQ(prog->Application.ExitCode(), 1);
        EXPECT_EQ(season->calls, f.calls);
        EXPECT_FALSE(ui.loop_ran);
        EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "show TMainForm"), 0);
    }
}

TEST_P(start_test, make_car_patches_ends_the_program_only_on_1_or_a_failed_write) {
    // The table above covers 1 and 3 for this call. A 2 is no reason to stop, so the window opens
    // and its loop runs.
    script = [](scripted_season& s) { s.outcomes["make_car_patches"] = {2}; };
    ASSERT_TRUE(start());
    EXPECT_TRUE(ui.loop_ran);
    EXPECT_FALSE(prog->Application.Terminated());
}

}  // namespace

// Runs the start tests for the editions too, as the order of the start must be the same in each.
VELTORA_WINDOWS_EDITIONS(start_test);
