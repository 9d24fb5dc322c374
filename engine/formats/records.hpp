// The two records of the season engine. No file stores a record whole: the readers fill them
// field by field, so the layout here is free.
#pragma once

#include <cstdint>
#include <string>

#include "formats/name_text.hpp"

namespace velt {

// Longest texts the records keep; longer stored names are cut in the record only.
inline constexpr std::size_t driver_name_chars = 29;
inline constexpr std::size_t short_name_chars = 17;
inline constexpr std::size_t full_name_chars = 39;
inline constexpr std::size_t car_short_name_chars = 29;
inline constexpr std::size_t car_file_name_chars = 12;
inline constexpr std::size_t user_name_chars = 29;

// One driver: the field of the current race, or one line of the season.
// The integer fields hold values in the edition's integer width (edition::record_int).
struct drivers {
    name_text driver_name;  // in the record: a long season holds no heap string per driver
    std::string short_name;
    std::int32_t driver_number = 0;
    std::int32_t qual_pos = 0;
    float qual_speed = 0.0f;
    std::uint32_t qual_time = 0;
    std::int32_t finish_pos = 0;
    std::int32_t laps_led = 0;
    std::int32_t laps_completed = 0;
    std::int32_t points = 0;
    std::int32_t wins = 0;
    std::int32_t poles = 0;
    std::int32_t starts = 0;
    std::int32_t offset = 0;  // byte position of the driver's lap-time slot in the saved game
    std::int32_t top_5 = 0;
    std::int32_t top_10 = 0;
    std::int32_t best = 0;
    std::int32_t worst = 0;
    // Whether the starting grid gave this entry a lap time (write_grid). An entry without one
    // keeps its saved-game slot as the simulator wrote it and is listed after the timed ones.
    bool timed = false;
};

// One car file's values, the eight performance bounds in the order the file stores them.
struct cars {
    std::uint32_t power_min = 0;
    std::uint32_t power_max = 0;
    std::uint32_t traction_min = 0;
    std::uint32_t traction_max = 0;
    std::uint32_t drag_min = 0;
    std::uint32_t drag_max = 0;
    std::uint32_t agression_min = 0;
    std::uint32_t agression_max = 0;
    std::uint32_t car_number = 0;
    std::string full_name;
    std::uint32_t full_name_len = 0;
    std::string name;
    std::uint32_t name_len = 0;
    std::string CAR_name;
};

}  // namespace velt
