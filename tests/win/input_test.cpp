// What the user does besides the session buttons: keyboard accelerators (also while a results
// view covers the buttons), hints in the status line, the About box, exit, the path prompt and
// the answers of the message boxes.
#include <gtest/gtest.h>

#include "about_box.hpp"
#include "window_fixture.hpp"

using namespace velt;
using namespace velt::test;

namespace {

// Starts the program on the headless backend, feeds it keys, clicks, hovers and queued dialog or
// box answers through ui, and then reads what came of them. Engine work shows up in season->calls,
// window work in the status line, the recorded boxes and the Application state. Answers and modal
// handlers have to be in place before the input that needs them, because the dialogs run inside
// the call that opens them.
class input_test : public window_test {};

TEST_P(input_test, the_accelerators_run_the_sessions_also_while_a_view_is_open) {
    ASSERT_TRUE(start());
    // The report is supplied before the qualifying view opens, and the view stays open while the
    // keys below are typed.
    report("05qual_r.stn", "q\n");
    form().display_qualify_results();
    struct key {
        char c;
        const char* first_call;
    };
    // The letters are the ones marked with & in the button captions; the capital R shows that the
    // case of the typed key does not have to be lower.
    for (const key& k : {key{'q', "qualify"}, key{'R', "race"}, key{'s', "standings"}}) {
        SCOPED_TRACE(k.c);
        std::size_t m = season->calls.size();
        EXPECT_TRUE(ui.type(form(), k.c));
        // Guards the index below: calls[m] is the first call this key caused, and it exists only
        // if the list grew past m.
        ASSERT_GT(season->calls.size(), m);
        EXPECT_EQ(season->calls[m], k.first_call);
    }
    // No caption marks a z, so the key is reported as not handled.
    EXPECT_FALSE(ui.type(form(), 'z'));
}

TEST_P(input_test, the_status_line_shows_the_hint_under_the_mouse_and_of_the_menu) {
    ASSERT_TRUE(start());
    ui.hover(form().ButtonOption2);
    EXPECT_EQ(form().StatusLine->SimpleText(), "Run race session");
    ui.hover(form().SpeedButton1);
    EXPECT_EQ(form().StatusLine->SimpleText(), "Info about the proggy");
    ui.hover_menu(form().MainMenu.Find("HelpAboutItem"), prog->Application);
    EXPECT_EQ(form().StatusLine->SimpleText(), "Show program information");
    ui.hover_menu(form().MainMenu.Find("FileExitItem"), prog->Application);
    EXPECT_EQ(form().StatusLine->SimpleText(), "Application exit");
    // Option1 has an empty hint, so the last menu hint must be cleared and not left standing.
    ui.hover(form().Option1);
    EXPECT_EQ(form().StatusLine->SimpleText(), "");
}

TEST_P(input_test, the_about_box_opens_modally_from_its_button_and_menu_and_closes_with_ok) {
    ASSERT_TRUE(start());
    int seen = 0;
    // Runs inside each modal opening and has to press OK itself, since the click that opened the
    // box returns only after it closes.
    ui.on_modal = [&](vcl::TForm& f) {
        ++seen;
        EXPECT_EQ(&f, prog->AboutBox.get());
        EXPECT_TRUE(f.Visible());
        ui.click(*prog->AboutBox->OKButton);
    };
    ui.click(*form().SpeedButton1);
    EXPECT_EQ(prog->AboutBox->ModalResult, vcl::mrOk);
    // The second opening goes through the same handler, which brings seen from 1 to 2.
    form().MainMenu.Find("HelpAboutItem")->Click();
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(prog->AboutBox->Visible());
    EXPECT_FALSE(prog->Application.Terminated());
}

TEST_P(input_test, every_exit_control_ends_the_program_with_0_and_writes_nothing) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // Every pass needs a new start, as the pass before it ended the program.
        ASSERT_TRUE(start());
        std::size_t m = season->calls.size();
        if (way == 0) ui.click(*form().ButtonOption4);
        if (way == 1) ui.click(*form().SpeedButton2);
        if (way == 2) form().MainMenu.Find("FileExitItem")->Click();
        EXPECT_TRUE(prog->Application.Terminated());
        EXPECT_EQ(prog->Application.ExitCode(), 0);
        // Leaving must not reach the season engine, so the call count stays at m.
        EXPECT_EQ(season->calls.size(), m);
    }
}

TEST_P(input_test, the_path_prompt_is_the_open_dialog_and_keeps_the_name_without_a_choice) {
    ASSERT_TRUE(start());
    std::string path = "c:\\old\\nascar.exe";
    // Answers are used in order: a cancelled dialog, a normal choice, and a name longer than the
    // limit.
    ui.dialog_answers = {std::nullopt, std::string("C:\\Sim\\Nascar.exe"), std::string(300, 'a')};
    form().ask_simulator_path(path, 260);
    EXPECT_EQ(path, "c:\\old\\nascar.exe");
    form().ask_simulator_path(path, 260);
    EXPECT_EQ(path, "C:\\Sim\\Nascar.exe");
    form().ask_simulator_path(path, 260);
    // The limit of 260 counts a place for the terminator, so 300 characters are cut to 259.
    EXPECT_EQ(path, std::string(259, 'a'));
    ASSERT_EQ(ui.dialog_titles.size(), 3u);
    EXPECT_EQ(ui.dialog_titles[0], "Please select your nascar99 starting file (exe) ");
    EXPECT_EQ(form().OpenDialog1.Filter, "Executables (EXE)|*.exe|Batch files (BAT)|*.bat");
}

TEST_P(input_test, message_gives_the_box_its_icon_and_buttons_and_maps_the_answer) {
    ASSERT_TRUE(start());
    struct answer_case {
        // icon, buttons and box_answer go in; flags and answer are what must come out.
        notice_icon icon;
        notice_buttons buttons;
        int box_answer;
        unsigned flags;
        int answer;
    };
    // The last row answers with id_abort, which a Retry/Cancel box does not offer: it must count
    // as cancel, so that only id_retry leads to another try.
    const answer_case cases[] = {
        {notice_icon::error, notice_buttons::ok, vcl::id_ok, vcl::mb_icon_error, answer_ok},
        {notice_icon::warning, notice_buttons::ok, vcl::id_ok, vcl::mb_icon_warning, answer_ok},
        {notice_icon::information, notice_buttons::ok, vcl::id_ok, vcl::mb_icon_information,
         answer_ok},
        {notice_icon::error, notice_buttons::retry_cancel, vcl::id_retry,
         vcl::mb_icon_error | vcl::mb_retry_cancel, answer_retry},
        {notice_icon::error, notice_buttons::retry_cancel, vcl::id_cancel,
         vcl::mb_icon_error | vcl::mb_retry_cancel, answer_cancel},
        {notice_icon::error, notice_buttons::retry_cancel, vcl::id_abort,
         vcl::mb_icon_error | vcl::mb_retry_cancel, answer_cancel},
    };
    for (const answer_case& c : cases) {
        ui.box_answers = {c.box_answer};
        int got = form().message({"Title !", "line 1\nline 2", c.icon, c.buttons, {}, 0});
        EXPECT_EQ(got, c.answer);
        EXPECT_EQ(last_box().flags, c.flags);
        EXPECT_EQ(last_box().caption, "Title !");
        EXPECT_EQ(last_box().text, "line 1\nline 2");
    }
}

}  // namespace

// Supplies the editions as parameters; without an instantiation the TEST_P bodies above would not
// run.
VELTORA_WINDOWS_EDITIONS(input_test);
