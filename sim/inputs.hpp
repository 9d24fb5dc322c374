// What the season manager gives the simulator: the options file race.cfg (carset, field size,
// strength, weather), the carset's entry list in trucks\ and the car files it names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host.hpp"

namespace velt::sim {

// Offsets of race.cfg that the stand-in reads (little-endian).
namespace options_offsets {
inline constexpr std::size_t strength = 0;      // 4 bytes, the real trucks' strength in percent
inline constexpr std::size_t field_size = 21;   // 4 bytes, number of trucks
inline constexpr std::size_t temperature = 45;  // 4 bytes, ten times the temperature
inline constexpr std::size_t wind_dir = 52;     // 1 byte, compass index times 32 from east
inline constexpr std::size_t wind_speed = 53;   // 4 bytes, ten times the wind speed
inline constexpr std::size_t carset = 74;       // 8 bytes, zero-terminated carset name
inline constexpr std::size_t carset_size = 8;
inline constexpr std::size_t min_size = carset + carset_size;
}  // namespace options_offsets

// Offsets of a car file.
namespace car_offsets {
inline constexpr std::size_t number = 28;  // 1 byte
inline constexpr std::size_t values = 31;  // eight 4-byte values, see performance
inline constexpr std::size_t value_count = 8;
inline constexpr std::size_t full_name_len = 63;
inline constexpr std::size_t full_name = 67;
inline constexpr std::size_t max_name = 255;  // longer names are taken as damage
}  // namespace car_offsets

inline constexpr std::string_view accepted_carset = "veltora";
inline constexpr std::size_t max_field = 40;
inline constexpr std::size_t max_entry_name = 12;  // an 8.3 file name

// The car file's values in file order: power, traction, drag, aggression, each min then max.
enum performance : std::size_t {
    power_min,
    power_max,
    traction_min,
    traction_max,
    drag_min,
    drag_max,
    agression_min,
    agression_max
};

struct conditions {
    std::string carset;
    std::uint32_t strength = 100;
    std::uint32_t field_size = 0;
    std::uint32_t temperature = 0;  // tenths
    std::uint8_t wind_dir = 0;
    std::uint32_t wind_speed = 0;  // tenths
};

struct truck {
    std::string file;  // as the entry list names it
    unsigned number = 0;
    std::string full_name, short_name;
    std::array<std::uint32_t, car_offsets::value_count> values{};
};

struct inputs {
    conditions cond;
    std::vector<truck> field;  // entry-list order; 0 is the player
};

struct inputs_result {
    bool ok = false;
    inputs value;
    std::string error;  // why the stand-in refuses to run
};

// Reads race.cfg, trucks\veltora.lst and the car files in the simulator directory `sim_dir`
// (a DOS path). Refuses another carset than veltora, a damaged options file, an empty field
// and missing or damaged car files.
inputs_result read_inputs(host& h, std::string_view sim_dir);

// The wind direction's compass name ("E", "NE", ... from the index times 32).
std::string_view wind_name(std::uint8_t wind_dir);

}  // namespace velt::sim
