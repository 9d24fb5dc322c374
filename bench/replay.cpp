/*
 * Repeats recorded host calls as plain POSIX calls and counts those that come out differently.
 * Recorded file numbers index a table of live descriptors, which opens fill and later calls look
 * up, so events must come in their recorded order. A trace held in memory goes through run(),
 * while a streaming caller feeds step() one event at a time and ends with finish(). Both ways
 * share the same table, read buffer and count of differences.
 */
#include "replay.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace velt::bench {
namespace {

constexpr mode_t new_file_mode = 0666;
constexpr mode_t write_bits = S_IWUSR | S_IWGRP | S_IWOTH;
// Strips the file type from st_mode, leaving what chmod takes.
constexpr mode_t permission_bits = 07777;

// Only open_create truncates; the read-write open keeps the contents and fails when the file is
// missing.
int open_flags(call c) {
    switch (c) {
        case call::open_read:
            return O_RDONLY | O_CLOEXEC;
        case call::open_create:
            return O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC;
        default:
            return O_RDWR | O_CLOEXEC;
    }
}

// Compares success only: recorded 12 and now 0 agree, recorded 0 and now -1 do not.
bool ok(std::int64_t recorded, std::int64_t now) {
    return (recorded < 0) == (now < 0);
}

}  // namespace

// Keeps a pointer to the trace, which must outlive the replayer. The buffer is sized for the
// largest read beforehand, so that no read of the run has to allocate.
replayer::replayer(const bench::trace& t, bool exact)
    : trace_(&t), fds_(std::size_t(t.files), -1), exact_(exact) {
    std::uint64_t largest = 0;
    for (const event& e : t.events)
        if (e.call == call::read) largest = std::max(largest, e.size);
    buffer_.resize(std::size_t(largest));
}

// Leaves trace_ null, so only step() and finish() may be used, not run().
replayer::replayer(int files, bool exact) : fds_(std::size_t(files), -1), exact_(exact) {}

int replayer::run() {
    for (const event& e : trace_->events) step(e);
    return finish();
}

bool replayer::step(const event& e) {
    auto fd = [&](const event& ev) { return ev.file >= 0 ? fds_[std::size_t(ev.file)] : -1; };
    std::int64_t now = 0;
    switch (e.call) {
        case call::current_directory: {
            char buf[PATH_MAX];
            now = ::getcwd(buf, sizeof buf) != nullptr ? 0 : -1;
            break;
        }
        case call::change_directory:
            now = ::chdir(e.path.c_str());
            break;
        case call::exists: {
            struct stat st {};
            now = ::stat(e.path.c_str(), &st);
            break;
        }
        case call::open_existing:
        case call::open_read:
        case call::open_create: {
            int f = ::open(e.path.c_str(), open_flags(e.call), new_file_mode);
            // A failed open stores -1, and calls on that file then fail too.
            if (e.file >= 0) fds_[std::size_t(e.file)] = f;
            now = f < 0 ? -1 : 0;
            break;
        }
        case call::length: {
            struct stat st {};
            now = ::fstat(fd(e), &st) == 0 ? std::int64_t(st.st_size) : -1;
            break;
        }
        case call::read:
            // A streamed trace cannot be scanned beforehand, so the buffer grows as larger reads
            // arrive.
            if (buffer_.size() < e.size) buffer_.resize(std::size_t(e.size));
            now = ::pread(fd(e), buffer_.data(), std::size_t(e.size), off_t(e.offset));
            break;
        case call::write:
            now = ::pwrite(fd(e), e.data.data(), e.data.size(), off_t(e.offset));
            break;
        case call::sync:
            now = ::fsync(fd(e));
            break;
        case call::close:
            ::close(fd(e));
            // Needs a valid file number, unlike the calls that look the descriptor up through fd.
            // The result of a close is never compared.
            fds_[std::size_t(e.file)] = -1;
            return true;
        case call::remove:
            now = ::unlink(e.path.c_str());
            break;
        case call::rename:
            now = ::rename(e.path.c_str(), e.to.c_str());
            break;
        case call::link:
            now = ::link(e.path.c_str(), e.to.c_str());
            break;
        case call::set_read_only: {
            struct stat st {};
            now = ::stat(e.path.c_str(), &st);
            if (now == 0) {
                // Setting read-only clears all three write bits, lifting it gives back only the
                // owner's: 0664 becomes 0444 and then 0644.
                mode_t m = e.read_only ? (st.st_mode & ~write_bits) : (st.st_mode | S_IWUSR);
                now = ::chmod(e.path.c_str(), m & permission_bits);
            }
            break;
        }
        case call::sync_directory: {
            int d = ::open(e.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            now = d < 0 ? -1 : ::fsync(d);
            if (d >= 0) ::close(d);
            break;
        }
        case call::spawn:
            // Processes are not started again; the event counts as matching.
            return true;
    }
    // Reads and writes must move the same bytes; the others must succeed or fail alike.
    bool exact =
        e.call == call::write || (exact_ && (e.call == call::read || e.call == call::length));
    bool same = exact ? now == e.result : ok(e.result, now);
    // Every difference is counted, but only the first three before a finish() are printed.
    if (!same && differing_++ < 3)
        std::fprintf(stderr, "replay: %s %s: %lld, recorded %lld\n", call_name(e.call),
                     e.path.c_str(), static_cast<long long>(now), static_cast<long long>(e.result));
    return same;
}

int replayer::finish() {
    // A file the trace leaves open (the state file of an operation that ends with it open) is
    // closed, so that repeated runs do not pile up descriptors.
    for (int& f : fds_) {
        if (f >= 0) ::close(f);
        f = -1;
    }
    // The count starts again from zero, so that a further run reports only its own differences.
    int d = differing_;
    differing_ = 0;
    return d;
}

}  // namespace velt::bench
