// What the interactive and automatic modes remember of their last qualifying, in velsim.ses in
// the simulator directory: the race qualified and the car values of every truck of its field.
// The season manager writes the race's values into the car files just before a race (and puts
// the trucks' own values back after it); it starts a qualifying with the car files as they are.
// So a truck whose values differ from those remembered means the race of that qualifying was
// prepared, and values as remembered mean a qualifying. The saved game's grid and race.cfg do
// not tell: the grid is there before another qualifying as well as before the race, and
// race.cfg is patched alike for both.
//
//   # velsim: the car values of its last qualifying (other values now mean the race)
//   race = 5
//   car = tr01.trk 90 110 90 110 90 110 50 80
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host.hpp"
#include "inputs.hpp"

namespace velt::sim {

inline constexpr std::string_view memory_file_name = "velsim.ses";

struct remembered_car {
    std::string file;
    std::array<std::uint32_t, car_offsets::value_count> values{};
};

struct session_memory {
    int race = 0;
    std::vector<remembered_car> cars;
};

std::string memory_text(int race, const inputs& in);
// Nothing when the text is not a memory this stand-in wrote (a damaged file is no memory).
std::optional<session_memory> parse_memory(std::string_view text);

std::optional<session_memory> read_memory(host& h, std::string_view sim_dir);
// False when the file could not be written (h.last_error() says why).
bool write_memory(host& h, std::string_view sim_dir, int race, const inputs& in);

// Whether a truck of the field now has other car values than the memory holds for it: the
// season manager has written the race's values. Trucks the memory does not know count for
// nothing; file names are compared as DOS compares them, case aside.
bool race_values_written(const session_memory& m, const inputs& in);

}  // namespace velt::sim
