// The menu "Season": the check in the results view, undo and a new season asked with Yes and No
// (naming race and event) before the engine is called, undo refused after a session or the
// standings in the same run, the sessions refused once the season changed, and the season page
// opened with the user's browser.
#include <gtest/gtest.h>

#include "window_fixture.hpp"

using namespace velt;
using namespace velt::test;

namespace {

// Clicks the items of the Season menu and checks both sides of each action: the calls that reached
// the scripted season engine and the boxes, view or documents the user gets. A test takes mark()
// before a click and asks calls_since() for what that click added. Engine results are scripted
// before start(), box answers before the click that asks. The form's season_changed flag links the
// tests: a successful undo or new season sets it, and the session buttons then refuse to work.
class season_menu_test : public window_test {
  protected:
    // The result of Find() is used at once, so item must be the name of an existing menu item.
    void click(const char* item) { form().MainMenu.Find(item)->Click(); }
    std::size_t mark() const { return season->calls.size(); }
};

TEST_P(season_menu_test, check_shows_its_lines_in_the_results_view_and_ok_closes_it) {
    script = [](scripted_season& s) {
        s.check_lines = {"race 02: c:\\util\\races\\02\\02qual.txt: The following file is missing",
                         "3 races checked: 1 problem in race 02"};
    };
    ASSERT_TRUE(start());
    std::size_t m = mark();
    click("SeasonCheckItem");
    // The full list is compared, so the check may make this one engine call and no other.
    EXPECT_EQ(calls_since(m), std::vector<std::string>{"check_season"});
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(form().GroupBox1->Caption(), "Season check");
    EXPECT_TRUE(form().GroupBox1->Visible());
    ASSERT_EQ(form().ListBox2->Items().size(), 2u);
    EXPECT_EQ(form().ListBox2->Items()[1], "3 races checked: 1 problem in race 02");
    // Exit gives way to the view's OK button, which occupies the same place in the window.
    EXPECT_FALSE(form().ButtonOption4->Visible());
    ASSERT_TRUE(ui.click(*form().Button2));
    EXPECT_FALSE(form().GroupBox1->Visible());
    EXPECT_TRUE(form().ButtonOption4->Visible());
}

TEST_P(season_menu_test, undo_asks_yes_or_no_naming_race_and_event_and_no_changes_nothing) {
    ASSERT_TRUE(start());
    // The question is asked inside the click, so its answer has to be queued first.
    ui.box_answers = {vcl::id_no};
    std::size_t m = mark();
    click("SeasonUndoItem");
    // With No the engine must not be called at all, which shows that the question comes before the
    // work.
    EXPECT_TRUE(calls_since(m).empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Confirm !");
    EXPECT_EQ(ui.boxes[0].buttons(), vcl::mb_yes_no);
    EXPECT_EQ(ui.boxes[0].icon(), vcl::mb_icon_warning);
    // The race named is 04, the one whose standings would be taken back, while the reports in
    // these tests belong to race 05.
    EXPECT_NE(ui.boxes[0].text.find("race 04 (Test 150) ?"), std::string::npos);
    EXPECT_FALSE(form().season_changed);

    ui.box_answers = {vcl::id_yes};
    // A fresh mark, so that the list below holds only what the Yes brought about.
    m = mark();
    click("SeasonUndoItem");
    EXPECT_EQ(calls_since(m), std::vector<std::string>{"undo_standings"});
    EXPECT_TRUE(form().season_changed);
    // The window still shows the race before the undo: its sessions wait for a restart.
    m = mark();
    for (vcl::TButton* b : {form().ButtonOption1, form().ButtonOption2, form().ButtonOption3}) {
        ui.click(*b);
        EXPECT_EQ(last_box().caption, "Warning !");
        EXPECT_NE(last_box().text.find("start it again"), std::string::npos);
    }
    // One check for all three clicks: each button gave its warning and none reached the engine.
    EXPECT_TRUE(calls_since(m).empty());
}

TEST_P(season_menu_test, undo_is_refused_after_a_session_or_the_standings_of_this_run) {
    // The passes click qualifying, race and standings in turn; any one of them must block the
    // undo.
    for (int which = 1; which <= 3; ++which) {
        // The program runs on ui, so it is destroyed before the backend is replaced. The new
        // backend also starts without boxes from the pass before.
        prog.reset();
        ui = vcl::headless_backend();
        script = [](scripted_season& s) {
            s.outcomes["qualify"] = {9};  // ends the handler silently
            s.outcomes["race"] = {9};
            s.outcomes["standings"] = {1};
        };
        report("05qual_r.stn", "qualifying order\n");
        report("05stand.stn", "standings\n");
        ASSERT_TRUE(start());
        vcl::TButton* b = which == 1   ? form().ButtonOption1
                          : which == 2 ? form().ButtonOption2
                                       : form().ButtonOption3;
        // Only the pass that clicks Standings swaps the scripted 1 for 0. It must happen after
        // start(), which provides season, and before the click.
        if (which == 3) season->outcomes["standings"] = {0};
        ui.click(*b);
        // Drops boxes the session itself may have raised, so the one counted below comes from the
        // undo.
        ui.boxes.clear();
        // Taken after the session, whose own engine calls must not count.
        std::size_t m = mark();
        click("SeasonUndoItem");
        EXPECT_TRUE(calls_since(m).empty()) << which;
        ASSERT_EQ(ui.boxes.size(), 1u) << which;
        EXPECT_EQ(ui.boxes[0].caption, "Warning !");
        EXPECT_NE(ui.boxes[0].text.find("can't be taken back in this run"), std::string::npos);
    }
}

TEST_P(season_menu_test, new_season_asks_naming_the_archive_and_the_last_race) {
    ASSERT_TRUE(start());
    ui.box_answers = {vcl::id_no};
    // This mark serves both clicks: the single new_season at the end also proves that the answer
    // No added nothing.
    std::size_t m = mark();
    click("SeasonNewItem");
    EXPECT_TRUE(calls_since(m).empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].buttons(), vcl::mb_yes_no);
    // The question must give the range of races to be archived, and below it the folder they go
    // to.
    EXPECT_NE(ui.boxes[0].text.find("races 01 to 04, the last Test 150"), std::string::npos);
    EXPECT_NE(ui.boxes[0].text.find("'c:\\util\\seasons\\2\\'"), std::string::npos);

    ui.box_answers = {vcl::id_yes};
    click("SeasonNewItem");
    EXPECT_EQ(calls_since(m), std::vector<std::string>{"new_season"});
    EXPECT_TRUE(form().season_changed);
}

TEST_P(season_menu_test, a_refused_undo_or_new_season_leaves_the_sessions_as_they_were) {
    script = [](scripted_season& s) {
        // Two different nonzero results, 1 and 3, must both count as refused and leave
        // season_changed false.
        s.outcomes["undo_standings"] = {1};
        s.outcomes["new_season"] = {3};
    };
    ASSERT_TRUE(start());
    // One Yes for each of the two questions, so it is the engine's result and not the answer that
    // stops the change.
    ui.box_answers = {vcl::id_yes, vcl::id_yes};
    click("SeasonUndoItem");
    click("SeasonNewItem");
    EXPECT_FALSE(form().season_changed);
}

// The season page and the career page, each by its own item.
TEST_P(season_menu_test, the_season_and_career_pages_open_with_the_browser_or_are_told_missing) {
    // missing and not_opened are parts of the expected messages, searched for inside the box text.
    struct page_item {
        const char* item;
        std::string file, missing, not_opened;
    };
    ASSERT_TRUE(start());
    for (const page_item& p :
         {page_item{"SeasonPageItem", "season.html", "There is no season page yet",
                    "The season page could not be opened"},
          page_item{"SeasonCareerItem", "career.html", "There is no career page yet",
                    "The career page could not be opened"}}) {
        ui.boxes.clear();
        ui.documents.clear();
        // The last step for the previous page switched opening off, so it is switched on again
        // here.
        ui.document_opens = true;
        click(p.item);
        EXPECT_TRUE(ui.documents.empty()) << p.item;
        ASSERT_EQ(ui.boxes.size(), 1u) << p.item;
        EXPECT_EQ(ui.boxes[0].caption, "Information !");
        EXPECT_NE(ui.boxes[0].text.find(p.missing), std::string::npos) << ui.boxes[0].text;

        // The page appears while the program is running, and the next click must find it without a
        // restart.
        report(p.file, "<html></html>\n");
        ui.boxes.clear();
        click(p.item);
        ASSERT_EQ(ui.documents.size(), 1u) << p.item;
        // Only the end is compared, because the document is opened with its folder in front.
        EXPECT_TRUE(ui.documents[0].ends_with(p.file)) << ui.documents[0];
        EXPECT_TRUE(ui.boxes.empty()) << p.item;

        // The file still exists, so this click gets past the missing-page message and fails at the
        // opening itself.
        ui.document_opens = false;
        click(p.item);
        ASSERT_EQ(ui.boxes.size(), 1u) << p.item;
        EXPECT_EQ(ui.boxes[0].caption, "Error !");
        EXPECT_NE(ui.boxes[0].text.find(p.not_opened), std::string::npos) << ui.boxes[0].text;
    }
}

TEST_P(season_menu_test, the_status_line_shows_the_hints_of_the_season_items) {
    ASSERT_TRUE(start());
    for (const char* item : {"SeasonCheckItem", "SeasonUndoItem", "SeasonNewItem", "SeasonPageItem",
                             "SeasonCareerItem"}) {
        ui.hover_menu(form().MainMenu.Find(item), prog->Application);
        // Compared with the item's own Hint, so a reworded hint needs no change here.
        EXPECT_EQ(form().StatusLine->SimpleText(), form().MainMenu.Find(item)->Hint) << item;
    }
}

VELTORA_WINDOWS_EDITIONS(season_menu_test);

}  // namespace
