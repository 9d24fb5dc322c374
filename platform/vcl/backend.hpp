// A backend turns the control objects into something a user sees: real windows (Win32) or
// nothing at all (headless, for tests). The objects call it whenever a property changes.
#pragma once

#include <string>

#include "controls.hpp"

namespace vcl {

class TForm;
class TApplication;
class TOpenDialog;

class backend {
  public:
    virtual ~backend() = default;

    virtual void changed(TControl& c, prop p) = 0;
    virtual void focus(TControl& c) = 0;
    virtual void show(TForm& f) = 0;
    virtual void hide(TForm& f) = 0;
    // Shows the form and runs messages until its ModalResult is set; then hides it.
    virtual void run_modal(TForm& f) = 0;
    // Runs messages until the application is terminated.
    virtual void run(TApplication& app) = 0;
    // Ends the message loop (called when the main form closes).
    virtual void quit(TApplication& app) = 0;
    // A message box of the application, modal to its windows; returns the button (id_ok,
    // id_cancel, ...).
    virtual int message_box(TApplication& app, const std::string& text, const std::string& caption,
                            unsigned flags) = 0;
    virtual bool open_dialog(TOpenDialog& d) = 0;
    // Opens a document (a file path) with the program the user has for its kind; false when the
    // system could not.
    virtual bool open_document(const std::string& path) = 0;
};

}  // namespace vcl
