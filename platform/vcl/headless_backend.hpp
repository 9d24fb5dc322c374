// The headless backend: no windows at all. It keeps what a user would have seen (forms shown,
// message boxes with their title, text and style, the focus) and answers message boxes and open
// dialogs from scripts, so native tests can drive a form through its controls.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend.hpp"
#include "dialogs.hpp"
#include "forms.hpp"

namespace vcl {

struct shown_box {
    std::string caption;
    std::string text;
    unsigned flags = 0;
    unsigned icon() const { return flags & mb_icon_mask; }
    unsigned buttons() const { return flags & mb_buttons_mask; }
};

class headless_backend final : public backend {
  public:
    // Answers to message boxes in order; when empty, id_ok.
    std::deque<int> box_answers;
    // Called for each box before the scripted answer is taken; may return an answer (>0).
    std::function<int(const shown_box&)> on_box;
    // Answers to open dialogs: a file name, or std::nullopt for leaving without a choice.
    std::deque<std::optional<std::string>> dialog_answers;
    // Runs while a modal form is up; when it leaves ModalResult unset, the default button (or
    // else Cancel) ends the form.
    std::function<void(TForm&)> on_modal;

    std::vector<shown_box> boxes;
    std::vector<std::string> dialog_titles;  // titles of the open dialogs, in order
    std::vector<std::string> events;  // "show TMainForm", "box Error !", "modal TAboutBox", "quit"
    TControl* focused = nullptr;
    bool loop_ran = false;

    // What a user can do: click a control they can reach (false when they cannot), move the
    // mouse over a control, type a character on its form (with Alt held or not).
    bool click(TControl& c);
    void hover(TControl* c);
    bool type(TForm& f, char c);
    void hover_menu(const TMenuItem* item, TApplication& app);

    void changed(TControl&, prop) override {}
    void focus(TControl& c) override { focused = &c; }
    void show(TForm& f) override { events.push_back("show " + f.ClassName); }
    void hide(TForm& f) override { events.push_back("hide " + f.ClassName); }
    void run_modal(TForm& f) override;
    void run(TApplication& app) override;
    void quit(TApplication&) override { events.push_back("quit"); }
    int message_box(TApplication& app, const std::string& text, const std::string& caption,
                    unsigned flags) override;
    bool open_dialog(TOpenDialog& d) override;
    // Documents opened, in order; open_document answers `document_opens`.
    std::vector<std::string> documents;
    bool document_opens = true;
    bool open_document(const std::string& path) override {
        documents.push_back(path);
        events.push_back("open " + path);
        return document_opens;
    }
};

}  // namespace vcl
