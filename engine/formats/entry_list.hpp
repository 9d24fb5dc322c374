// The entry list, veltora.lst (in races\NN\ and in TRUCKS): entries one after another from the
// first byte, each a 4-byte length and that many bytes of a car file's name. Its one reader.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host.hpp"

namespace velt::entry_list_io {

// The entries of an open list, in order. Its first bytes (as many as an entry list can hold, and
// no more than the file has) are read at once; an entry that lies beyond them is read from the
// file.
class entry_reader {
  public:
    entry_reader(host& h, file_id f, std::int64_t file_length);
    // The same where the file's length is not asked first: a read of as many bytes as an entry
    // list can hold gives it, and only a list that fills them is asked for its length.
    entry_reader(host& h, file_id f);

    // The next entry's name. False at the end of the file: its length or its name cut short.
    // The name is read whole whatever its length, so the entries after a long one stay in line.
    bool next(std::string& name);

  private:
    bool take(std::uint64_t at, std::span<std::uint8_t> out);

    host& h_;
    file_id f_;
    std::int64_t length_;
    std::uint64_t at_ = 0;  // where the next entry begins
    std::string head_;      // the file's first bytes
};

}  // namespace velt::entry_list_io
