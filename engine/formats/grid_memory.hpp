// The grid memory, veltora.grd in the util directory: the lap-time slots of a saved game as the
// simulator stored them, kept from the evaluation that wrote the starting grid into them until
// the simulator saves the game again. An evaluation run again on the same saved game (the
// player qualified again but saved nothing new) then scales the grid from the simulator's own
// values, not from the grid it wrote itself, and gives the same grid.
//
// The file is one record:
//   offset 0   2 bytes  "VG"
//          2   4 bytes  first slot byte of the saved game (the edition's slot base)
//          6   4 bytes  size of the saved game
//         10   4 bytes  CRC-32 of the saved game as the simulator wrote it (its own slot bytes)
//         14   2 bytes  slot bytes N (at most max_slot_bytes)
//         16   2 bytes  path length L (at most max_path)
//         18   L bytes  the saved game's path
//     18 + L   N bytes  the slot bytes as the simulator stored them
// 18 + L + N   N bytes  the slot bytes as Veltora wrote them
// 18 + L + 2N  4 bytes  CRC-32 of everything before it
// Fields are little-endian. A file that breaks any of this is no memory at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velt::grid_memory {

inline constexpr std::string_view file_name = "veltora.grd";
inline constexpr std::size_t max_slot_bytes = 160;  // 40 slots of 4 bytes
inline constexpr std::size_t max_path = 1024;
inline constexpr std::size_t head_size = 18;     // the fields before the path
inline constexpr std::size_t checksum_size = 4;  // the CRC-32 that ends the file
// The longest file the format allows: the longest path and two slot areas of the most bytes. A
// longer one is no memory, and is never read beyond this.
inline constexpr std::size_t max_file_size =
    head_size + max_path + 2 * max_slot_bytes + checksum_size;

struct record {
    std::string path;  // the saved game
    std::uint32_t offset = 0;
    std::uint32_t game_size = 0;
    std::uint32_t game_crc = 0;
    std::string simulator;  // the slots as the simulator stored them
    std::string veltora;    // the same slots as the grid was written into them
};

std::string encode(const record& r);
std::optional<record> parse(std::string_view file);

// The saved game `game` at `path` as the simulator wrote it. When the memory describes this
// saved game (the same path, slot base, size and, outside the slots, the same bytes) and each of
// its slot bytes is the simulator's or Veltora's, the slots get the simulator's values back.
// Otherwise the simulator has saved the game since, and `game` is its own.
std::string simulator_game(const std::optional<record>& memory, std::string_view path,
                           std::uint32_t offset, std::string game);

// The memory of a grid written into `simulator_game` (the saved game as the simulator wrote it),
// which the saved game now holds as `patched`: the `slot_bytes` from `offset` on. Nothing when
// those slots do not lie within the saved game.
std::optional<record> remember(std::string_view path, std::uint32_t offset, std::size_t slot_bytes,
                               std::string_view simulator_game, std::string_view patched);

}  // namespace velt::grid_memory
