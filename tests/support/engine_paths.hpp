// Sets the paths and race values of an engine as the start-up would leave them for a workspace,
// so that a test can run one operation without running the whole start.
#pragma once

#include "engine.hpp"
#include "workspace.hpp"

namespace velt::test {

// start_path, current_dir, the simulator paths (drivers_path, nascar_path, gameopts_path, ...),
// race_number, no, qual_path and grid_path for `race`, and number_of_cars.
void preset_paths(engine& e, const workspace& w, int race, std::uint32_t number_of_cars);

}  // namespace velt::test
