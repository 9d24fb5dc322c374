// The front-end services of the DOS edition: notices are message windows, typed lines come from
// the line editor, the screen is handed over around each simulator run, and the results views
// are the result screens.
#pragma once

#include "notices/frontend.hpp"

namespace velt::dos {

class screen_kit;
class results_screens;

class dos_frontend : public frontend {
  public:
    dos_frontend(screen_kit& kit, results_screens& results) : kit_(kit), results_(results) {}

    int message(const notice& n) override;
    // The line editor at y 50; a host path as typed ("/home/me/sim/nascar.exe") becomes its DOS
    // form ("z:\home\me\sim\nascar.exe").
    void ask_simulator_path(std::string& path, std::size_t width) override;
    std::string editor_line(int posy, const std::string& title, std::size_t size) override;
    void simulator_starting() override;
    void simulator_ended() override;
    // The menu again after the session's simulator step; false once graphics mode is lost.
    bool session_goes_on() override;
    void display_qualify_results() override;
    void display_race_results() override;
    void display_standings() override;

    // Graphics mode could not be entered again after a simulator run. The "Graphics error" text
    // has been printed; the session finishes its restoring without a screen (notices are not
    // shown) and the menu loop then ends the program with status 1.
    bool graphics_lost() const { return graphics_lost_; }

  private:
    screen_kit& kit_;
    results_screens& results_;
    bool graphics_lost_ = false;
};

}  // namespace velt::dos
