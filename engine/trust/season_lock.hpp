// One program per season: every program that changes a season holds the lock of its util folder
// for its whole run, through the host's take_lock on a file of its own there. The system ends
// the lock with the process however it ends, so nothing is ever left to clean up by hand. The
// holder writes one line into the file naming itself ("corvel_t 4242"); a program refused the
// lock reads that line, no further than read_limit bytes, to say who holds the season.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host.hpp"

namespace velt::season_lock {

inline constexpr std::string_view file_name = "veltora.lck";

// The holder's line: the program's name, one blank, the process number, blanks up to
// text_width - 2 bytes, "\r\n". Every holder writes the same width over the same bytes, so no
// longer line of an earlier holder is left behind (the file is never emptied).
inline constexpr std::size_t text_width = 48;
inline constexpr std::size_t max_program = 16;  // letters, digits, '_', '-', '.'
inline constexpr std::size_t max_process = 20;  // digits of a process number
inline constexpr std::size_t read_limit = 256;  // bytes of a lock file a refused program reads

struct holder {
    std::string program;
    std::uint64_t process = 0;
};

// The line `program` (of the characters above, at most max_program) with this process number.
std::string holder_text(std::string_view program, std::uint64_t process);

// The holder a lock file's first bytes name; nothing when they do not name one as holder_text
// writes it (empty, damaged, another format).
std::optional<holder> read_holder(std::span<const std::uint8_t> bytes);

// "corvel_t (process 4242)", or "another program" for nothing.
std::string holder_name(const std::optional<holder>& h);

// The lock of one util folder while a program holds it; given back when it goes.
class hold {
  public:
    hold() = default;
    hold(host& h, file_id f) : host_(&h), file_(f) {}
    hold(hold&& other) noexcept : host_(other.host_), file_(other.file_) { other.file_ = no_file; }
    hold& operator=(hold&& other) noexcept;
    hold(const hold&) = delete;
    hold& operator=(const hold&) = delete;
    ~hold() { release(); }

    bool held() const { return file_ != no_file; }
    void release();

  private:
    host* host_ = nullptr;
    file_id file_ = no_file;
};

struct attempt {
    lock_state state = lock_state::failed;
    hold lock;           // taken: the lock, kept while it lives
    std::string holder;  // held: holder_name of the line the file holds
    std::string reason;  // failed: the host's words
};

// The lock file of util folder `util_dir`.
std::string lock_path(std::string_view util_dir);

// Takes the lock of util folder `util_dir` for `program` and writes the holder's line (a line
// that cannot be written gives the lock back: failed); held, the holder's line is read and
// nothing is written.
attempt take(host& h, std::string_view util_dir, std::string_view program);

}  // namespace velt::season_lock
