// The car file of a truck (offsets in formats.hpp): its reader and the writer of its eight
// performance values. Every other byte of a car file stays as it is.
#pragma once

#include <string>

#include "edition.hpp"
#include "host.hpp"
#include "records.hpp"

namespace velt::car_file_io {

// Reads the truck number, the eight values and both stored names of the car file at `path` into
// `c` (names cut to their record fields, stored lengths kept). False, with `c` partly filled,
// when the file cannot be opened or ends before one of these fields.
bool read(host& h, const std::string& path, const edition& ed, cars& c);

// Writes the eight values of `c` at bytes 31 to 62 of the car file `name` in `dir`. A file that
// cannot be opened, or that is too short to hold the values, is not written (false): writing
// into it would grow it into something the simulator never made.
bool write_values(host& h, const std::string& dir, const std::string& name, const cars& c);

}  // namespace velt::car_file_io
