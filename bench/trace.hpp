// A trace of the host calls an engine operation makes, with the native paths and the sizes each
// call had, so that the same disk work can be done again with nothing around it: the floor the
// engine's own work is measured against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velt::bench {

enum class call {
    current_directory,  // getcwd
    change_directory,   // chdir
    exists,             // stat
    open_existing,      // open O_RDWR
    open_read,          // open O_RDONLY
    open_create,        // open O_RDWR | O_CREAT | O_TRUNC
    length,             // fstat
    read,               // pread of `size` bytes at `offset`
    write,              // pwrite of `data` at `offset`
    sync,               // fsync
    close,              // close
    remove,             // unlink
    rename,             // rename `path` to `to`
    set_read_only,      // stat and chmod
    sync_directory,     // open the directory, fsync, close
    spawn,              // the simulator: not part of the engine's work, never replayed
    link                // link `path` to the new name `to` (only the least-I/O floor makes one)
};

// One call. `file` is the trace's own number of the file an open gave (the calls on an open file
// name it); `result` is what the host answered (bytes moved, or 0 / -1).
struct event {
    bench::call call = call::exists;
    std::string path;
    std::string to;
    int file = -1;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::string data;
    std::int64_t result = 0;
    bool read_only = false;
    int phase = 0;  // the engine operation the call belongs to (recording_host::phase)
};

struct trace {
    std::vector<event> events;
    int files = 0;  // how many opens the trace holds

    std::uint64_t count(call c) const;
    std::uint64_t bytes(call c) const;  // sizes of the reads or writes
    // One line per kind of call: "open 41, read 57 (123456 bytes), ...".
    std::string summary() const;
};

const char* call_name(call c);

// The physical floor of a trace: per file and phase (one engine operation), one open, the bytes
// read once (one read over the extent read), the bytes written once (the final bytes of each
// stretch written, one write each), and the syncs the durability promises need: one per file
// replaced or patched (a phase's opens of a file that synced), one per journal record (each
// append opens, writes and syncs the journal apart), one per directory after a rename, remove or
// new file in it. Existence tests, lengths and directory changes are left out: the floor knows
// its paths and sizes beforehand.
trace physical_floor(const trace& t);

// The least-I/O floor of a weekend's trace (least_io_floor.cpp): the disk work the weekend's
// files need at the least, whatever the engine does today. `setup` is done, untimed, before
// each run of `work`: it makes the journal the floor writes in place.
struct least_io {
    trace setup;
    trace work;
};
// The floor with one of the engine's ways of today put back, to see what each costs.
struct least_io_options {
    bool engine_directory_syncs = false;  // every directory sync the engine makes
    bool journal_as_engine = false;       // the journal's opens, writes, syncs and emptyings
    bool undo_as_copy = false;            // the undo copy written and synced, then renamed
    bool calls_as_engine = false;         // the reads and writes split as the engine splits them
};
least_io least_io_floor(const trace& t, const least_io_options& options = {});

}  // namespace velt::bench
