// The host: everything the engine touches outside its own memory goes through this interface,
// so that tests can record, replay or break any disk operation, and so that the engine speaks
// DOS paths ("c:\nascar\trucks\veltora.lst") on every machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velt {

// A file opened through a host. Negative values mean "not open".
using file_id = int;
inline constexpr file_id no_file = -1;

// What a name stands for, told without following a link or opening the file: a FIFO opened to
// be read waits for a writer, and a link may lead anywhere.
enum class entry_kind { missing, regular, directory, link, other };

enum class open_mode {
    read_write,      // an existing file, for reading and writing; fails when it is missing
    read_only,       // an existing file, for reading only
    create_truncate  // created or emptied, for reading and writing
};

// What take_lock found. In `taken` and `held` the file is open (close() gives a taken lock back);
// in `failed` it is not, and last_error() says why.
enum class lock_state { taken, held, failed };
struct file_lock {
    lock_state state = lock_state::failed;
    file_id file = no_file;
};

// The byte a lock covers: far past any text a lock file holds, so that the text stays readable
// where the system's locks bar reading and writing the bytes they cover (Windows), and the same
// byte on every system, so that a program of one build sees the lock of the other (under Wine).
inline constexpr std::uint64_t lock_offset = std::uint64_t(1) << 30;
inline constexpr std::uint64_t lock_length = 1;

class host {
  public:
    virtual ~host() = default;

    // Current drive and directory in DOS form, letter case as the system reports it.
    virtual std::string current_directory() = 0;
    // Selects the drive named by the path's first character and makes the path current.
    // Returns 0 on success.
    virtual int change_directory(std::string_view dos_path) = 0;

    virtual bool exists(std::string_view dos_path) = 0;
    // Opens a regular file only, without waiting (a pipe is refused, never waited on); a link
    // is followed only when it stays in its directory, and never where a file is created.
    virtual file_id open(std::string_view dos_path, open_mode mode) = 0;
    // -1 when the length cannot be told.
    virtual std::int64_t length(file_id f) = 0;
    // Bytes read (fewer at the end of the file), or -1 on error.
    virtual std::int64_t read_at(file_id f, std::uint64_t offset, std::span<std::uint8_t> out) = 0;
    // Bytes written, or -1 on error. A short count means the disk is full.
    virtual std::int64_t write_at(file_id f, std::uint64_t offset,
                                  std::span<const std::uint8_t> data) = 0;
    // Flushes the file's data to the disk. Returns 0 on success.
    virtual int sync(file_id f) = 0;
    virtual void close(file_id f) = 0;

    // Each returns 0 on success.
    virtual int remove(std::string_view dos_path) = 0;
    // Replaces `to` when it exists (atomically where the system can).
    virtual int rename(std::string_view from, std::string_view to) = 0;
    virtual int set_read_only(std::string_view dos_path, bool read_only) = 0;
    virtual int sync_directory(std::string_view dos_dir) = 0;
    // Creates a directory (its parent must exist); an existing directory of that name is not an
    // error. Returns 0 on success.
    virtual int make_directory(std::string_view dos_dir) = 0;

    // Starts `program` (a file in the current directory, never looked up on a search path) with
    // `args` (args[0] is the program's own name; empty arguments are passed as empty arguments),
    // without a shell, and waits for it to end. Returns its exit status, or -1 when it could not
    // be started; callers of the engine do not use either.
    virtual int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) = 0;

    // Opens the lock file `dos_path` for reading and writing (made when missing, never emptied;
    // it must be a regular file, and a link in its place is refused) and takes the system's
    // exclusive lock on its byte lock_offset without waiting. The lock belongs to this open file,
    // whoever else in the process opens the file, and ends when it is closed or the process ends
    // however it ends; the file is not inherited by the programs spawn_and_wait starts.
    virtual file_lock take_lock(std::string_view dos_path) = 0;
    // Called by the engine at the top of each operation a user starts (the start, a session, the
    // qualifying evaluation, the standings, a season tool): what the host keeps of the disk
    // between calls (the POSIX host's directory listings) is read afresh, so that files other
    // programs renamed or added while the program waited for the user are seen as they are now.
    virtual void operation_starts() {}

    // The system's words for the last failure of this host, for notices.
    virtual std::string last_error() = 0;

    // Whether the path names a symbolic link that resolves outside the directory it stands in.
    // Such a name is refused wherever Veltora opens or changes a file (a rename onto it replaces
    // the link itself): a planted link would send a write elsewhere, or have a check read other
    // bytes than the engine. Hosts without links (Windows: reparse points are left to the system)
    // say no.
    virtual bool link_outside(std::string_view dos_path) {
        (void)dos_path;
        return false;
    }

    // What the name is (a link is a link, wherever it leads). Hosts that cannot tell take every
    // name that exists for a regular file.
    virtual entry_kind kind_of(std::string_view dos_path) {
        return exists(dos_path) ? entry_kind::regular : entry_kind::missing;
    }

    // The size of each regular file the names name, told without opening it: -1 where the name
    // is missing or is no regular file (a link is none, wherever it leads, nor is a pipe, a
    // folder or a device). One look at each name where an open, a length and a close were three
    // calls, and one call for the many reports of a season, whose directory is looked at once
    // for them all. Hosts that cannot look at a name open it, which refuses all but a regular
    // file.
    virtual std::vector<std::int64_t> regular_sizes(std::span<const std::string> dos_paths) {
        std::vector<std::int64_t> sizes;
        sizes.reserve(dos_paths.size());
        for (const std::string& path : dos_paths) {
            const file_id f = open(path, open_mode::read_only);
            sizes.push_back(f == no_file ? -1 : length(f));
            if (f != no_file) close(f);
        }
        return sizes;
    }
};

// The reason a host gives for a write that stopped short when the system gave none.
inline constexpr std::string_view disk_full_reason = "the disk is full";
// The reason given for a name refused by link_outside.
inline constexpr std::string_view outside_link_reason = "a link that points outside";
// The reason given for a name that is there but is no regular file (a folder, a pipe, a device,
// a socket): every open refuses it, so that no read waits on a writer or takes a device's
// endless bytes.
inline constexpr std::string_view not_a_file_reason = "not a regular file";

// The host of this machine: Win32 calls in the Windows builds, POSIX calls elsewhere.
host& native_host();

// The number the system knows this process by, for a lock's holder to name itself.
std::uint64_t this_process_id();

// A native path ("/tmp/a" or "C:\\a") in the DOS form the engine uses ("z:\\tmp\\a", "C:\\a").
std::string dos_path_from_native(std::string_view native);
// The native form of a DOS path, without looking at the disk (POSIX: "z:\\a\\b" -> "/a/b").
std::string native_path_from_dos(std::string_view dos);

}  // namespace velt
