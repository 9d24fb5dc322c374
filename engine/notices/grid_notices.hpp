// The notices of the qualifying evaluation.
#pragma once

#include <string>

#include "notices/notices.hpp"

namespace velt::grid_notice {

// A line of the real qualifying file names no entry of the race.
notice_text unmatched_entry(const std::string& car_number, const std::string& name);
// The qualifying results file holds no line of the player.
notice_text player_result_missing(const std::string& stn_qual_path);
// The saved game is longer than any saved game of the simulator: no grid is written into it.
notice_text saved_game_too_large(const std::string& bin_path);

}  // namespace velt::grid_notice
