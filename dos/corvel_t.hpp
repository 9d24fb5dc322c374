// The main program of the DOS edition: graphics mode and the engine's start-up, then the menu
// loop that runs the qualification, race and standings sessions and chains them on 'y'.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "dos_frontend.hpp"
#include "engine.hpp"
#include "results_screens.hpp"
#include "screen_kit.hpp"

namespace velt::dos {

class corvel_t_program {
  public:
    // `out` is the text screen: the farewell and the graphics error go there.
    corvel_t_program(host& h, std::ostream& out);

    // The whole run; returns the exit status. Graphics come from the presenter in use
    // (bgi::use_presenter).
    int run();

    // The parts, in the order they are made (the engine keeps a reference to the front-end).
    dos_frontend fe;
    engine eng;
    screen_kit kit;
    results_screens results;

  private:
    void menu_loop();
    void move_highlight(int option);
    // Each session returns the key of the session it flows into, or 0 for the menu.
    int qualification();
    int race_session();
    int standings_session();
    // Runs `session` (qualifying or race) until it is done, offering another try after an
    // unsuccessful run; true when done.
    bool run_session(outcome (engine::*session)(), const struct menu_message& try_again);
    // After a session has run the simulator: leave when graphics mode could not come back.
    void check_graphics() const;
    int show(const struct menu_message& m, std::string_view second_line = {});

    std::ostream& out_;
    std::uint8_t key = 0;
    std::uint8_t key1 = 0;
    bool go_out = false;
};

}  // namespace velt::dos
