// A workspace ready for a whole race weekend of race 1 at "tst": the state file, simulator
// directory and calendar of test::workspace::standard, and the race update (entry list, grid
// marker, the real drivers' qualifying results in speed form, the race car settings). Used by
// the native weekend tests and, through make_gui_workspace, by the tests under Wine.
#pragma once

#include <string>
#include <vector>

#include "workspace.hpp"

namespace velt::test {

inline constexpr int weekend_race = 1;
inline constexpr int weekend_trucks = 6;
inline constexpr const char* weekend_event = "Test 200";
inline constexpr const char* weekend_track = "tst";

void weekend_workspace(workspace& ws);

// What the simulator leaves in its directory after a session, for an in-process simulator:
// the saved game and sim\01qual.stn with the player's lap, or sim\01race.stn.
void simulator_saves_qualifying(workspace& ws, const std::string& player_speed);
void simulator_saves_race(workspace& ws);

}  // namespace velt::test
