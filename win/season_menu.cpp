// The menu "Season": the season check in the results view, taking back the last standings and a
// new season (each asked first), and the season page and the career page opened with the user's
// browser.
#include "formats/race_text.hpp"
#include "main_form.hpp"

namespace velt::win {
namespace {

constexpr const char* check_caption = "Season check";
constexpr int check_font_points = 8;

}  // namespace

bool TMainForm::ask(const std::string& question) {
    return message({std::string(messages::question_title),
                    question,
                    notice_icon::warning,
                    notice_buttons::yes_no,
                    {},
                    0}) == answer_yes;
}

bool TMainForm::refused_after_season_change() {
    if (!season_changed) return false;
    show(messages::season_changed);
    return true;
}

void TMainForm::SeasonCheckClick() {
    display_lines(check_caption, check_font_points, engine_->check_season());
}

void TMainForm::SeasonUndoClick() {
    // The run's own state (the race shown, the files its sessions made) belongs to the season
    // before the undo.
    if (standings_done || session_started) {
        show(messages::undo_refused);
        return;
    }
    const int race = engine_->last_scored_race();
    // With nothing to take back the engine says so; there is nothing to ask.
    if (race >= 1 && !ask(messages::undo_question(race_text(race), engine_->standings_event(race))))
        return;
    if (engine_->undo_standings() == outcome::done) season_changed = true;
}

void TMainForm::SeasonNewClick() {
    const int race = engine_->last_scored_race();
    if (!ask(messages::new_season_question(
            race >= 1 ? race_text(race) : std::string(),
            race >= 1 ? engine_->standings_event(race) : std::string(),
            engine_->next_archive_dir())))
        return;
    if (engine_->new_season() == outcome::done) season_changed = true;
}

void TMainForm::SeasonPageClick() {
    open_page("season.html", messages::no_season_page, messages::page_not_opened);
}

void TMainForm::SeasonCareerClick() {
    open_page("career.html", messages::no_career_page, messages::career_not_opened);
}

void TMainForm::open_page(const std::string& name, std::string (*missing)(const std::string&),
                          std::string (*not_opened)(const std::string&)) {
    const std::string page = util_file(name);
    if (!engine_->disk().exists(page)) {
        message({"Information !",
                 missing(engine_->shown(page)),
                 notice_icon::information,
                 notice_buttons::ok,
                 {},
                 0});
        return;
    }
    if (!Application().OpenDocument(page))
        message({"Error !",
                 not_opened(engine_->shown(page)),
                 notice_icon::error,
                 notice_buttons::ok,
                 {},
                 0});
}

void TMainForm::display_lines(const std::string& caption, int font_points,
                              const std::vector<std::string>& lines) {
    ButtonOption4->SetVisible(false);
    ButtonOption4->SetEnabled(false);
    Button2->SetVisible(true);
    Button2->SetEnabled(true);
    ListBox2->Clear();
    GroupBox1->SetCaption(caption);
    GroupBox1->SetVisible(true);
    GroupBox1->SetEnabled(true);
    vcl::TFont f = ListBox2->Font();
    f.SetSize(font_points);
    ListBox2->SetFont(f);
    ListBox2->SetVisible(true);
    ListBox2->SetEnabled(true);
    for (const std::string& line : lines) ListBox2->Add(line);
    Button2->SetFocus();
}

}  // namespace velt::win
