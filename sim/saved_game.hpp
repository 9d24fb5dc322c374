// The saved game the stand-in writes after qualifying, in tracks\T\ under the edition's name.
// The season manager reads and patches only the lap-time slots: a 32-bit little-endian lap time
// in milliseconds per entry, entry k at slot_base + 4 * k. The rest is the stand-in's own:
//
//   0   8 bytes   "velsim" and two zero bytes
//   8   4 bytes   layout version, 1
//   12  4 bytes   race number
//   16  4 bytes   number of trucks
//   20  12 bytes  track name, zero-padded
//   32  4 bytes   the slot base
//   36 .. slot_base - 1: zero (nothing, when the slot base is 36)
//   slot_base .. slot_base + 160: 40 slots, those past the field zero
//
// A slot base below 36 puts the slots over the header; the slots win.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control.hpp"

namespace velt::sim {

namespace saved_game_layout {
inline constexpr std::size_t magic = 0;
inline constexpr std::string_view magic_text = "velsim";
inline constexpr std::size_t version = 8;
inline constexpr std::uint32_t version_value = 1;
inline constexpr std::size_t race = 12;
inline constexpr std::size_t trucks = 16;
inline constexpr std::size_t track = 20;
inline constexpr std::size_t track_size = 12;
inline constexpr std::size_t slot_base = 32;
inline constexpr std::size_t header_size = 36;
inline constexpr std::size_t slot_size = 4;
inline constexpr std::size_t slots = 40;
}  // namespace saved_game_layout

// The file's bytes for these lap times (milliseconds, entry-list order).
std::string saved_game_bytes(const game_file& g, int race, std::string_view track,
                             const std::vector<std::uint32_t>& lap_ms);

// The lap time of each of `count` entries as the slots hold it; 0 where a slot lies past the end
// of the file.
std::vector<std::uint32_t> slot_times(std::string_view bytes, std::uint32_t slot_base,
                                      std::size_t count);

// The starting order from slot times: entry indexes, the fastest first; equal times in entry
// order; entries without a time (0) at the back in entry order.
std::vector<std::size_t> grid_order(const std::vector<std::uint32_t>& times);

}  // namespace velt::sim
