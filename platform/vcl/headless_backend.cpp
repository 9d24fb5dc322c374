/*
 * Stands in for the user without any window: clicks, hovers and typed characters go straight to
 * the controls' own methods. Message box and open dialog calls are recorded first, then answered
 * from the front of their queues, so scripted answers must be queued in the order the program will
 * ask.
 */
#include "headless_backend.hpp"

namespace vcl {

bool headless_backend::click(TControl& c) {
    if (!c.CanFocus()) return false;
    c.Click();
    return true;
}

void headless_backend::hover(TControl* c) {
    if (!c || !c->Form()) return;
    TForm* f = c->Form();
    if (f->ShowHints) f->Application().SetHint(c->EffectiveHint());
}

void headless_backend::hover_menu(const TMenuItem* item, TApplication& app) {
    app.SetHint(item ? item->Hint : std::string());
}

bool headless_backend::type(TForm& f, char c) {
    return f.DialogChar(c);
}

void headless_backend::run_modal(TForm& f) {
    events.push_back("modal " + f.ClassName);
    if (on_modal) on_modal(f);
    if (f.ModalResult == mrNone && !f.DialogEnter()) f.ModalResult = mrCancel;
    events.push_back("end modal " + f.ClassName);
}

void headless_backend::run(TApplication&) {
    // Nothing to wait for: the test is the user, and acts after Run returns.
    loop_ran = true;
}

int headless_backend::message_box(TApplication&, const std::string& text,
                                  const std::string& caption, unsigned flags) {
    boxes.push_back({caption, text, flags});
    events.push_back("box " + caption);
    if (on_box) {
        int a = on_box(boxes.back());
        // A result of 0 or less is no answer: the script decides then, while a positive one leaves
        // the queue untouched.
        if (a > 0) return a;
    }
    if (box_answers.empty()) return id_ok;
    int a = box_answers.front();
    box_answers.pop_front();
    return a;
}

bool headless_backend::open_dialog(TOpenDialog& d) {
    dialog_titles.push_back(d.Title);
    if (dialog_answers.empty()) return false;
    auto a = dialog_answers.front();
    dialog_answers.pop_front();
    // A nullopt entry is used up like any other, and FileName keeps its value.
    if (!a) return false;
    d.FileName = *a;
    return true;
}

}  // namespace vcl
