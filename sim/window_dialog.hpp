// The interactive mode in a window of its own, for a display without a terminal (the DOS edition
// closes its window while the simulator runs, and a desktop start has no terminal): the
// season's races with the next one chosen, the session in a key or a click, whether to save,
// what was saved. Drawn with the graphics layer, on whatever presenter is in use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "control.hpp"
#include "host.hpp"
#include "inputs.hpp"

namespace velt::sim {

// Runs the dialog on the graphics layer's current presenter, which it opens and closes.
// Returns the program's exit status: 0 after a session or after leaving, 4 when saving failed,
// -1 when the presenter cannot open its display (nothing was shown).
int window_dialog(host& h, std::string_view sim_dir, const control& c, const inputs& in);

// A window of text under a title, until a key or a click (the demo launcher's closing summary
// when it has no terminal). 0 when shown, -1 when the presenter cannot open its display.
int summary_window(const std::string& title, const std::string& text);

// The lines a text takes in the window: its own lines, broken at blanks to the window's width,
// as many as the window holds (the last of them saying that lines were left out).
std::vector<std::string> summary_lines(const std::string& text);

}  // namespace velt::sim
