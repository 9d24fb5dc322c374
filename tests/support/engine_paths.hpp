// Sets the parts of an engine as the start-up would leave them for a workspace, so that a test
// can run one operation without running the whole start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine.hpp"
#include "workspace.hpp"

namespace velt::test {

// The workspace part of `w`: start_path, the util folder (lower case) and the simulator.
workspace_state workspace_part(const workspace& w);

// The race part of race `race` with `number_of_cars` trucks: race_number, no, the event and the
// track (calendar_cars stays 0, as no calendar line was read).
race_state race_part(int race, std::uint32_t number_of_cars, std::string event_name = {},
                     std::string track_file = {});

// The engine at race `r`: its race part, and its paths made afresh from its workspace part as the
// race-start check makes them (race_paths_of).
void enter_race(engine& e, race_state r);

// The workspace part of `w`, the race part `race` and the race's paths as the race-start check
// makes them: with the track's two (the saved game and the track's data file) when the race part
// names a track.
void preset_paths(engine& e, const workspace& w, race_state race);
// The same for race_part(race, number_of_cars), which names no track.
void preset_paths(engine& e, const workspace& w, int race, std::uint32_t number_of_cars);

// The field of `trucks` as read_drivers2 leaves it: their records first in the season table
// (names, short names and numbers), lineup.counter and number_of_cars their count.
void field_of(engine& e, const std::vector<truck>& trucks);

// A field whose qualifying order is `order` (lineup.counter its size), the player `user_name`,
// timed by speed (time_speed 1) or by lap time (0).
field_state field_part(const std::vector<drivers>& order, std::string user_name,
                       std::uint8_t time_speed = 1);

}  // namespace velt::test
