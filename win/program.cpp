/*
 * Builds the main window, then the About box and message loop; start() must come before run(),
 * which needs its MainForm unless the application has terminated.
 */
#include "program.hpp"

namespace velt::win {

bool program::start() {
    Application.Title = window_edition_of(ed_).application_title;
    MainForm = std::make_unique<TMainForm>(Application, ed_, make_);
    // The constructor can already end the application, and OnCreate must not follow then.
    if (Application.Terminated()) return false;
    if (MainForm->OnCreate) MainForm->OnCreate();
    if (Application.Terminated()) return false;
    Application.MainForm = MainForm.get();
    return true;
}

int program::run() {
    if (Application.Terminated()) return Application.ExitCode();
    AboutBox = std::make_unique<TAboutBox>(Application, window_edition_of(ed_));
    MainForm->AboutBox = AboutBox.get();
    return Application.Run();
}

}  // namespace velt::win
