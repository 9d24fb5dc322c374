// The main window's start, its handlers and the engine's front-end services.
#include "main_form.hpp"

#include "about_box.hpp"
#include "messages.hpp"
#include "startup_probe.hpp"

namespace velt::win {

TMainForm::TMainForm(vcl::TApplication& app, const edition& e, const season_maker& make)
    : TForm(app, "TMainForm", "MainForm"),
      ed(e),
      settings(window_edition_of(e)),
      OpenDialog1(app, "OpenDialog1") {
    build_layout();
    engine_ = make(*this);
    OnCreate = [this] { FormCreate(); };
    // The journal is read before the race checks, so what a crash left is put back even when a
    // check then fails. No other program may work on the season while this one runs.
    if (engine_->hold_season() != outcome::done || engine_->load_state() != outcome::done ||
        engine_->recover() != outcome::done || engine_->check_race_start() != outcome::done) {
        Close();
        Application().Terminate(1);
        return;
    }
    const session_view race = engine_->view();
    Title1->SetCaption(Title1->Caption() + std::string(race.race_text));
    Title2->SetCaption(Title2->Caption() + std::string(race.event_name));
    Title3->SetCaption(Title3->Caption() + std::string(race.track_file));
}

void TMainForm::FormCreate() {
    Application().OnHint = [this] { ShowHint(); };
    outcome patched = engine_->make_car_patches();
    if (patched == outcome::refused || patched == outcome::write_failed) {
        Close();
        Application().Terminate(1);
    }
}

void TMainForm::ShowHint() {
    StatusLine->SetSimpleText(Application().Hint());
}

void TMainForm::HelpAbout() {
    if (AboutBox) AboutBox->ShowModal();
}

void TMainForm::FileExitItemClick() {
    Close();
}

int TMainForm::show(const window_message& m) {
    return message(m.as_notice());
}

std::string TMainForm::current_race_text() const {
    return std::string(engine_->view().race_text);
}

std::string TMainForm::util_file(const std::string& name) {
    std::string dir = engine_->disk().current_directory();
    if (!dir.empty() && dir.back() != '\\') dir += '\\';
    return dir + name;
}

void TMainForm::ButtonOption1Click() {
    if (refused_after_season_change()) return;
    if (qualify_done) {
        show(messages::already_qualified);
        return;
    }
    session_started = true;
    for (;;) {
        outcome o = engine_->qualifying_session();
        if (o == outcome::unsuccessful) {
            if (show(messages::qualifying_unsuccessful) == answer_retry) continue;
            return;
        }
        // Anything else but done has been told by the engine (a failed write: the session can be
        // run again once the disk is fixed).
        if (o != outcome::done) return;
        break;
    }
    display_qualify_results();
    show(messages::qualifying_successful);
    qualify_done = true;
}

void TMainForm::ButtonOption2Click() {
    if (refused_after_season_change()) return;
    if (race_done) {
        show(messages::race_already_run);
        return;
    }
    if (!engine_->disk().exists(
            util_file(current_race_text() + std::string(views::qualify.file_ending)))) {
        show(messages::qualifying_not_completed);
        return;
    }
    session_started = true;
    for (;;) {
        outcome o = engine_->race_session();
        if (o == outcome::unsuccessful) {
            if (show(messages::race_unsuccessful) == answer_retry) continue;
            return;
        }
        if (o != outcome::done) return;
        break;
    }
    display_race_results();
    show(messages::race_successful);
    race_done = true;
}

void TMainForm::ButtonOption3Click() {
    if (refused_after_season_change()) return;
    if (standings_done) {
        show(messages::standings_already_made);
        return;
    }
    outcome scored = engine_->standings_session();
    // Only a race without its report is "not over"; any other failure the engine has told.
    if (scored == outcome::no_race_report) show(messages::race_not_over);
    if (scored != outcome::done) return;
    display_standings();
    message({std::string(messages::standings_made_title),
             messages::standings_made_text(current_race_text() +
                                           std::string(views::standings.file_ending)),
             notice_icon::information,
             notice_buttons::ok,
             {},
             0});
    // A failed advance has been told; the race is in the season all the same, and the journal's
    // merge mark lets the next start complete the advance. Making the standings again in this
    // run would count the race twice.
    engine_->store_next_race();
    standings_done = true;
}

void TMainForm::Button2Click() {
    Button2->SetVisible(false);
    Button2->SetEnabled(false);
    GroupBox1->SetVisible(false);
    GroupBox1->SetEnabled(false);
    ButtonOption4->SetVisible(true);
    ButtonOption4->SetEnabled(true);
}

void TMainForm::display_view(const results_view& view) {
    std::string name = current_race_text() + std::string(view.file_ending);
    std::optional<std::vector<std::string>> report = engine_->report_lines(name, view_line_chars);
    std::vector<std::string> lines;
    for (std::string line : report.value_or(std::vector<std::string>{})) {
        if (view.stop_at_empty_line && line == "\n") break;
        if (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    display_lines(std::string(view.caption), view.font_points, lines);
    // A report that cannot be read was not stored: the view stays empty and says nothing.
    if (!report) return;
    message({std::string(messages::stored_title),
             std::string(view.notice_head) + name + std::string(messages::stored_tail),
             notice_icon::information,
             notice_buttons::ok,
             {},
             0});
}

int TMainForm::message(const notice& n) {
    // Measuring the way to the main window: the notices before it are answered unseen.
    if (velt::startup_probe::answers_notices())
        return n.buttons == notice_buttons::retry_cancel ? answer_cancel
               : n.buttons == notice_buttons::yes_no     ? answer_no
                                                         : answer_ok;
    unsigned flags = n.buttons == notice_buttons::retry_cancel ? vcl::mb_retry_cancel
                     : n.buttons == notice_buttons::yes_no     ? vcl::mb_yes_no
                                                               : vcl::mb_ok;
    switch (n.icon) {
        case notice_icon::error:
            flags |= vcl::mb_icon_error;
            break;
        case notice_icon::warning:
            flags |= vcl::mb_icon_warning;
            break;
        case notice_icon::information:
            flags |= vcl::mb_icon_information;
            break;
    }
    int button = Application().MessageBox(n.text, n.title, flags);
    if (button == vcl::id_retry) return answer_retry;
    if (button == vcl::id_ok) return answer_ok;
    if (button == vcl::id_yes) return answer_yes;
    if (button == vcl::id_no) return answer_no;
    return answer_cancel;  // Cancel, Abort and a closed box
}

void TMainForm::ask_simulator_path(std::string& path, std::size_t width) {
    OpenDialog1.Title = std::string(simulator_dialog_title);
    OpenDialog1.FileName = path;
    if (!OpenDialog1.Execute()) return;  // no choice: the previous name stays
    path = OpenDialog1.FileName.substr(0, width > 0 ? width - 1 : 0);
}

std::string TMainForm::editor_line(int, const std::string&, std::size_t) {
    return {};  // the DOS edition's typed line; the Windows editions never ask for one
}

}  // namespace velt::win
