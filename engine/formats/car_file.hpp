// The car file of a truck (offsets in formats.hpp): its reader and the writer of its eight
// performance values. Every other byte of a car file stays as it is.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "formats/edition.hpp"
#include "formats/formats.hpp"
#include "formats/records.hpp"
#include "host.hpp"

namespace velt::car_file_io {

// Reads the truck number, the eight values and both stored names of the car file at `path` into
// `c` (names cut to their record fields, stored lengths kept). False, with `c` partly filled,
// when the file cannot be opened or ends before one of these fields; `opened`, when given, tells
// which (the host's last_error() says why an open failed).
bool read(host& h, const std::string& path, const edition& ed, cars& c, bool* opened = nullptr);

// The same from a car file the caller has opened for reading and writing (and closes).
bool read_open(host& h, file_id f, const edition& ed, cars& c);

enum class write_result {
    written,
    skipped,  // no such file, a name that is no plain file name, or a file too short
    refused,  // the file is there but could not be opened for writing: nothing changed
    failed    // the write or its sync failed: the reason is in h.last_error()
};

// Whether the values did not go where they should: a refused or a failed write.
inline bool write_failed(write_result r) {
    return r == write_result::refused || r == write_result::failed;
}

// Writes the eight values of `c` at bytes 31 to 62 of the car file `name` in `dir` (and syncs
// them when `sync` is set). A file that is not there, or that is too short to hold the values, is
// not written: writing into it would grow it into something the simulator never made. A file
// that is there but cannot be opened for writing is refused, which is a failed write too. `path`
// is the caller's checked path of the car file; none (a name that could lead out of TRUCKS, or an
// entry that was never loaded) never reaches the disk.
write_result write_values(host& h, const std::optional<std::string>& path, const cars& c,
                          bool sync = false);

// The same without the sync, the file left open in `kept` (no_file when it was not opened, or
// was closed as skipped) whether or not the write went through: the caller syncs it once the
// other files are written, so that the disk can take their writes together, and closes it.
write_result write_values_kept(host& h, const std::optional<std::string>& path, const cars& c,
                               file_id& kept);

// The eight values of `c` written into a car file the caller has opened and read whole with
// read_open in this operation (so it holds them): written, or failed.
write_result write_values_open(host& h, file_id f, const cars& c);

// Bytes 31 to 62 of the car file, as stored; false when it cannot be read.
bool read_values(host& h, const std::string& path,
                 std::array<std::uint8_t, car_file::values_size>& out);
// The eight values of `c` as the file stores them, and back.
std::array<std::uint8_t, car_file::values_size> stored_values(const cars& c);
void take_values(cars& c, const std::array<std::uint8_t, car_file::values_size>& stored);

}  // namespace velt::car_file_io
