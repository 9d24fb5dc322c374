// The program start of the Windows editions, in its order: the application and its title, the
// main window (its constructor runs the start-up of the season), FormCreate, the About box, and
// the message loop. The executables and the tests run the same start.
#pragma once

#include <memory>

#include "about_box.hpp"
#include "formats/edition.hpp"
#include "forms.hpp"
#include "main_form.hpp"
#include "season_interface.hpp"

namespace velt::win {

class program {
  public:
    program(vcl::backend& b, const edition& ed, season_maker make)
        : Application(b), ed_(ed), make_(std::move(make)) {}

    vcl::TApplication Application;
    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TAboutBox> AboutBox;

    // Steps 1 to 3. True when the window may be shown; false after a start-up failure, with the
    // exit status in Application.ExitCode().
    bool start();
    // Step 4: the About box and the message loop; returns the exit status.
    int run();

  private:
    edition ed_;
    season_maker make_;
};

}  // namespace velt::win
