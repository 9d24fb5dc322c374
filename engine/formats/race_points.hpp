// What leading earns in a race, as the standings score it: the points of the row's place in the
// results and these bonuses. The season page shows a race's bonuses from its race report alone.
#pragma once

#include <cstdint>

namespace velt::race_points {

inline constexpr std::int32_t lap_leader_bonus = 5;  // for every driver who led a lap
inline constexpr std::int32_t most_laps_bonus = 5;   // for the drivers who led the most laps

// The bonuses of a row that led `laps_led` laps in a race whose rows led at most `most_laps_led`:
// the most laps led earn theirs even when nobody led a lap, so then every row has it.
constexpr std::int32_t bonus(std::int32_t laps_led, std::int32_t most_laps_led) {
    return (laps_led > 0 ? lap_leader_bonus : 0) +
           (laps_led == most_laps_led ? most_laps_bonus : 0);
}

}  // namespace velt::race_points
