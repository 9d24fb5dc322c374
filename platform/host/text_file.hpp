// Text files in DOS text mode on every host: writing turns each "\n" into "\r\n", reading turns
// "\r\n" into "\n" (a lone "\r" stays) and ends at the first Ctrl-Z (0x1A), the end-of-file mark
// DOS editors leave; writing never adds one. The util and simulator directories then hold the
// same bytes whichever edition or host wrote them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "host.hpp"

namespace velt {

inline constexpr char dos_end_of_file = '\x1a';

std::string dos_text_encode(std::string_view text);
std::string dos_text_decode(std::string_view bytes);

// Reads a text file line by line with a fixed line length, as a C line read into a buffer of
// max_chars + 1 characters does: a line longer than max_chars comes back in pieces, and a line
// keeps its "\n" when it fits. The file is read in chunks as the lines are asked for, so a
// reader that stops early never reads (or holds) the rest; it stays open until the reader goes.
class text_reader {
  public:
    text_reader(host& h, std::string_view dos_path);
    ~text_reader();
    text_reader(const text_reader&) = delete;
    text_reader& operator=(const text_reader&) = delete;
    // False when the file could not be opened or its first chunk not read.
    bool is_open() const { return open_; }
    // False at the end of the file, or when a later chunk could not be read (failed() then).
    bool next_line(std::string& line, std::size_t max_chars);
    // A read after the first chunk failed: the lines given so far are not the whole file.
    bool failed() const { return failed_; }

  private:
    bool fill();  // decodes the next chunk into text_; false at the end or on a failure

    host& h_;
    file_id f_ = no_file;
    std::uint64_t at_ = 0;                   // file offset of the next chunk
    std::unique_ptr<std::uint8_t[]> chunk_;  // the bytes of the last chunk read
    std::string text_;                       // decoded text not yet given out, from pos_ on
    std::size_t pos_ = 0;
    bool cr_held_ = false;  // the last chunk ended in "\r": its pair may start the next one
    bool end_ = false;
    bool open_ = false;
    bool failed_ = false;
};

// The whole file as bytes; false when it cannot be opened or read.
bool read_whole_file(host& h, std::string_view dos_path, std::string& bytes);

enum class whole_read {
    done,
    failed,    // missing, refused or a failed read: the host's last_error() tells why
    too_large  // longer than the reader's format allows: nothing of it is kept
};

// The same for a reader whose format bounds its files to `max_bytes`: a longer file is not read
// beyond the bound (no read asks for more than one byte past it; a file longer than the first
// chunk read has its length checked before more is read, and a file that grows while it is read
// is cut off at the bound too), and `bytes` is left empty.
whole_read read_whole_file(host& h, std::string_view dos_path, std::string& bytes,
                           std::uint64_t max_bytes);

// The same from a file the caller has opened (and closes).
whole_read read_whole_open(host& h, file_id f, std::string& bytes, std::uint64_t max_bytes);

// Creates or empties the file and writes `bytes` as they are. False on any failure (a short
// write included); the system's reason is then in h.last_error().
bool write_whole_file(host& h, std::string_view dos_path, std::string_view bytes);

// Whether a replacement syncs its directory after the rename. `later` is for a caller that syncs
// the directory itself before anything depends on the new name: the file is whole under either
// name, as its bytes were synced before the rename.
enum class name_sync { now, later };

// Replaces the file at `dos_path` with `bytes` so that a crash leaves either the old or the new
// file whole: the bytes go to `temp_path` (in the same directory), are synced, and the temporary
// file is renamed over the old one; then the directory is synced. False on any failure: with the
// old file untouched and the temporary file removed, except when only the closing directory
// sync failed (the new file is then in place, but the system did not confirm its name).
bool replace_whole_file(host& h, std::string_view dos_path, std::string_view temp_path,
                        std::string_view bytes, name_sync names = name_sync::now);
// The same with the bytes of `pieces` one after the other, each written as it stands: a file
// put together in parts (on threads of their own) is not joined in memory first.
bool replace_whole_file(host& h, std::string_view dos_path, std::string_view temp_path,
                        std::span<const std::string> pieces, name_sync names = name_sync::now);

// The same with `head` followed by the bytes of the file at `source_path`, copied in chunks (a
// missing source gives `head` alone). False also when a source that is there cannot be opened
// or a read of it fails.
bool replace_with_copy(host& h, std::string_view dos_path, std::string_view temp_path,
                       std::string_view head, std::string_view source_path);

// A part of an open file copied into a replacement (replace_with_part).
struct part_copy {
    file_id source = no_file;
    std::uint64_t offset = 0;  // of the part in the source
    std::uint64_t count = 0;   // bytes of the part
    // Bytes the replacement keeps free in front of the part, for `finish` to fill.
    std::size_t head_size = 0;
    // Sees each chunk before it is written; false stops the copy.
    std::function<bool(std::string_view chunk)> take;
    // Once the part is copied: false fails the replacement, else `head` gets the head_size bytes
    // written in front of it.
    std::function<bool(std::string& head)> finish;
};

// Replaces the file at `dos_path` as replace_whole_file does with the part of the source, read
// and written in chunks (never held whole). False also when the source holds fewer bytes there,
// or when `take` or `finish` says no: the old file is then untouched.
bool replace_with_part(host& h, std::string_view dos_path, std::string_view temp_path,
                       const part_copy& part, name_sync names = name_sync::now);

// The directory part of a DOS path, without its closing "\" ("c:\a\b.txt" -> "c:\a").
std::string dos_directory_of(std::string_view dos_path);

// The same in text mode.
inline bool write_text_file(host& h, std::string_view dos_path, std::string_view text) {
    return write_whole_file(h, dos_path, dos_text_encode(text));
}

}  // namespace velt
