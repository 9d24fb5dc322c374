// What differs between the terminal and the Windows build of the stand-in: how the interactive
// mode talks to the user and how a refusal reaches them.
#pragma once

#include <string>
#include <string_view>

#include "control.hpp"
#include "host.hpp"
#include "inputs.hpp"

namespace velt::sim {

// The interactive mode; returns the program's exit status.
int run_interactive(host& h, std::string_view sim_dir, const control& c, const inputs& in);

// `velsim --summary TITLE`: the text in a window of its own under the title, until the user
// closes it; the program's exit status (6 when there is nothing to show it on).
int show_summary(const std::string& title, const std::string& text);

// Tells the user why the stand-in does not run. `interactive`: the user is watching (the
// Windows build then shows a message box; a scripted run never waits for anyone).
void tell_refusal(const std::string& why, bool interactive);

}  // namespace velt::sim
