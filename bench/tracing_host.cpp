/*
 * Records host calls as events while letting the base host do the work, except for the simulator's
 * run, which is never passed on. An open that succeeds gets the next trace number, kept in
 * `files_` under the host's id; later calls on that file look the number up, and closing drops it.
 * Most events are added after the base call, because they carry its result.
 */
#include "tracing_host.hpp"

#include "dos_path.hpp"

namespace velt::bench {

// Gives an empty string when the path does not resolve.
std::string native_path(std::string_view dos_path) {
    return posix::resolve(dos_path).value_or(std::string());
}

// Forgetting the open files means that calls on a file opened earlier are passed on but not
// traced. The phase goes back to 0, so a caller sets its own after this call.
void recording_host::start_recording() {
    trace = {};
    files_.clear();
    phase = 0;
    recording = true;
}

// The reference holds only until the next add, which may move the events, so callers fill it in at
// once.
event& recording_host::add(call c, std::string path) {
    event& e = trace.events.emplace_back();
    e.call = c;
    e.path = std::move(path);
    e.phase = phase;
    return e;
}

int recording_host::traced(file_id f) const {
    auto it = files_.find(f);
    return it == files_.end() ? -1 : it->second;
}

std::string recording_host::current_directory() {
    if (recording) add(call::current_directory);
    return base_.current_directory();
}

int recording_host::change_directory(std::string_view dos_path) {
    if (recording) add(call::change_directory, native_path(dos_path));
    return base_.change_directory(dos_path);
}

bool recording_host::exists(std::string_view dos_path) {
    bool yes = base_.exists(dos_path);
    if (recording) add(call::exists, native_path(dos_path)).result = yes ? 0 : -1;
    return yes;
}

std::vector<std::int64_t> recording_host::regular_sizes(std::span<const std::string> dos_paths) {
    std::vector<std::int64_t> sizes = base_.regular_sizes(dos_paths);
    // One event for each name, with the size reduced to there or not: sizes 120, 0 and -1 give
    // results 0, 0 and -1.
    if (recording)
        for (std::size_t i = 0; i < sizes.size() && i < dos_paths.size(); ++i)
            add(call::exists, native_path(dos_paths[i])).result = sizes[i] >= 0 ? 0 : -1;
    return sizes;
}

file_id recording_host::open(std::string_view dos_path, open_mode mode) {
    // Resolved before the open, so the path is that of the disk as the call found it; with
    // recording off this work is skipped.
    std::string path = recording ? native_path(dos_path) : std::string();
    file_id f = base_.open(dos_path, mode);
    if (!recording) return f;
    call c = mode == open_mode::read_only    ? call::open_read
             : mode == open_mode::read_write ? call::open_existing
                                             : call::open_create;
    event& e = add(c, std::move(path));
    // A failed open stays in the trace with result -1 but takes no number, so `files` counts only
    // the opens that gave a file.
    if (f == no_file) {
        e.result = -1;
        return f;
    }
    e.file = trace.files++;
    // The host may give an id again after a close, but the trace's number is new for each open:
    // two files that had the same id in turn are 0 and 1.
    files_[f] = e.file;
    return f;
}

std::int64_t recording_host::length(file_id f) {
    std::int64_t n = base_.length(f);
    if (recording && traced(f) >= 0) {
        event& e = add(call::length);
        e.file = traced(f);
        e.result = n;
    }
    return n;
}

std::int64_t recording_host::read_at(file_id f, std::uint64_t offset, std::span<std::uint8_t> out) {
    std::int64_t n = base_.read_at(f, offset, out);
    if (recording && traced(f) >= 0) {
        event& e = add(call::read);
        e.file = traced(f);
        e.offset = offset;
        // The size is what was asked for and the result what came: 512 bytes asked with 100 left
        // in the file gives size 512, result 100.
        e.size = out.size();
        e.result = n;
    }
    return n;
}

std::int64_t recording_host::write_at(file_id f, std::uint64_t offset,
                                      std::span<const std::uint8_t> data) {
    std::int64_t n = base_.write_at(f, offset, data);
    if (recording && traced(f) >= 0) {
        event& e = add(call::write);
        e.file = traced(f);
        e.offset = offset;
        e.size = data.size();
        // The bytes are copied because the span belongs to the caller, and a replay needs them to
        // write the same again.
        e.data.assign(reinterpret_cast<const char*>(data.data()), data.size());
        e.result = n;
    }
    return n;
}

int recording_host::sync(file_id f) {
    int rc = base_.sync(f);
    if (recording && traced(f) >= 0) {
        event& e = add(call::sync);
        e.file = traced(f);
        e.result = rc;
    }
    return rc;
}

void recording_host::close(file_id f) {
    base_.close(f);
    // The number must be looked up before the entry is erased. The erase happens with recording
    // off too, or an id the host gives again could be taken for the old file.
    if (recording && traced(f) >= 0) add(call::close).file = traced(f);
    files_.erase(f);
}

int recording_host::remove(std::string_view dos_path) {
    // Resolved while the file is still there, since the event is added only after it has been
    // removed.
    std::string path = recording ? native_path(dos_path) : std::string();
    int rc = base_.remove(dos_path);
    if (recording) add(call::remove, std::move(path)).result = rc;
    return rc;
}

int recording_host::rename(std::string_view from, std::string_view to) {
    std::string source = recording ? native_path(from) : std::string();
    std::string target = recording ? native_path(to) : std::string();
    int rc = base_.rename(from, to);
    if (recording) {
        event& e = add(call::rename, std::move(source));
        e.to = std::move(target);
        e.result = rc;
    }
    return rc;
}

int recording_host::set_read_only(std::string_view dos_path, bool read_only) {
    int rc = base_.set_read_only(dos_path, read_only);
    if (recording) {
        event& e = add(call::set_read_only, native_path(dos_path));
        e.read_only = read_only;
        e.result = rc;
    }
    return rc;
}

int recording_host::sync_directory(std::string_view dos_dir) {
    int rc = base_.sync_directory(dos_dir);
    if (recording) add(call::sync_directory, native_path(dos_dir)).result = rc;
    return rc;
}

int recording_host::spawn_and_wait(std::string_view program, const std::vector<std::string>&) {
    if (recording) add(call::spawn, std::string(program));
    // Runs after the spawn event is added, so calls it makes through this host come later in the
    // trace. The status is 0 whatever it does.
    if (on_spawn) on_spawn();
    return 0;
}

}  // namespace velt::bench
