// The interactive mode on a terminal: the season's races with the next one chosen, the session
// in a key or two, what was saved. Every prompt takes a line; an empty line takes the choice in
// brackets, and the end of the input leaves without saving.
#pragma once

#include <iosfwd>
#include <string_view>

#include "control.hpp"
#include "host.hpp"
#include "inputs.hpp"

namespace velt::sim {

// Returns the program's exit status: 0 after a session or after leaving, 4 when saving failed.
int console_dialog(host& h, std::string_view sim_dir, const control& c, const inputs& in,
                   std::istream& keys, std::ostream& screen);

}  // namespace velt::sim
