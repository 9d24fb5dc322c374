// The entry list, veltora.lst (in races\NN\ and in TRUCKS): entries one after another from the
// first byte, each a 4-byte length and that many bytes of a car file's name. Its one reader.
#pragma once

#include <cstdint>
#include <string>

#include "host.hpp"

namespace velt::entry_list_io {

// Reads the entry at `at` of the open list and moves `at` past it. False at the end of the file:
// its length or its name cut short. The name is read whole whatever its length, so the entries
// after a long one stay in line.
bool read_entry(host& h, file_id f, std::int64_t file_length, std::uint64_t& at, std::string& name);

}  // namespace velt::entry_list_io
