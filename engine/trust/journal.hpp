// The journal, veltora.jnl in the util directory: what Veltora is about to change in the
// simulator's files and in the season, written and synced before the change, so that a process
// crash in between can be made whole at the next start (recovery.cpp).
//
// The file is a sequence of records, each appended on its own:
//   offset 0  2 bytes  "VJ"
//          2  1 byte   kind (record_kind)
//          3  4 bytes  payload length P (at most max_payload)
//          7  P bytes  payload
//      7 + P  4 bytes  CRC-32 of the 7 + P bytes before it
// A record cut short or with a wrong checksum was being appended when the process ended: the
// change it guards had not begun, and it and everything after it are dropped. Of two records of
// one kind the later holds. A done record (kind 8) ends the records before it of the kinds its
// payload names, a byte each (at most max_done_kinds, never 8 itself): the record of a kind is
// in force from its append to the next done record naming it. The file is kept in place from
// race to race, and emptied when no record is in force; a file of an earlier version holds no
// done record and reads the same. Payload fields are little-endian; a text is a 2-byte length
// and its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velt::journal {

inline constexpr std::string_view file_name = "veltora.jnl";
inline constexpr std::size_t header_size = 7;
inline constexpr std::size_t checksum_size = 4;
inline constexpr std::uint32_t max_payload = 65536;
inline constexpr std::size_t car_values_size =
    32;  // bytes 31 to 62 of a car file (car_file::values_size)
inline constexpr std::size_t max_cars = 40;
inline constexpr std::size_t max_options = 94;
inline constexpr std::size_t max_slot_bytes = 160;  // 40 slots of 4 bytes
// A journal holds a few records at a time: it is emptied once none is in force, and written
// anew with only those in force before an append would take it past compact_size. A file
// longer than this many of the longest record is none that Veltora wrote, and is not read.
inline constexpr std::size_t max_records = 64;
inline constexpr std::uint64_t max_file_size =
    max_records * (header_size + std::uint64_t(max_payload) + checksum_size);
// What the records in force and one operation's records take at most (seven kinds, and two in
// one append) stays far below max_file_size, and so does a journal that grows to this size.
inline constexpr std::uint64_t compact_size = 65536;
inline constexpr std::size_t max_done_kinds = 7;

enum class record_kind : std::uint8_t {
    options = 1,
    cars = 2,
    slots = 3,
    merge = 4,
    undo = 5,
    archive = 6,
    redo = 7,
    done = 8
};

// The options file's first bytes before the session patched them.
struct options_record {
    std::string path;   // the options file, compared with the one the state file gives
    std::string bytes;  // at most 94
};

using car_values = std::array<std::uint8_t, car_values_size>;

// One car file of the field: its values before the race settings and the values written.
struct car_entry {
    std::string name;  // the entry list's name, a plain file name in TRUCKS
    car_values original{};
    car_values race{};
};
struct cars_record {
    std::string trucks_dir;  // compared with the one the state file gives
    std::vector<car_entry> entries;
};

// The saved game's lap-time slots before the starting grid was written into them.
struct slots_record {
    std::string path;  // compared with the saved game the state file and the calendar give
    std::uint32_t offset = 0;
    std::string bytes;  // at most 160
};

// Race `race` merged into the season file: the new season file's size and checksum.
struct merge_record {
    std::uint32_t race = 0;
    std::uint32_t season_size = 0;
    std::uint32_t season_crc = 0;
};

// The standings of race `race` are being taken back (season_undo.cpp): the season file goes back
// to the copy kept before that race's merge, the state file to that race.
struct undo_record {
    std::uint32_t race = 0;
};

// The standings of race `race` that an undo took back are being put back (season_undo.cpp): the
// season file from the copy the undo kept, the state file to the race after.
struct redo_record {
    std::uint32_t race = 0;
};

// The season is being archived into seasons\`season`\ (season_archive.cpp) and the state file set
// to race 1.
struct archive_record {
    std::uint32_t season = 0;
};

// The records of these kinds, written before it, are in force no more.
struct done_record {
    std::vector<record_kind> kinds;  // at most max_done_kinds, none of them `done`
};

// The records in force: the last whole one of each kind, unless a done record ended it.
struct contents {
    std::optional<options_record> options;
    std::optional<cars_record> cars;
    std::optional<slots_record> slots;
    std::optional<merge_record> merge;
    std::optional<undo_record> undo;
    std::optional<archive_record> archive;
    std::optional<redo_record> redo;
    bool empty() const {
        return !options && !cars && !slots && !merge && !undo && !archive && !redo;
    }
    // A record of a session or of the standings that the next start of the program completes.
    bool session_open() const { return options || cars || slots || merge; }
    // The same for the season tools and the leftover season file while the state file names race
    // `race`: a merge mark of another race has done its work (the race number moves on only after
    // the merged season file is on the disk), and is only dropped by the next start.
    bool session_open_at(std::uint32_t race) const {
        return options || cars || slots || (merge && merge->race == race);
    }
    bool merge_done_at(std::uint32_t race) const { return merge && merge->race != race; }
};

// One record, framed and checksummed, ready to be appended.
std::string encode(const options_record& r);
std::string encode(const cars_record& r);
std::string encode(const slots_record& r);
std::string encode(const merge_record& r);
std::string encode(const undo_record& r);
std::string encode(const archive_record& r);
std::string encode(const redo_record& r);
std::string encode(const done_record& r);
// All records of `c`, for writing the journal anew.
std::string encode(const contents& c);

// Reads a journal. `valid_end` gets the length of its whole records: an append goes there, over
// a torn tail. Records whose fields break their limits count as damaged.
contents parse(std::string_view file, std::size_t* valid_end = nullptr);

// The kinds of the records in force in `c`.
std::vector<record_kind> kinds_in_force(const contents& c);

// Whether a car file's values are explained by Veltora's own writes: every byte is that of the
// original or of the race values (a write cut short leaves some of each). A file that someone
// else changed since is not.
bool ours(const car_values& now, const car_entry& e);

}  // namespace velt::journal
