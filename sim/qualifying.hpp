// A qualifying session: one lap per truck, and the qualifying results file NNqual.stn the
// player saves, in speed or time form. Its lines, in DOS text:
//
//   Qualifying results, race NN
//   Pos No  Driver                     Speed       Lap        (time form: "Time" for "Lap",
//   --- --- ------------------------- ---------- ---------    and no speed column)
//   one row per truck in qualifying order:
//     column 0 position, 4 truck number, 8 short name (25 wide), 35 speed (speed form),
//     47 lap time: "29.123" below a minute, " 1:02.345" from a minute on (two characters
//     before the colon)
//
// The player's row is the first line holding the player's short name, and in speed form no line
// up to it holds "Time": where a faster truck's row would hold either, the player's row moves up
// in front of it (the positions follow the rows).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "control.hpp"
#include "inputs.hpp"
#include "rng.hpp"

namespace velt::sim {

namespace qual_columns {
inline constexpr std::size_t position = 0;
inline constexpr std::size_t number = 4;
inline constexpr std::size_t name = 8;
inline constexpr std::size_t name_width = 25;
inline constexpr std::size_t speed = 35;
inline constexpr std::size_t speed_width = 10;
inline constexpr std::size_t time = 47;
}  // namespace qual_columns

struct qualifying {
    track_info track;                   // completed (length and lap known)
    std::vector<std::uint32_t> lap_ms;  // entry-list order
    std::vector<std::size_t> order;     // entry indexes in row order of the results file
};

// With a skill (0 to 100), the player's lap comes from it rather than from the car file: from 3 %
// slower than an average truck's lap at 0 to 3 % faster at 100, give or take the day's form,
// drawn after every other truck's lap, so that the rest of the field laps as without it.
qualifying run_qualifying(const inputs& in, const track_info& track, rng& r,
                          std::optional<int> skill = std::nullopt);

// The results file's text ("\n" line ends; written in DOS text mode). Without the player,
// the file a broken save leaves.
std::string qualifying_text(const inputs& in, const qualifying& q, int race, lap_form form,
                            bool with_player = true);

// A lap in milliseconds as the results file writes it.
std::string lap_text(std::uint32_t ms);
// Speed for a lap at the track, in its unit (miles an hour).
double lap_speed(const track_info& t, std::uint32_t ms);

// The race number's text, two digits at least.
std::string race_text(int race);

}  // namespace velt::sim
