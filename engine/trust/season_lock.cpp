/*
 * Writes, reads and holds the lock file that keeps a season to one program. take() has three
 * outcomes: failed carries the host's reason, held reads the other program's line through
 * read_holder() and puts it into words with holder_name(), and taken wraps the handle in a hold
 * before writing the line from holder_text(). The writing and the reading side share
 * program_char() and the header's limits, so a change to one must keep the other in step.
 */
#include "trust/season_lock.hpp"

#include <algorithm>
#include <array>

namespace velt::season_lock {
namespace {

constexpr std::string_view line_end = "\r\n";

bool program_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// The widest line is 16 + 1 + 20 = 37 characters, below the 46 that resize() pads to, so the
// process number is never cut.
std::string holder_text(std::string_view program, std::uint64_t process) {
    std::string name;
    for (char c : program.substr(0, max_program)) name += program_char(c) ? c : '_';
    std::string line = name + " " + std::to_string(process);
    line.resize(text_width - line_end.size(), ' ');
    return line + std::string(line_end);
}

std::optional<holder> read_holder(std::span<const std::uint8_t> bytes) {
    bytes = bytes.first(std::min(bytes.size(), read_limit));
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // a line is whole or it is nothing
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);

    std::size_t blank = line.find(' ');
    if (blank == 0 || blank == std::string_view::npos || blank > max_program) return std::nullopt;
    std::string_view program = line.substr(0, blank);
    std::string_view process = line.substr(blank + 1);
    for (char c : program)
        if (!program_char(c)) return std::nullopt;
    if (process.empty() || process.size() > max_process) return std::nullopt;
    std::uint64_t n = 0;
    for (char c : process) {
        if (!digit(c)) return std::nullopt;
        // The sum may wrap, and dividing back shows it: 18446744073709551616 wraps to 0 at its
        // last digit, and 0 / 10 is not the 1844674407370955161 read so far.
        std::uint64_t next = n * 10 + std::uint64_t(c - '0');
        if (next / 10 != n) return std::nullopt;  // beyond any process number
        n = next;
    }
    return holder{std::string(program), n};
}

std::string holder_name(const std::optional<holder>& h) {
    if (!h) return "another program";
    return h->program + " (process " + std::to_string(h->process) + ")";
}

hold& hold::operator=(hold&& other) noexcept {
    if (this != &other) {
        // The lock held until now is given back first; clearing other.file_ below leaves one owner
        // to close the handle.
        release();
        host_ = other.host_;
        file_ = other.file_;
        other.file_ = no_file;
    }
    return *this;
}

void hold::release() {
    if (file_ != no_file && host_ != nullptr) host_->close(file_);
    // Makes a second release(), such as the destructor's after an explicit one, do nothing.
    file_ = no_file;
}

std::string lock_path(std::string_view util_dir) {
    std::string out(util_dir);
    if (out.empty() || out.back() != '\\') out += '\\';
    return out + std::string(file_name);
}

attempt take(host& h, std::string_view util_dir, std::string_view program) {
    attempt a;
    const std::string path = lock_path(util_dir);
    file_lock l = h.take_lock(path);
    a.state = l.state;
    if (l.state == lock_state::failed) {
        a.reason = h.last_error();
        return a;
    }
    if (l.state == lock_state::held) {
        std::array<std::uint8_t, read_limit> bytes{};
        std::int64_t n = h.read_at(l.file, 0, bytes);
        h.close(l.file);
        // A failed or empty read gives an empty span, which ends as "another program".
        std::span<const std::uint8_t> got(bytes.data(), n > 0 ? std::size_t(n) : 0);
        a.holder = holder_name(read_holder(got));
        return a;
    }
    a.lock = hold(h, l.file);
    // A line that cannot be written is a failed write like any other: the disk will not take
    // the season's writes either, and the run stops before them.
    std::string text = holder_text(program, this_process_id());
    std::span<const std::uint8_t> line(reinterpret_cast<const std::uint8_t*>(text.data()),
                                       text.size());
    if (h.write_at(l.file, 0, line) != std::int64_t(line.size())) {
        a.state = lock_state::failed;
        // The reason is fetched before release() closes the file, so that it is the write's.
        a.reason = h.last_error();
        a.lock.release();
    }
    return a;
}

}  // namespace velt::season_lock
