// The main window and the About box as laid out: every control's place, size, text, hint,
// colour and font, the menu, and the edition's captions.
#include <gtest/gtest.h>

#include "about_box.hpp"
#include "window_fixture.hpp"

using namespace velt;
using namespace velt::test;

namespace {

// Starts the program and compares the finished windows with fixed expectations, without running a
// session. Positions, captions and hints of the main window come from one table that is looked up
// by control name; fonts, colours, stacking order, memo texts, the menu and the About box are
// checked property by property. Where the editions differ, ed() picks the expected value. A
// deliberate change to the layout therefore has to be repeated here.
class layout_test : public window_test {};

// left and top count from the control's parent, not from the window: Title2 at 2, 34 inside Panel1
// at 24, 72 appears at 26, 106 of the form.
struct placed {
    const char* name;
    int left, top, width, height;
    // nullptr leaves the caption unchecked, while an empty string demands an empty caption.
    const char* caption;
    const char* hint;
};

// Two overlaps are intended. GroupBox1 spans 8 to 649 across and 160 to 393 down, which covers the
// memos and the three session buttons. Button2 spans 248 to 409 and 400 to 449, which encloses
// ButtonOption4. The two exit hints differ on purpose of the table: one ends in an exclamation
// mark.
constexpr placed main_controls[] = {
    {"SpeedBar", 0, 0, 656, 41, "", ""},
    {"SpeedButton2", 8, 8, 31, 31, "", "Bye, bye"},
    {"SpeedButton1", 624, 8, 31, 31, "", "Info about the proggy"},
    {"Label1", 111, 48, 425, 16, nullptr, ""},
    {"Panel1", 24, 72, 617, 81, "", ""},
    {"Title1", 0, 5, 617, 20, nullptr, ""},
    {"Title2", 2, 34, 615, 23, nullptr, ""},
    {"Title3", 0, 61, 617, 20, nullptr, ""},
    {"Option1", 24, 160, 473, 97, "", ""},
    {"ButtonOption1", 504, 192, 137, 33, "&Qualification session", "Run qualification session"},
    {"Option2", 24, 264, 473, 81, "", ""},
    {"ButtonOption2", 504, 288, 137, 33, "&Race session", "Run race session"},
    {"Option3", 24, 352, 473, 33, "", ""},
    {"ButtonOption3", 504, 352, 137, 33, "&Standings", "Generate statistics and standings"},
    {"ButtonOption4", 251, 408, 153, 41, "Exit Veltora", "Bye, bye !"},
    {"Button2", 248, 400, 161, 49, "OK", "Close the results view"},
    {"GroupBox1", 8, 160, 641, 233, "", ""},
    {"ListBox2", 8, 16, 625, 208, "", ""},
};

TEST_P(layout_test, every_control_stands_where_the_layout_puts_it) {
    ASSERT_TRUE(start());
    for (const placed& p : main_controls) {
        SCOPED_TRACE(p.name);
        vcl::TControl* c = form().FindControl(p.name);
        // Stops the test before a missing control is dereferenced.
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Left(), p.left);
        EXPECT_EQ(c->Top(), p.top);
        EXPECT_EQ(c->Width(), p.width);
        EXPECT_EQ(c->Height(), p.height);
        if (p.caption) {
            EXPECT_EQ(c->Caption(), p.caption);
        }
        EXPECT_EQ(c->Hint(), p.hint);
    }
    // The status line is not in the table: alBottom sets its place, so only its size is compared.
    // Both bars are 656 wide, 8 less than the form's Width, which includes the frame.
    EXPECT_EQ(form().StatusLine->Width(), 656);
    EXPECT_EQ(form().StatusLine->Height(), 26);
    EXPECT_EQ(form().StatusLine->Align, vcl::TAlign::alBottom);
    EXPECT_EQ(form().SpeedBar->Align, vcl::TAlign::alTop);
    // The table's positions hold only under the right parent, so one child of each container is
    // checked.
    EXPECT_EQ(form().SpeedButton1->Parent(), form().SpeedBar);
    EXPECT_EQ(form().Title2->Parent(), form().Panel1);
    EXPECT_EQ(form().ListBox2->Parent(), form().GroupBox1);
}

TEST_P(layout_test, the_window_is_fixed_with_its_colour_font_and_edition_caption) {
    ASSERT_TRUE(start());
    win::TMainForm& f = form();
    EXPECT_EQ(f.ClassName, "TMainForm");
    // Only the window caption depends on the edition; the application title below is the same for
    // both and carries no version.
    EXPECT_EQ(f.Caption(),
              ed().is(edition_id::veltwin) ? "Veltora 1.0" : "Veltora 1.0a WIn for DOS");
    EXPECT_EQ(prog->Application.Title, "Veltora");
    EXPECT_EQ(f.Left(), 72);
    EXPECT_EQ(f.Top(), 42);
    EXPECT_EQ(f.Width(), 664);
    EXPECT_EQ(f.Height(), 526);
    EXPECT_TRUE(f.SystemMenu);
    EXPECT_TRUE(f.MinimizeBox);
    EXPECT_FALSE(f.MaximizeBox);
    EXPECT_EQ(f.Color(), vcl::rgb(0xfd, 0xff, 0xea));
    EXPECT_EQ(f.Font().Name, "MS Sans Serif");
    EXPECT_EQ(f.Font().Height, 14);
    EXPECT_TRUE(f.ShowHints);
    // Compares addresses: the form must show its own MainMenu object, the one the other tests
    // search for items.
    EXPECT_EQ(f.Menu, &f.MainMenu);
}

TEST_P(layout_test, titles_buttons_memos_and_list_have_their_looks) {
    ASSERT_TRUE(start());
    win::TMainForm& f = form();
    // Holds the base class pointer so that labels, buttons, a memo and the status line can share
    // one loop; pixels is compared with the font's Height.
    struct look {
        vcl::TControl* c;
        vcl::TColor colour;
        int pixels;
        bool bold;
    };
    for (const look& l :
         {look{f.Title1, vcl::clRed, 17, true}, look{f.Title2, vcl::clBlue, 17, true},
          look{f.Title3, vcl::clGreen, 17, true}, look{f.ButtonOption1, vcl::clNavy, 13, false},
          look{f.ButtonOption2, vcl::clNavy, 13, false},
          look{f.ButtonOption3, vcl::clNavy, 13, false},
          look{f.ButtonOption4, vcl::clRed, 13, true}, look{f.Option1, vcl::clBlack, 13, false},
          look{f.StatusLine, vcl::clBlack, 15, false}}) {
        SCOPED_TRACE(l.c->Name);
        EXPECT_EQ(l.c->Font().Color, l.colour);
        EXPECT_EQ(l.c->Font().Height, l.pixels);
        EXPECT_EQ(l.c->Font().Bold, l.bold);
        EXPECT_EQ(l.c->Font().Name, "MS Sans Serif");
        // All these controls need the same charset, whatever their colour or size.
        EXPECT_EQ(l.c->Font().Charset, vcl::TFontCharset::east_europe);
    }
    // Title1 and Title3 are as wide as Panel1, so centring the text in the label centres it on the
    // panel; transparency lets the panel's white show through.
    for (vcl::TLabel* t : {f.Title1, f.Title2, f.Title3}) {
        EXPECT_EQ(t->Alignment, vcl::TAlignment::taCenter);
        EXPECT_TRUE(t->Transparent);
    }
    EXPECT_TRUE(f.Label1->Transparent);
    EXPECT_EQ(f.Panel1->Color(), vcl::clWhite);
    EXPECT_EQ(f.Panel1->BevelOuter, vcl::TBevelCut::bvNone);
    // The memos serve as plain explanatory text: no border, no stop for the Tab key, and an arrow
    // in place of the text cursor.
    for (vcl::TMemo* m : {f.Option1, f.Option2, f.Option3}) {
        SCOPED_TRACE(m->Name);
        EXPECT_EQ(m->Color(), vcl::rgb(0xd5, 0xff, 0xff));
        EXPECT_FALSE(m->Border);
        EXPECT_FALSE(m->TabStop);
        EXPECT_TRUE(m->ArrowCursor);
        EXPECT_TRUE(m->OEMConvert);
        // The comparison gives false for Option1 and true for the other two, so Option1 is the one
        // memo that is not read-only.
        EXPECT_EQ(m->ReadOnly, m != f.Option1);
    }
    EXPECT_EQ(f.ListBox2->Color(), vcl::rgb(0xea, 0xff, 0xff));
    EXPECT_EQ(f.ListBox2->Font().Name, "Courier");
    EXPECT_EQ(f.ListBox2->Font().Height, 15);
    // A fixed pitch keeps the columns of text lines aligned in the list.
    EXPECT_TRUE(f.ListBox2->Font().FixedPitch);
    EXPECT_TRUE(f.ListBox2->Font().Bold);
    EXPECT_EQ(f.ListBox2->Font().Color, vcl::clNavy);
    // Two pixels more than the font height of 15, which leaves some space between rows.
    EXPECT_EQ(f.ListBox2->ItemHeight, 17);
    EXPECT_EQ(f.Button2->Glyph, "GLYPH_OK");
    EXPECT_FALSE(f.SpeedButton1->Glyph.empty());
    EXPECT_FALSE(f.SpeedButton2->Glyph.empty());
}

TEST_P(layout_test, the_results_view_starts_hidden_and_disabled) {
    ASSERT_TRUE(start());
    // The casts give the braced list a single element type; pointers to different classes would
    // not deduce one.
    for (vcl::TControl* c : {static_cast<vcl::TControl*>(form().Button2),
                             static_cast<vcl::TControl*>(form().GroupBox1),
                             static_cast<vcl::TControl*>(form().ListBox2)}) {
        EXPECT_FALSE(c->Visible()) << c->Name;
        // Hidden alone is not enough: the view's controls must be disabled as well until a view
        // opens.
        EXPECT_FALSE(c->Enabled()) << c->Name;
    }
    EXPECT_TRUE(form().ButtonOption4->CanFocus());
    // Button2 lies under ButtonOption4, and GroupBox1 over the memos and session buttons.
    auto all = form().AllControls();
    // Gives a control's index in AllControls(); a higher index means it lies further to the front.
    auto at = [&](vcl::TControl* c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
    EXPECT_LT(at(form().Button2), at(form().ButtonOption4));
    EXPECT_GT(at(form().GroupBox1), at(form().ButtonOption3));
    EXPECT_GT(at(form().GroupBox1), at(form().Option1));
}

TEST_P(layout_test, the_memos_hold_their_explanations) {
    ASSERT_TRUE(start());
    // The whole list is compared, so number and order of lines and the trailing blanks count. The
    // two literals without a comma between them form one line, ending in "new ", and the sentence
    // goes on in the next entry.
    EXPECT_EQ(form().Option1->Lines(),
              (std::vector<std::string>{
                  "The util will run Nascar 2 and you will qualify at the selected track.",
                  "Remember: ", "         a) use the track as mentioned above,",
                  "         b) save the qualify results to the NNqual file (NN-race number),",
                  "         c) exit the track and save your game\".",
                  "Util will then compare your qualify results to the 'real' drivers times and "
                  "new ",
                  "starting grid will be generated."}));
    EXPECT_EQ(
        form().Option2->Lines(),
        (std::vector<std::string>{
            "The util run the sim and you must restore your game (after qual/during race).",
            "After end of race: ", "   a) save your results to the NNrace file (NN-race number).",
            "   b) if wrecked use 'Accelerate' feature and the save game.",
            "   c) exit the sim."}));
    EXPECT_EQ(form().Option3->Lines(),
              (std::vector<std::string>{
                  "After each race standings will be generated, basing on the race results.",
                  "Remember: do not use this option if your race is not over !"}));
}

// File with Exit, the season tools' menu "Season" between it and Help, and Help with About.
TEST_P(layout_test, the_menu_has_file_exit_season_and_help_about_with_hints) {
    ASSERT_TRUE(start());
    const auto& bar = form().MainMenu.Items();
    // The sizes are asserted before the entries are indexed, here and for each submenu.
    ASSERT_EQ(bar.size(), 3u);
    EXPECT_EQ(bar[0]->Caption, "File");
    ASSERT_EQ(bar[0]->Items().size(), 1u);
    EXPECT_EQ(bar[0]->Items()[0]->Caption, "E&xit");
    EXPECT_EQ(bar[0]->Items()[0]->Hint, "Application exit");
    EXPECT_EQ(bar[1]->Caption, "Season");
    // Captions with their hints in menu order. The marked letters C, U, N, P and R must stay
    // distinct for each key to pick one item; "Career" marks its r because C belongs to the check.
    const std::vector<std::pair<std::string, std::string>> items = {
        {"&Check the season...", "Check the race updates of this and every later race"},
        {"&Undo the last standings...", "Take back the standings of the last race"},
        {"&New season...", "Archive this season and start a new one"},
        {"Season &page", "Open the season page with your browser"},
        {"Ca&reer page", "Open the career page with your browser"}};
    ASSERT_EQ(bar[1]->Items().size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(bar[1]->Items()[i]->Caption, items[i].first);
        EXPECT_EQ(bar[1]->Items()[i]->Hint, items[i].second);
    }
    EXPECT_EQ(bar[2]->Caption, "&Help");
    EXPECT_EQ(bar[2]->Hint, "Help");
    ASSERT_EQ(bar[2]->Items().size(), 1u);
    EXPECT_EQ(bar[2]->Items()[0]->Caption, "&About...");
    EXPECT_EQ(bar[2]->Items()[0]->Hint, "Show program information");
}

TEST_P(layout_test, the_about_box_shows_the_edition_version) {
    ASSERT_TRUE(start());
    win::TAboutBox& a = *prog->AboutBox;
    EXPECT_EQ(a.ClassName, "TAboutBox");
    EXPECT_EQ(a.Caption(), "About");
    EXPECT_TRUE(a.ClientSize);
    EXPECT_EQ(a.Width(), 367);
    EXPECT_EQ(a.Height(), 262);
    EXPECT_EQ(a.Position, vcl::TPosition::poScreenCenter);
    EXPECT_EQ(a.ProductName->Caption(), "Veltora");
    EXPECT_EQ(a.ProductName->Left(), 74);
    EXPECT_EQ(a.ProductName->Top(), 20);
    // The version text and the label's left edge and width change together. The longer text starts
    // at 36 and is 273 wide, the shorter at 44 and 259 wide, so both are centred at about 173.
    bool win = ed().is(edition_id::veltwin);
    EXPECT_EQ(a.Version->Caption(),
              win ? "Version 1.0 CTS (99-05-10) for Win" : "Version 1.1 (99-05-10) - Win for DOS");
    EXPECT_EQ(a.Version->Left(), win ? 44 : 36);
    EXPECT_EQ(a.Version->Top(), 57);
    EXPECT_EQ(a.Version->Width(), win ? 259 : 273);
    EXPECT_EQ(a.Version->Height(), 20);
    for (vcl::TLabel* l : {a.ProductName, a.Version}) {
        EXPECT_EQ(l->Font().Color, vcl::clWhite);
        EXPECT_EQ(l->Font().Height, 17);
        EXPECT_EQ(l->Color(), vcl::clGray);
    }
    EXPECT_EQ(a.Panel1->Color(), vcl::rgb(0xf5, 0xf8, 0xb1));
    EXPECT_EQ(a.Panel1->BevelOuter, vcl::TBevelCut::bvLowered);
    EXPECT_EQ(a.Panel1->BevelInner, vcl::TBevelCut::bvRaised);
    EXPECT_EQ(a.ProgramIcon->Width(), 31);
    EXPECT_EQ(a.ProgramIcon->Height(), 23);
    // The picture is scaled to the 31 by 23 box and not shown at its own size.
    EXPECT_TRUE(a.ProgramIcon->Stretch);
    EXPECT_EQ(a.OKButton->Caption(), "OK");
    // The default button also answers the Enter key.
    EXPECT_TRUE(a.OKButton->Default);
    // Centred in the box: (367 - 92) / 2 is 137 when rounded down.
    EXPECT_EQ(a.OKButton->Left(), 137);
    EXPECT_EQ(a.OKButton->Top(), 222);
    EXPECT_EQ(a.OKButton->Width(), 92);
    EXPECT_EQ(a.OKButton->Height(), 30);
}

}  // namespace

VELTORA_WINDOWS_EDITIONS(layout_test);
