// The season digest, season.dig in the util directory: for each race scored, what the season
// page takes from that race's three reports (NNqual_r.stn, NNrace.stn, NNstand.stn), so that the
// standings' page need not read and parse every earlier race's reports again. It is a view file
// like the page: made by the page, never part of the season, and trusted only where each
// record's reports are still the sizes it names.
//
// The file:
//   offset 0   4 bytes  "VSDG"
//          4   2 bytes  version (1)
//          6   2 bytes  records R (at most max_races)
//          8   R records, each:
//              0   4 bytes  body length B (at most max_record_size)
//              4   B bytes  body (below)
//          4 + B   4 bytes  CRC-32 of the length and the body
// A record's body, its fields one after another:
//   race (2 bytes), then four report marks (the qualifying order report, the race report and
//   the standings report of the race, and the standings report of the race before, which the
//   record's points are told against), each: present (1), size (4), bytes covered by the CRC
//   (4), CRC-32 of those bytes (4);
//   the player's key (text);
//   the qualifying order: found (1), speed mode (1), rows (2), each: position (4), name, speed,
//   time (texts);
//   the result: found (1), event, track (texts), rows (2), each: finish (4), start (4), number,
//   name (texts), laps completed (4), laps led (4);
//   the standings: found (1), event, track (texts), the player's row: present (1), position
//   (4), points (4); then rows (4), each: present (1), position (4), points (4), key (text):
//   every driver of the result and every driver whose points differ from the standings before.
// A text is its length (1 byte) and its bytes. Numbers are little-endian, counts signed 32-bit.
// A file that breaks the header is no digest; a record that breaks its bounds or its CRC ends the
// records taken from the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velt::season_digest {

inline constexpr std::string_view file_name = "season.dig";
inline constexpr std::string_view temp_name = "season.dig.tmp";

inline constexpr std::string_view magic = "VSDG";
inline constexpr std::uint16_t version = 1;
namespace header {
inline constexpr std::size_t magic_at = 0;
inline constexpr std::size_t version_at = 4;
inline constexpr std::size_t records_at = 6;
inline constexpr std::size_t size = 8;
}  // namespace header
inline constexpr std::size_t length_size = 4;    // a record's body length
inline constexpr std::size_t checksum_size = 4;  // the CRC-32 that ends a record
inline constexpr std::size_t mark_size = 13;     // present, size, covered, CRC
inline constexpr std::size_t max_text = 255;     // a text's length is one byte

// Race numbers are held in eight bits.
inline constexpr std::size_t max_races = 255;
// Rows of one table: the qualifying order and the result of one race, and the standings rows
// of one race (its drivers and those whose points changed otherwise).
inline constexpr std::size_t max_qual_rows = 1000;
inline constexpr std::size_t max_result_rows = 1000;
inline constexpr std::size_t max_stand_rows = 100000;
// The longest body a record can have: every table at its most rows and longest texts.
inline constexpr std::size_t max_record_size =
    2 + 4 * mark_size + (1 + max_text) + 4 + max_qual_rows * (4 + 3 * (1 + max_text)) + 1 +
    2 * (1 + max_text) + 2 + max_result_rows * (16 + 2 * (1 + max_text)) + 1 + 2 * (1 + max_text) +
    9 + 4 + max_stand_rows * (9 + 1 + max_text);
// The longest file: a season's records are some kilobytes a race; a digest that would be longer
// is not written, and a file longer than this is never read.
inline constexpr std::uint64_t max_file_size = 64 * 1024 * 1024;

// A report as the record was made from it: its size, and the CRC-32 of its first `covered`
// bytes (what its reader read of it).
struct report_mark {
    bool present = false;
    std::uint32_t size = 0;
    std::uint32_t covered = 0;
    std::uint32_t crc = 0;
    bool operator==(const report_mark&) const = default;
};

// A record's texts are views: of the file's bytes for a record parse gave (the file must
// outlive it), or of texts its maker keeps. A long season's digest is some hundred thousand
// texts, read at every standings, and none of them is copied.
struct qual_line {
    std::int32_t position = 0;
    std::string_view name, speed, time;
};

struct result_line {
    std::int32_t finish = 0, start = 0;
    std::string_view number, name;
    std::int32_t laps_completed = 0, laps_led = 0;
};

// A driver's row in the standings: present = false when the standings do not hold him.
struct standing {
    bool present = false;
    std::int32_t position = 0, points = 0;
    std::string_view key;
};

struct record {
    std::uint16_t race = 0;
    report_mark qual_mark, result_mark, stand_mark, before_mark;
    std::string_view player;  // the key the player's row is of; empty: nobody
    bool qual_found = false;
    bool speed_mode = true;
    std::vector<qual_line> qual;
    bool result_found = false;
    std::string_view result_event, result_track;
    std::vector<result_line> result;
    bool stand_found = false;
    std::string_view stand_event, stand_track;
    bool player_present = false;
    std::int32_t player_position = 0, player_points = 0;
    std::vector<standing> stand;
};

// Whether a record keeps to the format's bounds (its texts, its rows): one that does not is
// never written.
bool fits(const record& r);

// The whole file of `records` (each of which fits).
std::string encode(const std::vector<record>& records);

// One record of a file to be written: its bytes as parse found them in a file (its length, body
// and CRC), copied as they stand when there are any, else the record (which fits), encoded. A
// long season's digest is mostly the records of races done, which no later race changes.
struct entry {
    const record* r = nullptr;
    std::string_view bytes;
};
// `last_at` (when given) gets where the last entry's bytes begin in the file.
std::string encode(std::span<const entry> entries, std::size_t* last_at = nullptr);

// Where a record's standings mark stands in its bytes as encode writes them (from the record's
// length on): after the length, the race and the qualifying and result marks.
inline constexpr std::size_t stand_mark_at = length_size + 2 + 2 * mark_size;
// Writes `m` as the standings mark of the record whose bytes begin at `at` in `file` (an encoded
// file), and the record's CRC again. The record's own standings rows may be put together before
// the report they are the rows of is written, and its mark only once it is.
void set_stand_mark(std::string& file, std::size_t at, const report_mark& m);

// The records of a file, in its order, up to the first that is damaged or out of bounds; none
// for a file that is no digest of this version. `bytes` (when given) gets each record's bytes
// in the file, for encode.
std::vector<record> parse(std::string_view file, std::vector<std::string_view>* bytes = nullptr);

}  // namespace velt::season_digest
