// The results views: the report's lines in ListBox2 inside GroupBox1, Button2 in place of the
// exit button with the focus, and the "stored" notice; Button2 closes the view again.
#include <gtest/gtest.h>

#include "window_fixture.hpp"

using namespace velt;
using namespace velt::test;

namespace {

class views_test : public window_test {
  protected:
    // Calls a view through a member pointer, so that one table can drive all three. The views are
    // opened directly, with no session run and no flag set.
    void open_view(void (win::TMainForm::*view)()) { (form().*view)(); }
};

// What one view must show for its report. The name also serves as the text of the test report and
// picks out the race view where it behaves differently.
struct view_case {
    const char* name;
    void (win::TMainForm::*view)();
    const char* file;
    const char* caption;
    int points;
    const char* notice;
};

// Shared by two tests. The standings view has the caption "Race results" too, so the font size and
// the notice are what tell it from the race view.
const view_case view_cases[] = {
    {"qualify", &win::TMainForm::display_qualify_results, "05qual_r.stn", "Qualifying results", 9,
     "Qualify results were stored to\n  '05qual_r.stn'\nfile in Veltora directory !"},
    {"race", &win::TMainForm::display_race_results, "05race.stn", "Race results", 7,
     "Race results were stored to\n  '05race.stn'\nfile in Veltora directory !"},
    {"standings", &win::TMainForm::display_standings, "05stand.stn", "Race results", 6,
     "Standings were stored to \n  '05stand.stn'\nfile in Veltora directory !"},
};

TEST_P(views_test, each_view_shows_its_report_with_caption_font_size_and_notice) {
    ASSERT_TRUE(start());
    for (const view_case& v : view_cases) {
        SCOPED_TRACE(v.name);
        // The lines carry the name of the view, so items left over from the view before would show
        // up as a mismatch. The views are opened one over another, without closing.
        report(v.file, std::string(v.name) + " line 1\n" + v.name + " line 2\n");
        // Leaves only this view's notice to be counted below.
        ui.boxes.clear();
        open_view(v.view);
        win::TMainForm& f = form();
        EXPECT_EQ(f.ListBox2->Items(), (std::vector<std::string>{std::string(v.name) + " line 1",
                                                                 std::string(v.name) + " line 2"}));
        EXPECT_EQ(f.GroupBox1->Caption(), v.caption);
        EXPECT_EQ(f.ListBox2->Font().Size(), v.points);
        EXPECT_EQ(f.ListBox2->Font().Name, "Courier");
        EXPECT_EQ(f.ListBox2->Font().Color, vcl::clNavy);
        EXPECT_TRUE(f.ListBox2->Font().Bold);
        for (vcl::TControl* c :
             {static_cast<vcl::TControl*>(f.GroupBox1), static_cast<vcl::TControl*>(f.ListBox2),
              static_cast<vcl::TControl*>(f.Button2)})
            EXPECT_TRUE(c->CanFocus()) << c->Name;
        // Button2 takes the place of the exit button, which must be both hidden and disabled while
        // a view is open.
        EXPECT_FALSE(f.ButtonOption4->Visible());
        EXPECT_FALSE(f.ButtonOption4->Enabled());
        EXPECT_EQ(ui.focused, f.Button2);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].caption, "Information !");
        EXPECT_EQ(ui.boxes[0].text, v.notice);
        EXPECT_EQ(ui.boxes[0].icon(), vcl::mb_icon_information);
        EXPECT_EQ(ui.boxes[0].buttons(), vcl::mb_ok);
        // The session controls are only covered, never hidden or disabled.
        EXPECT_TRUE(f.ButtonOption1->CanFocus());
        EXPECT_TRUE(f.Option1->Visible());
    }
}

TEST_P(views_test, the_race_view_stops_at_the_first_empty_line_and_the_others_show_it) {
    ASSERT_TRUE(start());
    const std::string text = "first\n\nafter the gap\n";
    for (const view_case& v : view_cases) {
        SCOPED_TRACE(v.name);
        report(v.file, text);
        open_view(v.view);
        // The default is for the qualifying and standings views, which keep the empty line as an
        // item of its own. The race view ends there and never reaches the third line.
        std::vector<std::string> expected{"first", "", "after the gap"};
        if (std::string(v.name) == "race") expected = {"first"};
        EXPECT_EQ(form().ListBox2->Items(), expected);
    }
}

TEST_P(views_test, a_long_line_goes_on_in_the_next_item) {
    ASSERT_TRUE(start());
    std::string longer(300, 'x');
    // Marks the first character that no longer fits. An item holds 249 characters, so the 300
    // split into 249 x's, then the y with the remaining 50, and "next" still starts a new item.
    longer[249] = 'y';
    report("05qual_r.stn", longer + "\nnext\n");
    form().display_qualify_results();
    EXPECT_EQ(
        form().ListBox2->Items(),
        (std::vector<std::string>{std::string(249, 'x'), "y" + std::string(50, 'x'), "next"}));
}

TEST_P(views_test, an_empty_report_opens_an_empty_view_with_its_notice) {
    ASSERT_TRUE(start());
    // The file exists but has no lines. That counts as a report that was read, so the notice still
    // appears, unlike for a file that cannot be read.
    report("05stand.stn", "");
    form().display_standings();
    EXPECT_TRUE(form().ListBox2->Items().empty());
    EXPECT_TRUE(form().GroupBox1->Visible());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Information !");
}

// The views only open right after their report was written; if it cannot be read all the same,
// the view opens empty and claims nothing was stored.
TEST_P(views_test, a_report_that_cannot_be_read_gives_an_empty_view_and_no_notice) {
    ASSERT_TRUE(start());
    // No race report has been written in this test, so there is nothing to open. Button2 must
    // still work, or the user could not leave the empty view.
    form().display_race_results();
    EXPECT_TRUE(form().ListBox2->Items().empty());
    EXPECT_TRUE(form().Button2->CanFocus());
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_P(views_test, opening_a_view_over_another_replaces_list_caption_and_size) {
    ASSERT_TRUE(start());
    // Three lines against one: if the list were added to and not replaced, the q items would still
    // be there. The size must also drop from 9 to 7.
    report("05qual_r.stn", "q1\nq2\nq3\n");
    report("05race.stn", "r1\n");
    form().display_qualify_results();
    form().display_race_results();
    EXPECT_EQ(form().ListBox2->Items(), (std::vector<std::string>{"r1"}));
    EXPECT_EQ(form().GroupBox1->Caption(), "Race results");
    EXPECT_EQ(form().ListBox2->Font().Size(), 7);
}

TEST_P(views_test, button2_closes_the_view_and_gives_back_the_exit_button) {
    ASSERT_TRUE(start());
    report("05qual_r.stn", "q1\n");
    form().display_qualify_results();
    // Closing has to undo everything that opening changed: the group box and Button2 go, and the
    // exit button can take the focus again.
    ASSERT_TRUE(ui.click(*form().Button2));
    win::TMainForm& f = form();
    EXPECT_FALSE(f.GroupBox1->Visible());
    EXPECT_FALSE(f.GroupBox1->Enabled());
    EXPECT_FALSE(f.Button2->Visible());
    EXPECT_FALSE(f.Button2->Enabled());
    EXPECT_TRUE(f.ButtonOption4->CanFocus());
    // The list keeps its items and its own visibility, unseen inside the hidden group box.
    EXPECT_TRUE(f.ListBox2->Visible());
    EXPECT_FALSE(f.ListBox2->Showing());
    EXPECT_EQ(f.ListBox2->Items(), (std::vector<std::string>{"q1"}));
    // The exit button must really work again, not just be visible: the click ends the program with
    // status 0.
    EXPECT_TRUE(ui.click(*f.ButtonOption4));
    EXPECT_TRUE(prog->Application.Terminated());
    EXPECT_EQ(prog->Application.ExitCode(), 0);
}

TEST_P(views_test, the_file_name_has_a_leading_zero_below_race_10) {
    script = [](scripted_season& s) { s.no_ = "05"; };
    ASSERT_TRUE(start());
    report("05qual_r.stn", "x\n");
    form().display_qualify_results();
    // Looks for the name inside its quotes, so a name without the zero, or with anything before
    // it, would not match.
    EXPECT_NE(ui.boxes.back().text.find("'05qual_r.stn'"), std::string::npos);
}

}  // namespace

VELTORA_WINDOWS_EDITIONS(views_test);
