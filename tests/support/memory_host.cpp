/*
 * Keeps files as strings under lower-case paths and hands out ids that stand for a path, not for
 * the bytes. Each read, write or length looks up the id in open_ and then the path in files, so an
 * id that was closed or never given out gets -1.
 */
#include "memory_host.hpp"

#include <algorithm>
#include <cstring>

namespace velt::test {

// Files larger than this are refused: a fuzzed offset must not grow a file without bound.
constexpr std::uint64_t largest_file = 1u << 20;

std::string memory_host::key(std::string_view path) {
    std::string k(path);
    for (char& c : k)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return k;
}

// Creating empties a file or makes it; any other mode needs it to exist. Ids count up and are not
// used again after a close.
file_id memory_host::open(std::string_view p, open_mode m) {
    std::string k = key(p);
    if (m == open_mode::create_truncate)
        files[k].clear();
    else if (!files.count(k))
        return no_file;
    file_id f = next_++;
    open_[f] = k;
    return f;
}

std::int64_t memory_host::length(file_id f) {
    auto it = open_.find(f);
    if (it == open_.end()) return -1;
    return std::int64_t(files[it->second].size());
}

std::int64_t memory_host::read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) {
    auto it = open_.find(f);
    if (it == open_.end()) return -1;
    const std::string& b = files[it->second];
    if (at >= b.size()) return 0;
    // A read across the end is short: 10 bytes asked for at 6 of an 8-byte file give 2.
    std::size_t n = std::min<std::size_t>(out.size(), b.size() - std::size_t(at));
    std::memcpy(out.data(), b.data() + at, n);
    return std::int64_t(n);
}

std::int64_t memory_host::write_at(file_id f, std::uint64_t at,
                                   std::span<const std::uint8_t> data) {
    auto it = open_.find(f);
    if (it == open_.end() || at + data.size() > largest_file) return -1;
    std::string& b = files[it->second];
    if (b.size() < at + data.size()) b.resize(std::size_t(at + data.size()));
    std::memcpy(b.data() + at, data.data(), data.size());
    return std::int64_t(data.size());
}

file_lock memory_host::take_lock(std::string_view p) {
    std::string k = key(p);
    files[k];  // made when missing, kept as it is otherwise
    file_id f = next_++;
    open_[f] = k;
    return {held_elsewhere.count(k) ? lock_state::held : lock_state::taken, f};
}

int memory_host::rename(std::string_view a, std::string_view b) {
    auto it = files.find(key(a));
    if (it == files.end()) return -1;
    // The bytes leave the map before the target is set, so a rename between names that share a key
    // keeps them.
    std::string bytes = std::move(it->second);
    files.erase(it);
    files[key(b)] = std::move(bytes);
    return 0;
}

}  // namespace velt::test
