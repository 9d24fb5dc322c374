// A host that passes every call to another one and records every write point: each call that
// changes the disk (a create or truncate, a write, a sync of a file or a directory, a delete, a
// rename, an attribute change). It checks that every rename is preceded by a sync of the file
// renamed, and it can break one write point: end the process before it, after it or halfway
// through a multi-byte write (through `die`, which the test gives), or fail it once with an
// I/O error. Starts of the simulator can be broken the same way, and so can an open of an existing
// file for writing.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forwarding_host.hpp"

namespace velt::test {

class recording_host : public forwarding_host {
  public:
    explicit recording_host(host& inner) : forwarding_host(inner) {}

    enum class fault { none, kill_before, kill_after, kill_halfway, io_error };
    // The write point (counted from 0 over this host's life) to break, and how.
    std::size_t fault_at = no_point;
    fault action = fault::none;
    static constexpr std::size_t no_point = std::size_t(-1);

    // Whether syncs reach the disk. A test of process crashes may leave them out: what a process
    // has written survives its end whether or not it was synced, and the syncs are still counted
    // and checked.
    bool real_syncs = true;

    // Ends the process at once; required for the kill faults.
    std::function<void()> die;

    // Starts of the simulator (counted from 0) to break: the process ends before the start,
    // while the simulator runs (started through `spawn_detached`, not waited for), or after it
    // has ended.
    enum class spawn_fault { none, kill_before, kill_during, kill_after };
    std::size_t spawn_fault_at = no_point;
    spawn_fault spawn_action = spawn_fault::none;
    std::function<void(std::string_view program, const std::vector<std::string>& args)>
        spawn_detached;

    // Opens of existing files for reading and writing (counted from 0 over this host's life): the
    // one at `open_fault_at` fails once, as for a file the user may not write.
    struct open_point {
        std::string path;         // lower case
        bool written = false;     // a write went through this open
        bool read_first = false;  // a read went through it before any write (a field read)
    };
    std::vector<open_point> opens;
    std::size_t open_fault_at = no_point;

    struct write_point {
        std::string op;    // "create", "write", "sync", "sync dir", "remove", "rename", "attr",
                           // "mkdir"
        std::string path;  // lower case
        std::size_t bytes = 0;  // of a write
    };
    std::vector<write_point> points;  // every write point reached, in order
    std::size_t spawns = 0;
    // Renames of files written since their last sync, as "from -> to".
    std::vector<std::string> unsynced_renames;
    bool injected = false;  // the I/O error was given

    file_id open(std::string_view p, open_mode m) override;
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override;
    std::int64_t write_at(file_id f, std::uint64_t at, std::span<const std::uint8_t> data) override;
    int sync(file_id f) override;
    void close(file_id f) override;
    int remove(std::string_view p) override;
    int rename(std::string_view a, std::string_view b) override;
    int set_read_only(std::string_view p, bool ro) override;
    int sync_directory(std::string_view d) override;
    int make_directory(std::string_view d) override;
    int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) override;
    // A write point ("lock"): it may make the lock file, and its holder's text is written next.
    file_lock take_lock(std::string_view p) override;
    std::string last_error() override;

  private:
    // Counts the write point; true when it is the one to fail with an I/O error (the caller
    // then returns a failure without doing it). Kills before or after are done here.
    bool enter(const std::string& op, std::string_view path, std::size_t bytes = 0);
    void leave();

    std::map<file_id, std::string> paths_;
    std::map<file_id, std::size_t> open_of_;  // the open point of each file opened read_write
    bool refused_ = false;                    // the injected failure was a refused open
    std::set<std::string> dirty_;             // files written since their last sync
    bool kill_after_ = false;
};

}  // namespace velt::test
