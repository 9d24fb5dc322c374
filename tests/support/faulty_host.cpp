/*
 * Injects two kinds of failure by matching text in the path: open refuses or registers a file,
 * write_at charges registered files against the budget, and close forgets them.
 */
#include "faulty_host.hpp"

#include <algorithm>

namespace velt::test {

file_id faulty_host::open(std::string_view p, open_mode m) {
    refused_ = false;
    // Tested before the inner open, so a refused create_truncate leaves the existing file
    // untouched.
    if (m != open_mode::read_only && !refuse_writing_to.empty() &&
        p.find(refuse_writing_to) != std::string_view::npos) {
        refused_ = true;
        return no_file;
    }
    file_id f = inner().open(p, m);
    if (f != no_file && !break_writes_to.empty() &&
        p.find(break_writes_to) != std::string_view::npos)
        written_[f] = 0;
    return f;
}

std::int64_t faulty_host::write_at(file_id f, std::uint64_t at,
                                   std::span<const std::uint8_t> data) {
    auto it = written_.find(f);
    if (it == written_.end()) return inner().write_at(f, at, data);
    // Guards the unsigned subtraction if the budget was lowered meanwhile. With budget 10 and 8
    // written, a 5-byte write stores 2 and returns 2; the next returns -1.
    std::uint64_t room = write_budget > it->second ? write_budget - it->second : 0;
    std::size_t n = std::size_t(std::min<std::uint64_t>(room, data.size()));
    std::int64_t done = n > 0 ? inner().write_at(f, at, data.first(n)) : 0;
    if (done > 0) it->second += std::uint64_t(done);
    if (done == std::int64_t(data.size())) return done;
    return done > 0 ? done : -1;
}

std::string faulty_host::last_error() {
    return refused_ ? "Permission denied" : inner().last_error();
}

void faulty_host::close(file_id f) {
    written_.erase(f);
    inner().close(f);
}

}  // namespace velt::test
