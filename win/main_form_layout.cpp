// The main window's layout: every control's place, size, text, hint, colour and font.
#include "art.hpp"
#include "main_form.hpp"

namespace velt::win {
namespace {

using vcl::rgb;

constexpr vcl::TColor window_colour = rgb(0xfd, 0xff, 0xea);
constexpr vcl::TColor memo_colour = rgb(0xd5, 0xff, 0xff);
constexpr vcl::TColor list_colour = rgb(0xea, 0xff, 0xff);

// Heights in pixels, as TFont::Height takes them. The results views carry their own sizes in
// points (font_points), so the two must not be mixed.
constexpr int window_font_pixels = 14;
constexpr int title_font_pixels = 17;
constexpr int button_font_pixels = 13;
constexpr int memo_font_pixels = 13;
constexpr int list_font_pixels = 15;
// Two pixels more than the list font; the list's 208 pixels then hold 12 full rows (12 * 17 =
// 204).
constexpr int list_item_height = 17;
constexpr int status_font_pixels = 15;

// The credit line under the speed bar.
constexpr const char* credit_text = "Veltora - a season manager for the truck series";

// Gives the controls one face and the East European character set. A control that needs another
// face changes the returned copy, as the results list does.
vcl::TFont font(int pixels, vcl::TColor colour = vcl::clBlack, bool bold = false) {
    vcl::TFont f;
    f.Name = "MS Sans Serif";
    f.Height = pixels;
    f.Color = colour;
    f.Bold = bold;
    f.Charset = vcl::TFontCharset::east_europe;
    return f;
}

// The text is centred in a label of fixed width, so the caption can grow after the layout is built
// without the label being moved.
void title(vcl::TLabel* l, int left, int top, int width, int height, const char* text,
           vcl::TColor colour) {
    l->SetBounds(left, top, width, height);
    l->SetCaption(text);
    l->Alignment = vcl::TAlignment::taCenter;
    l->Transparent = true;
    l->SetFont(font(title_font_pixels, colour, true));
}

// Makes an edit control pass for a block of plain text: no border, no stop for the Tab key, and
// the arrow in place of the text cursor. The lines are taken by value and moved on, so callers can
// pass a braced list.
void memo(vcl::TMemo* m, int left, int top, int width, int height, bool read_only,
          std::vector<std::string> lines) {
    m->SetBounds(left, top, width, height);
    m->Border = false;
    m->SetColor(memo_colour);
    m->SetFont(font(memo_font_pixels));
    m->ArrowCursor = true;
    m->TabStop = false;
    m->OEMConvert = true;
    m->ReadOnly = read_only;
    m->SetLines(std::move(lines));
}

// The size is fixed so that the session buttons form one column. At left 504 they end at 504 + 137
// = 641, level with the right edge of the title panel (24 + 617).
void session_button(vcl::TButton* b, int left, int top, const char* caption, const char* hint) {
    b->SetBounds(left, top, 137, 33);
    b->SetCaption(caption);
    b->SetHint(hint);
    b->SetFont(font(button_font_pixels, vcl::clNavy));
}

}  // namespace

// Must run first in the window's constructor: the season is made after it, and the titles are then
// completed from the captions set here. Handlers are only attached at this point; engine_ is still
// null, so nothing here may call one that uses it. Controls made later lie above earlier ones, so
// the order of the Make calls matters wherever bounds overlap.
void TMainForm::build_layout() {
    // This is the outer size. The controls are laid out in 656 by 480, and the remaining 8 and 46
    // pixels go to the frame, the title bar and the menu.
    SetBounds(72, 42, 664, 526);
    SetCaption(settings.caption);
    MaximizeBox = false;
    SetColor(window_colour);
    vcl::TFont form_font;
    form_font.Height = window_font_pixels;
    SetFont(form_font);
    // Hints also reach the status bar, through the application's OnHint that FormCreate sets.
    ShowHints = true;

    SpeedBar = Make<vcl::TPanel>(this, "SpeedBar");
    SpeedBar->SetBounds(0, 0, 656, 41);
    SpeedBar->Align = vcl::TAlign::alTop;
    SpeedBar->SetFont(font(window_font_pixels));

    SpeedButton2 = Make<vcl::TSpeedButton>(SpeedBar, "SpeedButton2");
    SpeedButton2->SetBounds(8, 8, 31, 31);
    SpeedButton2->SetHint("Bye, bye");
    SpeedButton2->Glyph = art::exit_glyph;
    SpeedButton2->OnClick = [this] { FileExitItemClick(); };

    SpeedButton1 = Make<vcl::TSpeedButton>(SpeedBar, "SpeedButton1");
    SpeedButton1->SetBounds(624, 8, 31, 31);
    SpeedButton1->SetHint("Info about the proggy");
    SpeedButton1->Glyph = art::info_glyph;
    // The layout does not create the About box; while the AboutBox pointer is null, HelpAbout does
    // nothing.
    SpeedButton1->OnClick = [this] { HelpAbout(); };

    Label1 = Make<vcl::TLabel>(this, "Label1");
    Label1->SetBounds(111, 48, 425, 16);
    Label1->SetCaption(credit_text);
    Label1->Transparent = true;
    Label1->SetFont(font(window_font_pixels));

    Panel1 = Make<vcl::TPanel>(this, "Panel1");
    Panel1->SetBounds(24, 72, 617, 81);
    Panel1->SetColor(vcl::clWhite);
    Panel1->BevelOuter = vcl::TBevelCut::bvNone;
    Title1 = Make<vcl::TLabel>(Panel1, "Title1");
    // The three captions are only beginnings and end in a space on purpose: the constructor
    // appends the race's data, so race text "05" gives "Welcome to Race no 05".
    title(Title1, 0, 5, 617, 20, "Welcome to Race no ", vcl::clRed);
    Title2 = Make<vcl::TLabel>(Panel1, "Title2");
    title(Title2, 2, 34, 615, 23, "Event name: ", vcl::clBlue);
    Title3 = Make<vcl::TLabel>(Panel1, "Title3");
    title(Title3, 0, 61, 617, 20, "Track name: ", vcl::clGreen);

    Option1 = Make<vcl::TMemo>(this, "Option1");
    memo(Option1, 24, 160, 473, 97, false,
         {"The util will run Nascar 2 and you will qualify at the selected track.",
          "Remember: ", "         a) use the track as mentioned above,",
          "         b) save the qualify results to the NNqual file (NN-race number),",
          "         c) exit the track and save your game\".",
          "Util will then compare your qualify results to the 'real' drivers times and new ",
          "starting grid will be generated."});
    ButtonOption1 = Make<vcl::TButton>(this, "ButtonOption1");
    // Top 192 centres the button on its memo: 160 + 97 / 2 and 192 + 33 / 2 both give 208. The two
    // pairs below keep to the same rule, so a memo and its button should be moved together.
    session_button(ButtonOption1, 504, 192, "&Qualification session", "Run qualification session");
    ButtonOption1->OnClick = [this] { ButtonOption1Click(); };

    Option2 = Make<vcl::TMemo>(this, "Option2");
    memo(Option2, 24, 264, 473, 81, true,
         {"The util run the sim and you must restore your game (after qual/during race).",
          "After end of race: ", "   a) save your results to the NNrace file (NN-race number).",
          "   b) if wrecked use 'Accelerate' feature and the save game.", "   c) exit the sim."});
    ButtonOption2 = Make<vcl::TButton>(this, "ButtonOption2");
    session_button(ButtonOption2, 504, 288, "&Race session", "Run race session");
    ButtonOption2->OnClick = [this] { ButtonOption2Click(); };

    Option3 = Make<vcl::TMemo>(this, "Option3");
    memo(Option3, 24, 352, 473, 33, true,
         {"After each race standings will be generated, basing on the race results.",
          "Remember: do not use this option if your race is not over !"});
    ButtonOption3 = Make<vcl::TButton>(this, "ButtonOption3");
    session_button(ButtonOption3, 504, 352, "&Standings", "Generate statistics and standings");
    ButtonOption3->OnClick = [this] { ButtonOption3Click(); };

    // Button2 comes before ButtonOption4 in the order of controls, so the exit button lies above
    // it and a results view hides the exit button to show its OK button.
    Button2 = Make<vcl::TButton>(this, "Button2");
    // These bounds (248 to 409 across, 400 to 449 down) enclose the exit button's (251 to 404, 408
    // to 449), so only one of the two can be on view at a time. Button2Click hides this one and
    // brings the exit button back.
    Button2->SetBounds(248, 400, 161, 49);
    Button2->SetCaption("OK");
    Button2->Glyph = art::ok_glyph;
    Button2->SetHint("Close the results view");
    Button2->SetFont(font(window_font_pixels));
    Button2->SetVisible(false);
    Button2->SetEnabled(false);
    Button2->OnClick = [this] { Button2Click(); };

    ButtonOption4 = Make<vcl::TButton>(this, "ButtonOption4");
    ButtonOption4->SetBounds(251, 408, 153, 41);
    ButtonOption4->SetCaption("Exit Veltora");
    ButtonOption4->SetHint("Bye, bye !");
    ButtonOption4->SetFont(font(button_font_pixels, vcl::clRed, true));
    ButtonOption4->OnClick = [this] { FileExitItemClick(); };

    GroupBox1 = Make<vcl::TGroupBox>(this, "GroupBox1");
    // Covers the three memos and their buttons, which lie between 160 and 385, but stops at 393,
    // above the OK button at 400. The race titles, which end at 153, stay in sight.
    GroupBox1->SetBounds(8, 160, 641, 233);
    GroupBox1->SetFont(font(window_font_pixels));
    GroupBox1->SetVisible(false);
    GroupBox1->SetEnabled(false);

    ListBox2 = Make<vcl::TListBox>(GroupBox1, "ListBox2");
    ListBox2->SetBounds(8, 16, 625, 208);
    ListBox2->SetColor(list_colour);
    vcl::TFont list_font = font(list_font_pixels, vcl::clNavy, true);
    // Reports are plain text, so their columns line up only in a fixed-pitch face; this replaces
    // the proportional one that font() sets.
    list_font.Name = "Courier";
    list_font.FixedPitch = true;
    ListBox2->SetFont(list_font);
    ListBox2->ItemHeight = list_item_height;
    // The list has its own flags besides the group box's: showing the group alone would not bring
    // it up, while hiding the group, as Button2Click does, takes the list out of sight too.
    ListBox2->SetVisible(false);
    ListBox2->SetEnabled(false);

    StatusLine = Make<vcl::TStatusBar>(this, "StatusLine");
    StatusLine->SetBounds(0, 454, 656, 26);
    StatusLine->Align = vcl::TAlign::alBottom;
    // ShowHint writes through SetSimpleText, which needs the bar in its single-panel mode.
    StatusLine->SimplePanel = true;
    StatusLine->SetFont(font(status_font_pixels));

    // Set before the engine exists, because the engine may ask for the simulator's path while the
    // window is still starting. The dialog's title and file name are filled in at each request.
    OpenDialog1.Filter = std::string(simulator_dialog_filter);
    build_menu();
}

// Add returns the new item, which then takes its handler or its own sub-items. Each reference is
// used up before the next Add at its level, so none has to survive one.
void TMainForm::build_menu() {
    vcl::TMenuItem& file = MainMenu.Add("File1", "File", "");
    vcl::TMenuItem& exit = file.Add("FileExitItem", "E&xit", "Application exit");
    exit.OnClick = [this] { FileExitItemClick(); };
    vcl::TMenuItem& season = MainMenu.Add("Season1", "Season", "The season tools");
    season
        .Add("SeasonCheckItem", "&Check the season...",
             "Check the race updates of this and every later race")
        .OnClick = [this] { SeasonCheckClick(); };
    season
        .Add("SeasonUndoItem", "&Undo the last standings...",
             "Take back the standings of the last race")
        .OnClick = [this] { SeasonUndoClick(); };
    season.Add("SeasonNewItem", "&New season...", "Archive this season and start a new one")
        .OnClick = [this] { SeasonNewClick(); };
    season.Add("SeasonPageItem", "Season &page", "Open the season page with your browser").OnClick =
        [this] { SeasonPageClick(); };
    // The access key is the r because &Check already has the C; the keys of this menu are C, U, N,
    // P and R, and a new item needs one that is still free.
    season.Add("SeasonCareerItem", "Ca&reer page", "Open the career page with your browser")
        .OnClick = [this] { SeasonCareerClick(); };
    vcl::TMenuItem& help = MainMenu.Add("Help1", "&Help", "Help");
    vcl::TMenuItem& about = help.Add("HelpAboutItem", "&About...", "Show program information");
    about.OnClick = [this] { HelpAbout(); };
    // The form gets a pointer to its own member, not a copy, and only once the menu is complete.
    Menu = &MainMenu;
}

}  // namespace velt::win
