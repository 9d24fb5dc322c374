// Text files in DOS text mode on every host: writing turns each "\n" into "\r\n", reading turns
// "\r\n" into "\n" (a lone "\r" stays) and ends at the first Ctrl-Z (0x1A), the end-of-file mark
// DOS editors leave; writing never adds one. The util and simulator directories then hold the
// same bytes whichever edition or host wrote them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host.hpp"

namespace velt {

inline constexpr char dos_end_of_file = '\x1a';

std::string dos_text_encode(std::string_view text);
std::string dos_text_decode(std::string_view bytes);

// Reads a text file line by line with a fixed line length, as a C line read into a buffer of
// max_chars + 1 characters does: a line longer than max_chars comes back in pieces, and a line
// keeps its "\n" when it fits. The file is read whole when opened and closed at once.
class text_reader {
  public:
    text_reader(host& h, std::string_view dos_path);
    bool is_open() const { return open_; }
    // False at the end of the file (nothing more could be read).
    bool next_line(std::string& line, std::size_t max_chars);
    void rewind() { pos_ = 0; }

  private:
    std::string text_;
    std::size_t pos_ = 0;
    bool open_ = false;
};

// The whole file as bytes; false when it cannot be opened or read.
bool read_whole_file(host& h, std::string_view dos_path, std::string& bytes);

// Creates or empties the file and writes `bytes` as they are. False on any failure (a short
// write included); the system's reason is then in h.last_error().
bool write_whole_file(host& h, std::string_view dos_path, std::string_view bytes);

// Replaces the file at `dos_path` with `bytes` so that a crash leaves either the old or the new
// file whole: the bytes go to `temp_path` (in the same directory), are synced, and the temporary
// file is renamed over the old one; then the directory is synced. False on any failure: with the
// old file untouched and the temporary file removed, except when only the closing directory
// sync failed (the new file is then in place, but the system did not confirm its name).
bool replace_whole_file(host& h, std::string_view dos_path, std::string_view temp_path,
                        std::string_view bytes);

// The directory part of a DOS path, without its closing "\" ("c:\a\b.txt" -> "c:\a").
std::string dos_directory_of(std::string_view dos_path);

// The same in text mode.
inline bool write_text_file(host& h, std::string_view dos_path, std::string_view text) {
    return write_whole_file(h, dos_path, dos_text_encode(text));
}

}  // namespace velt
