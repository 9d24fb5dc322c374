// The main window of the two Windows editions: the current race, the three session buttons
// with their explanations, the results view laid over them, the About box and exit. It is also
// the engine's front-end: message boxes, the open dialog at first start and the results views.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dialogs.hpp"
#include "formats/edition.hpp"
#include "forms.hpp"
#include "messages.hpp"
#include "notices/frontend.hpp"
#include "results_views.hpp"
#include "season_interface.hpp"
#include "window_edition.hpp"

namespace velt::win {

class TAboutBox;

class TMainForm : public vcl::TForm, public frontend {
  public:
    // Builds the window from its layout, then runs load_state and check_race_start; on a
    // failure it closes and ends the program with exit status 1, never shown.
    TMainForm(vcl::TApplication& app, const edition& ed, const season_maker& make);

    const edition ed;
    const window_edition settings;

    vcl::TMainMenu MainMenu{"MainMenu"};
    vcl::TPanel* SpeedBar;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TLabel* Label1;
    vcl::TPanel* Panel1;
    vcl::TLabel* Title1;
    vcl::TLabel* Title2;
    vcl::TLabel* Title3;
    vcl::TMemo* Option1;
    vcl::TButton* ButtonOption1;
    vcl::TMemo* Option2;
    vcl::TButton* ButtonOption2;
    vcl::TMemo* Option3;
    vcl::TButton* ButtonOption3;
    vcl::TButton* Button2;
    vcl::TButton* ButtonOption4;
    vcl::TGroupBox* GroupBox1;
    vcl::TListBox* ListBox2;
    vcl::TStatusBar* StatusLine;
    vcl::TOpenDialog OpenDialog1;

    TAboutBox* AboutBox = nullptr;

    // Which sessions ran in this run of the program.
    bool qualify_done = false;
    bool race_done = false;
    bool standings_done = false;
    // A qualification or race session was begun in this run (undo then needs a restart), and the
    // Season menu changed the season under this run (the sessions then need one).
    bool session_started = false;
    bool season_changed = false;

    // Handlers.
    void FormCreate();
    void ShowHint();
    void HelpAbout();
    void FileExitItemClick();
    void ButtonOption1Click();
    void ButtonOption2Click();
    void ButtonOption3Click();
    void Button2Click();
    // The menu "Season" (season_menu.cpp).
    void SeasonCheckClick();
    void SeasonUndoClick();
    void SeasonNewClick();
    void SeasonPageClick();
    void SeasonCareerClick();
    // Opens a page of the util directory with the browser, or tells that there is none yet
    // (`missing`) or that it could not be opened (`not_opened`).
    void open_page(const std::string& name, std::string (*missing)(const std::string&),
                   std::string (*not_opened)(const std::string&));

    // The engine's front-end services.
    int message(const notice& n) override;
    void ask_simulator_path(std::string& path, std::size_t width) override;
    std::string editor_line(int posy, const std::string& title, std::size_t size) override;
    void simulator_starting() override {}
    void simulator_ended() override {}
    void display_qualify_results() override { display_view(views::qualify); }
    void display_race_results() override { display_view(views::race); }
    void display_standings() override { display_view(views::standings); }

    season& engine() { return *engine_; }

  private:
    void build_layout();
    void build_menu();
    void display_view(const results_view& view);
    // Shows `lines` in the results view under `caption`.
    void display_lines(const std::string& caption, int font_points,
                       const std::vector<std::string>& lines);
    // After the Season menu changed the season, the sessions of this run are refused.
    bool refused_after_season_change();
    // A Yes or No question of the Season menu: true for Yes.
    bool ask(const std::string& question);
    int show(const window_message& m);
    // The race number as the titles and the reports' names give it ("05").
    std::string current_race_text() const;
    // The file of that name in the util directory (the current one while the window runs).
    std::string util_file(const std::string& name);

    std::unique_ptr<season> engine_;
};

// The path prompt's title and filter at first start.
inline constexpr std::string_view simulator_dialog_title =
    "Please select your nascar99 starting file (exe) ";
inline constexpr std::string_view simulator_dialog_filter =
    "Executables (EXE)|*.exe|Batch files (BAT)|*.bat";

}  // namespace velt::win
