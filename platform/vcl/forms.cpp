#include "forms.hpp"

#include "dialogs.hpp"

namespace vcl {

TForm::TForm(TApplication& app, std::string class_name, std::string name)
    : TControl(control_kind::form, nullptr, std::move(name)),
      ClassName(std::move(class_name)),
      app_(app) {
    SetVisible(false);
}

TForm::~TForm() {
    if (shown_) app_.Backend().hide(*this);
}

std::vector<TControl*> TForm::AllControls() const {
    std::vector<TControl*> out;
    for (const auto& c : owned_) out.push_back(c.get());
    return out;
}

TControl* TForm::FindControl(const std::string& name) const {
    for (const auto& c : owned_)
        if (c->Name == name) return c.get();
    return nullptr;
}

void TForm::Show() {
    SetVisible(true);
    shown_ = true;
    app_.Backend().show(*this);
}

void TForm::Hide() {
    SetVisible(false);
    app_.Backend().hide(*this);
}

void TForm::Close() {
    if (app_.MainForm == this) {
        app_.Terminate(app_.ExitCode());
        return;
    }
    if (ModalResult == mrNone) ModalResult = mrCancel;
    Hide();
}

int TForm::ShowModal() {
    ModalResult = mrNone;
    SetVisible(true);
    shown_ = true;
    app_.Backend().run_modal(*this);
    SetVisible(false);
    return ModalResult;
}

bool TForm::DialogChar(char c) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (const auto& ctl : owned_) {
        if (ctl->kind != control_kind::button) continue;
        if (accelerator_of(ctl->Caption()) != c || !ctl->CanFocus()) continue;
        ctl->Click();
        return true;
    }
    return false;
}

bool TForm::DialogEnter() {
    TControl* target = nullptr;
    if (ActiveControl && ActiveControl->kind == control_kind::button && ActiveControl->CanFocus())
        target = ActiveControl;
    for (const auto& ctl : owned_) {
        if (target) break;
        if (ctl->kind == control_kind::button && static_cast<TButton*>(ctl.get())->Default &&
            ctl->CanFocus())
            target = ctl.get();
    }
    if (!target) return false;
    target->Click();
    return true;
}

void TApplication::SetHint(std::string hint) {
    if (hint == hint_) return;
    hint_ = std::move(hint);
    if (OnHint) OnHint();
}

void TApplication::Terminate(int exit_code) {
    exit_code_ = exit_code;
    if (terminated_) return;
    terminated_ = true;
    backend_.quit(*this);
}

int TApplication::Run() {
    if (terminated_) return exit_code_;
    if (MainForm) MainForm->Show();
    backend_.run(*this);
    return exit_code_;
}

bool TOpenDialog::Execute() {
    return app_.Backend().open_dialog(*this);
}

namespace {

TMenuItem* find_in(const std::vector<std::unique_ptr<TMenuItem>>& items, const std::string& name) {
    for (const auto& i : items) {
        if (i->Name == name) return i.get();
        if (TMenuItem* sub = find_in(i->Items(), name)) return sub;
    }
    return nullptr;
}

}  // namespace

TMenuItem* TMainMenu::Find(const std::string& name) const {
    return find_in(items_, name);
}

}  // namespace vcl
