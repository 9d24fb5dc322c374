/*
 * Each call that changes the disk runs through `enter`, which logs the point and applies a fault
 * due before the action, then the wrapped host, then `leave`, which applies a kill due after it.
 * `paths_` ties names to handles, so writes and syncs, which get only a handle, can be logged and
 * matched by name with later renames. Opens of existing files and program starts have counters of
 * their own and do not shift the numbering of the write points.
 */
#include "recording_host.hpp"

#include <cstring>

namespace velt::test {
namespace {

// Only ASCII letters change, so names that differ in their case alone share one entry in `dirty_`.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

constexpr const char* injected_reason = "Input/output error";
constexpr const char* refused_reason = "Permission denied";

}  // namespace

bool recording_host::enter(const std::string& op, std::string_view path, std::size_t bytes) {
    std::size_t index = points.size();
    points.push_back({op, lower(path), bytes});
    // `no_point` is the largest std::size_t, which no index reaches, so by default nothing breaks.
    // With `fault_at` 2 the third point is hit.
    if (index != fault_at) return false;
    switch (action) {
        case fault::kill_before:
            die();
            return false;
        case fault::kill_after:
            // The kill waits for `leave`, which runs whether the inner call succeeded or failed.
            kill_after_ = true;
            return false;
        case fault::io_error:
            injected = true;
            return true;
        // `kill_halfway` lands here; `write_at` handles it, as it alone has data to split.
        default:
            return false;
    }
}

void recording_host::leave() {
    if (kill_after_) die();
}

file_id recording_host::open(std::string_view p, open_mode m) {
    if (m != open_mode::create_truncate) {
        std::size_t index = opens.size();
        if (m == open_mode::read_write) {
            // Recorded before the inner open, so an open that fails also takes an index.
            opens.push_back({lower(p), false});
            if (index == open_fault_at) {
                injected = refused_ = true;
                return no_file;
            }
        }
        file_id f = inner().open(p, m);
        if (f != no_file) paths_[f] = lower(p);
        if (f != no_file && m == open_mode::read_write) open_of_[f] = index;
        return f;
    }
    if (enter("create", p)) return no_file;
    file_id f = inner().open(p, m);
    if (f != no_file) {
        paths_[f] = lower(p);
        dirty_.insert(lower(p));
    }
    leave();
    return f;
}

file_lock recording_host::take_lock(std::string_view p) {
    if (enter("lock", p)) return {};
    file_lock l = inner().take_lock(p);
    if (l.file != no_file) {
        paths_[l.file] = lower(p);
        dirty_.insert(lower(p));
    }
    leave();
    return l;
}

std::int64_t recording_host::read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) {
    if (auto it = open_of_.find(f); it != open_of_.end() && !opens[it->second].written)
        opens[it->second].read_first = true;
    return inner().read_at(f, at, out);
}

std::int64_t recording_host::write_at(file_id f, std::uint64_t at,
                                      std::span<const std::uint8_t> data) {
    // The count comes first because `paths_[f]` alone would add an empty entry for an unknown
    // handle.
    const std::string path = paths_.count(f) ? paths_[f] : std::string();
    if (enter("write", path, data.size())) return -1;
    // `enter` has already added this write, so its index is the size less one. Of five bytes, two
    // are written before the end; a write of one byte is carried out whole and the process goes
    // on.
    if (points.size() - 1 == fault_at && action == fault::kill_halfway && data.size() >= 2) {
        inner().write_at(f, at, data.first(data.size() / 2));
        die();
    }
    std::int64_t n = inner().write_at(f, at, data);
    if (auto it = open_of_.find(f); it != open_of_.end()) opens[it->second].written = true;
    dirty_.insert(path);
    leave();
    return n;
}

int recording_host::sync(file_id f) {
    const std::string path = paths_.count(f) ? paths_[f] : std::string();
    if (enter("sync", path)) return -1;
    int r = real_syncs ? inner().sync(f) : 0;
    // A skipped sync counts as a success, so the name leaves `dirty_` and later renames are judged
    // the same way.
    if (r == 0) dirty_.erase(path);
    leave();
    return r;
}

void recording_host::close(file_id f) {
    // Forgotten so that a later file with the same handle does not inherit them. `dirty_` keeps
    // the name, since closing is not syncing.
    paths_.erase(f);
    open_of_.erase(f);
    inner().close(f);
}

int recording_host::remove(std::string_view p) {
    if (enter("remove", p)) return -1;
    int r = inner().remove(p);
    dirty_.erase(lower(p));
    leave();
    return r;
}

int recording_host::rename(std::string_view a, std::string_view b) {
    // Checked before `enter`, so the rename is noted even if a fault stops it.
    if (dirty_.count(lower(a))) unsynced_renames.push_back(lower(a) + " -> " + lower(b));
    if (enter("rename", a)) return -1;
    int r = inner().rename(a, b);
    leave();
    return r;
}

int recording_host::set_read_only(std::string_view p, bool ro) {
    if (enter("attr", p)) return -1;
    int r = inner().set_read_only(p, ro);
    leave();
    return r;
}

int recording_host::sync_directory(std::string_view d) {
    if (enter("sync dir", d)) return -1;
    int r = real_syncs ? inner().sync_directory(d) : 0;
    leave();
    return r;
}

int recording_host::make_directory(std::string_view d) {
    if (enter("mkdir", d)) return -1;
    int r = inner().make_directory(d);
    leave();
    return r;
}

int recording_host::spawn_and_wait(std::string_view program, const std::vector<std::string>& args) {
    std::size_t index = spawns++;
    if (index == spawn_fault_at) {
        if (spawn_action == spawn_fault::kill_before) die();
        if (spawn_action == spawn_fault::kill_during) {
            spawn_detached(program, args);
            die();
        }
    }
    int r = inner().spawn_and_wait(program, args);
    if (index == spawn_fault_at && spawn_action == spawn_fault::kill_after) die();
    return r;
}

std::string recording_host::last_error() {
    // The reason of the injected failure stays, as a host keeps the reason of its first failure.
    if (injected) return refused_ ? refused_reason : injected_reason;
    return inner().last_error();
}

}  // namespace velt::test
