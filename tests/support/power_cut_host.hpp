// A host that passes every call to another one (the machine's) and keeps beside the disk a model
// of what a power cut would leave of it. For each file: its bytes as of its last sync and the
// writes since (a truncation counts as a write). For each directory: its entries as of its last
// directory sync and the creates, renames and removes since. A cut returns every file and
// directory to its synced state and keeps some of the unsynced changes: all of them, none, or a
// seeded random choice for each file and each directory on its own, so that across files and
// directories any order can survive. Of one file's writes the first few are kept, in order.
//
// Two sets of rules say what makes a change durable and what order the entry changes keep:
// - posix: fsync of a file makes its bytes durable, fsync of a directory its entries; a rename is
//   a plain entry change, and each unsynced entry change of a directory is kept or lost on its
//   own (nothing promises their order).
// - windows: FlushFileBuffers (the host's sync) makes a file's bytes durable; there is no
//   directory sync (the Windows host's sync_directory does nothing, so the model's does nothing
//   either); NTFS logs its entry changes in order, so a directory keeps the first few of its
//   unsynced changes; MoveFileEx with MOVEFILE_WRITE_THROUGH (the host's rename) returns when the
//   rename is on the disk: it and the entry changes of its directory before it are durable.
//
// What another process writes (the simulator, and the test's own control file) is taken as on
// the disk: the model reads it from the disk before and after each start of a program.
//
// The model records the disk as it stands after every call that changed it, with the calls
// counted, so that a test can cut the run at any host call afterwards. One sync (counted over
// this host's life, a synced rename included) can be left out of the model to show what it is
// for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forwarding_host.hpp"

namespace velt::test {

class power_cut_host : public forwarding_host {
  public:
    enum class rules { posix, windows };
    // every_entry_choice: one of the ways the directories can keep their unsynced entry changes
    // (each subset, or with ordered entries each set of first few), with the files' unsynced
    // writes all kept or all lost.
    enum class cut_form { all_lost, all_kept, random, entries_files_kept, entries_files_lost };
    struct cut_choice {
        cut_form form = cut_form::all_lost;
        std::uint32_t seed = 0;     // of the random form
        std::uint64_t entries = 0;  // of the entry forms: which way, from 0
    };

    // A file's bytes are shared between the recorded moments until a write changes them.
    using bytes_ptr = std::shared_ptr<const std::string>;
    struct file_write {
        std::uint64_t at = 0;
        std::string bytes;
        bool truncate = false;  // the file is cut to `at` bytes
    };
    struct file_state {
        bytes_ptr synced;
        std::vector<file_write> unsynced;
        bytes_ptr now;
    };
    struct entry {
        std::string name;  // as on the disk
        std::size_t file = 0;
    };
    // One entry change: `from` (a lower-case name) leaves the directory, `to` comes in naming
    // `file`. A create has no `from`, a remove no `to`, a rename both.
    struct entry_change {
        std::string from, to, to_name;
        std::size_t file = 0;
    };
    struct directory_state {
        std::string path;  // relative to the root, as on the disk
        std::map<std::string, entry> synced, now;
        std::vector<entry_change> unsynced;
    };
    struct disk {
        bool ordered_entries = false;  // a directory keeps its entry changes in order
        std::vector<file_state> files;
        std::map<std::string, directory_state> dirs;  // by lower-case relative path
    };
    // Every file by its path relative to the root (with "/"), with its bytes.
    using tree = std::map<std::string, bytes_ptr>;

    power_cut_host(host& inner, std::filesystem::path root, rules r);

    // The disk after a cut.
    static tree cut(const disk& d, const cut_choice& c);
    // The number of ways the directories of `d` can keep their unsynced entry changes.
    static std::uint64_t entry_choices(const disk& d);

    struct moment {
        std::size_t calls = 0;  // host calls made when the disk stood so
        std::string what;       // the call that made it so
        disk state;
    };
    std::vector<moment> moments;  // the first is the disk before any call
    std::size_t calls = 0;        // host calls made so far, of every kind

    struct sync_point {
        std::size_t call = 0;
        std::string what;
    };
    std::vector<sync_point> syncs;  // every sync the run made, counted from 0
    static constexpr std::size_t no_sync = std::size_t(-1);
    std::size_t skip_sync = no_sync;  // this one does nothing in the model
    // Files another process wrote while Veltora's own writes to them were not yet synced (those
    // writes are then taken as durable, so a test should see none).
    std::size_t outside_over_unsynced = 0;

    std::string current_directory() override;
    int change_directory(std::string_view p) override;
    bool exists(std::string_view p) override;
    file_id open(std::string_view p, open_mode m) override;
    std::int64_t length(file_id f) override;
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override;
    std::int64_t write_at(file_id f, std::uint64_t at, std::span<const std::uint8_t> data) override;
    int sync(file_id f) override;
    void close(file_id f) override;
    int remove(std::string_view p) override;
    int rename(std::string_view a, std::string_view b) override;
    int set_read_only(std::string_view p, bool ro) override;
    int sync_directory(std::string_view d) override;
    int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) override;
    // The lock file is a file of the model like any other: made (its entry unsynced) when it was
    // missing, kept as it is otherwise.
    file_lock take_lock(std::string_view p) override;
    std::string last_error() override;

  private:
    struct place {
        std::string dir;   // lower-case relative directory
        std::string name;  // lower-case file name
        std::string real_name;
    };
    // Where a DOS path lies in the model; false outside the root.
    bool locate(std::string_view dos_path, place& out) const;
    bool locate_directory(std::string_view dos_dir, std::string& out) const;
    void record(const std::string& what);
    void add_change(directory_state& d, entry_change c);
    void commit_directory(directory_state& d, std::size_t through);
    // Takes what other processes wrote from the disk into the model, as durable.
    void take_outside_writes();
    bool counts_sync(const std::string& what);

    std::filesystem::path root_;
    std::string root_key_;  // the root's native path in lower case
    rules rules_;
    disk disk_;
    struct open_file {
        std::size_t file = 0;
        std::string path;  // as opened
    };
    std::map<file_id, open_file> open_;  // open files of the model
};

// The rules a model follows for an edition: the Windows editions' (veltwin, veltdos) are those of
// the system they ship for, corvel_t's POSIX. VELTORA_POWER_RULES=posix or =windows overrides.
power_cut_host::rules power_rules_for(bool windows_edition);

}  // namespace velt::test
