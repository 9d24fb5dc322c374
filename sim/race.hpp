// A race: the trucks start in the order of the lap times in the saved game, run lap by lap at
// paces drawn from their performance ranges (as the car files hold them for the race), and some
// retire; the race results file NNrace.stn the player saves lists every truck in finishing
// order. Its lines, in DOS text, five header lines without an empty line, then the rows:
//
//   Race results, race NN at T
//   L laps of X miles, N trucks, strength S, temperature 75.0, wind 5.0 from NE
//   Winner's race time 1:02:03.456, average speed 145.123
//   P  St   No   Driver                     Lap Led Status
//   -- ---- ---- -------------------------  --- --- --------
//   one row per truck: column 0 finishing position, 3 starting position, 8 truck number (the
//   car file's byte), 13 full name (25 wide), 40 laps completed, 44 laps led, 48 status
//   ("Running" or "Accident")
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control.hpp"
#include "inputs.hpp"
#include "rng.hpp"

namespace velt::sim {

namespace race_columns {
inline constexpr std::size_t finish = 0;
inline constexpr std::size_t start = 3;
inline constexpr std::size_t number = 8;
inline constexpr std::size_t name = 13;
inline constexpr std::size_t name_width = 25;
inline constexpr std::size_t laps = 40;
inline constexpr std::size_t led = 44;
inline constexpr std::size_t status = 48;
inline constexpr std::size_t header_lines = 5;
inline constexpr std::size_t broken_lines = 3;  // a broken save stops inside the header
}  // namespace race_columns

struct race_row {
    std::size_t index = 0;  // entry-list index
    int start = 0;          // starting position, from 1
    int laps = 0;           // laps completed
    int led = 0;
    bool running = true;
    double seconds = 0;  // race time at the last completed lap
};

struct race_run {
    track_info track;            // completed
    int laps = 0;                // race length
    std::vector<race_row> rows;  // finishing order
};

// `slot_ms`: the lap time of each entry as the saved game's slots hold it.
race_run run_race(const inputs& in, const track_info& track,
                  const std::vector<std::uint32_t>& slot_ms, int laps, rng& r);

// The results file's text ("\n" line ends); `broken` stops inside the header.
std::string race_results_text(const inputs& in, const race_run& run, int race, bool broken);

}  // namespace velt::sim
