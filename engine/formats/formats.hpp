// Named offsets and sizes of the binary files the engine reads and writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velt {

namespace state_file {
inline constexpr std::size_t race_number = 0;  // race number + race_bias, modulo 256
inline constexpr std::size_t bgnsep = 1;       // always 1
inline constexpr std::size_t path_length = 2;  // L
inline constexpr std::size_t path = 3;         // L bytes of the simulator path
inline constexpr std::size_t min_length = 3;   // 2 bytes or fewer: damaged
inline constexpr std::size_t max_path = 255;
// Added to the race number in byte 0, so that a state file is not mistaken for a text file.
inline constexpr std::uint8_t race_bias = 0x40;
}  // namespace state_file

namespace entry_list {
inline constexpr std::size_t length_size = 4;  // each entry: a 4-byte length, then the name
inline constexpr std::string_view file_name = "veltora.lst";  // in races\NN\ and in TRUCKS
// The simulator sees no more than 128 trucks of a carset, and a car file's name is a DOS name
// of 12 characters at most: a list longer than 128 entries of names of 255 bytes is no entry
// list, and is not read whole.
inline constexpr std::size_t max_entries = 128;
inline constexpr std::size_t max_name_bytes = 255;
inline constexpr std::uint64_t max_file_size = max_entries * (length_size + max_name_bytes);
}  // namespace entry_list

namespace car_file {
inline constexpr std::size_t truck_number = 28;
inline constexpr std::size_t power_min = 31;
inline constexpr std::size_t power_max = 35;
inline constexpr std::size_t traction_min = 39;
inline constexpr std::size_t traction_max = 43;
inline constexpr std::size_t drag_min = 47;
inline constexpr std::size_t drag_max = 51;
inline constexpr std::size_t agression_min = 55;
inline constexpr std::size_t agression_max = 59;
inline constexpr std::size_t values = power_min;  // the eight values, 4 bytes each
inline constexpr std::size_t values_size = 32;    // bytes 31 to 62
inline constexpr std::size_t full_name_len = 63;
inline constexpr std::size_t full_name = 67;
inline constexpr std::size_t header_read = 39;   // bytes read from offset 28 on
inline constexpr std::size_t name_len_size = 4;  // each stored name: a 4-byte length, then the name
inline constexpr std::string_view player_file = "t_player.trk";  // the player's car file
}  // namespace car_file

namespace options_file {
inline constexpr std::size_t image_size = 94;
inline constexpr std::size_t ai_strength = 0;
inline constexpr std::size_t number_of_cars = 21;
inline constexpr std::size_t zero_field = 37;
inline constexpr std::size_t temperature = 45;
inline constexpr std::size_t wind_dir = 52;
inline constexpr std::size_t wind_speed = 53;
inline constexpr std::size_t one_field = 70;
inline constexpr std::size_t carset_name = 74;
inline constexpr std::size_t carset_name_size = 8;     // "veltora" and a zero byte
inline constexpr std::string_view carset = "veltora";  // the base name of entry_list::file_name
}  // namespace options_file

namespace saved_game {
inline constexpr std::size_t slot_size = 4;
// The simulator's saved game holds one race's state, its slots a few hundred bytes in: a file
// of more than this is no saved game of it, and is not read whole.
inline constexpr std::uint64_t max_size = 16 * 1024 * 1024;
}  // namespace saved_game

inline constexpr std::size_t max_field = 40;      // trucks in one race
inline constexpr std::size_t season_table = 100;  // drivers_data records before it grows
inline constexpr std::size_t copy_chunk = 8192;

}  // namespace velt
