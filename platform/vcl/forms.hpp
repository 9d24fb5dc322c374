// Forms and the application object. A form is the top-level control: a window class name (so
// the window can be found by class), a border style, an optional main menu, and the modal
// result of a dialog. The application holds the backend, the current hint and the main form.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend.hpp"
#include "controls.hpp"
#include "menus.hpp"

namespace vcl {

class TApplication;

enum class TFormBorderStyle { bsSingle, bsDialog };
enum class TPosition { poDesigned, poScreenCenter };

class TForm : public TControl {
  public:
    TForm(TApplication& app, std::string class_name, std::string name);
    ~TForm() override;

    const std::string ClassName;  // the window class, e.g. "TMainForm"
    TFormBorderStyle BorderStyle = TFormBorderStyle::bsSingle;
    bool SystemMenu = true;
    bool MinimizeBox = true;
    bool MaximizeBox = true;
    TPosition Position = TPosition::poDesigned;
    // Width and Height name the client area instead of the whole window.
    bool ClientSize = false;
    bool ShowHints = false;  // hints of the controls shown (tool tips, status line)
    TMainMenu* Menu = nullptr;
    TControl* ActiveControl = nullptr;
    int ModalResult = mrNone;
    std::function<void()> OnCreate;

    TApplication& Application() const { return app_; }

    // Makes a control of this form; the form owns it.
    template <class T>
    T* Make(TControl* parent, std::string name) {
        auto c = std::make_unique<T>(parent, std::move(name));
        T* raw = c.get();
        owned_.push_back(std::move(c));
        return raw;
    }
    // Every control of the form, in creation order (which is also the order of their windows).
    std::vector<TControl*> AllControls() const;
    TControl* FindControl(const std::string& name) const;

    void Show();
    void Hide();
    // Closes the form; closing the main form ends the application.
    void Close();
    int ShowModal();
    bool Shown() const { return shown_; }

    // A character typed on the form (with Alt or, outside an editable memo, without): clicks the
    // reachable button whose caption marks that character with "&". True when one was clicked.
    bool DialogChar(char c);
    // ENTER on the form: clicks the focused button, else the default button.
    bool DialogEnter();

  private:
    TApplication& app_;
    std::vector<std::unique_ptr<TControl>> owned_;
    bool shown_ = false;
};

class TApplication {
  public:
    explicit TApplication(vcl::backend& b) : backend_(b) {}

    backend& Backend() const { return backend_; }
    std::string Title;
    TForm* MainForm = nullptr;

    // The hint of what lies under the mouse (or of the menu item being chosen).
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint);
    std::function<void()> OnHint;

    int MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
        return backend_.message_box(*this, text, caption, flags);
    }
    // The document opened with the user's program for its kind (ShellExecute); false when not.
    bool OpenDocument(const std::string& path) { return backend_.open_document(path); }

    // Ends the program with this exit status once control returns to the message loop (or at
    // once, when the loop never ran).
    void Terminate(int exit_code);
    bool Terminated() const { return terminated_; }
    int ExitCode() const { return exit_code_; }

    // Shows the main form and runs the message loop; returns the exit status.
    int Run();

  private:
    backend& backend_;
    std::string hint_;
    bool terminated_ = false;
    int exit_code_ = 0;
};

}  // namespace vcl
