// The copies of the season file that the season tools keep in the util directory: NNundo.pts,
// veltora.pts as race NN's merge found it, and NNredo.pts, veltora.pts as the undo of race NN
// found it. A copy says itself what it is, so that undo never puts a stranger's bytes in place
// of the season:
//   offset 0   4 bytes  magic "VSC" and 0x1A (a text viewer stops there)
//          4   1 byte   kind (copy_kind)
//          5   1 byte   the race NN
//          6   1 byte   flags: bit 0 set when there was a season file (an empty one included)
//          7   1 byte   0
//          8   4 bytes  the season file's length L (0 without a season file)
//         12   4 bytes  CRC-32 of its L bytes
//         16   4 bytes  CRC-32 of bytes 0 to 15
//         20   L bytes  the season file
// The copies of the version before had no header: the season file's bytes alone, none for no
// season file (check tells such a copy of undo apart, see old_copy).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "formats/season_file.hpp"
#include "host.hpp"

namespace velt::undo_copy {

namespace field {
inline constexpr std::size_t magic = 0;
inline constexpr std::size_t kind = 4;
inline constexpr std::size_t race = 5;
inline constexpr std::size_t flags = 6;
inline constexpr std::size_t reserved = 7;
inline constexpr std::size_t length = 8;
inline constexpr std::size_t crc = 12;
inline constexpr std::size_t header_crc = 16;
}  // namespace field
inline constexpr std::size_t header_size = 20;
inline constexpr std::size_t header_crc_covers = field::header_crc;
inline constexpr std::string_view magic = {"VSC\x1a", 4};
inline constexpr std::uint8_t had_season_flag = 0x01;

// The largest season file a copy holds: the largest the season file's own reader takes, so that
// every season the standings keep can be taken back, and nothing larger is ever read in place of
// one.
inline constexpr std::uint32_t max_season_size = std::uint32_t(season_file::max_file_size);
static_assert(season_file::max_file_size <= UINT32_MAX, "the header's length field is 32 bits");
// The longest line of a season file, for telling an old copy.
inline constexpr std::size_t max_line_chars = season_file::load_line_chars;

inline constexpr std::string_view undo_ending = "undo.pts";
inline constexpr std::string_view redo_ending = "redo.pts";

enum class copy_kind : std::uint8_t { undo = 1, redo = 2 };

struct header {
    copy_kind kind = copy_kind::undo;
    std::uint8_t race = 0;
    bool had_season = false;
    std::uint32_t length = 0;
    std::uint32_t crc = 0;
};

// The header_size bytes of a header.
std::string encode_header(const header& h);
// A header from its bytes; nothing when they are too few, the magic or the header's CRC is
// wrong, or a field holds what no copy writes.
std::optional<header> decode_header(std::string_view bytes);

// A whole copy in memory: the header and the season file's bytes.
std::string encode(copy_kind kind, int race, bool had_season, std::string_view season);

enum class problem {
    none,
    missing,
    not_a_file,   // a link, a directory, a FIFO or a device
    cut_short,    // fewer bytes than the header gives
    too_large,    // more bytes than the header gives, or than a season file can have
    damaged,      // a header or season bytes that fail their checksum
    other_race,   // the copy of another race, or of the other kind
    unreadable,   // a read failed
    old_refused,  // a copy without header that is not a season file
};

struct checked {
    problem p = problem::none;
    header h;                      // when p is none (an old copy's values are worked out)
    std::uint64_t payload_at = 0;  // where the season file's bytes start in the copy
    bool old_copy = false;         // a copy without header, taken as a season file
};

// Checks the open file `f` as a copy of kind `kind` for race `race`: the header and the length
// of the file against it, and the CRC over the season bytes, read in chunks. A copy of undo
// without header (the version before wrote one) is taken only when it reads as a season file:
// for race 1 an empty one (no season file then), otherwise text lines of a season file's width
// that end with a line end, with no control character; the race it was kept for cannot be told.
checked check_open(host& h, file_id f, copy_kind kind, int race);

// Opens the copy at `path` and checks it: the copy open for reading when it is whole, else
// no_file with the problem in `c`. A name that is not a plain file (a link, a FIFO, a device)
// is refused before it is opened, so that no read waits on it.
file_id open_checked(host& h, std::string_view path, copy_kind kind, int race, checked& c);

// What a refused copy is, for notices ("damaged", "cut short", ...).
std::string_view problem_text(problem p);

}  // namespace velt::undo_copy
