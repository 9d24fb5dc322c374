// The POSIX host: DOS paths resolved by dos_path.hpp, plain POSIX calls underneath.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <map>

#include "dos_path.hpp"
#include "host.hpp"

extern char** environ;

namespace velt {
namespace {

class posix_host final : public host {
  public:
    std::string current_directory() override {
        char buf[PATH_MAX];
        if (::getcwd(buf, sizeof buf) == nullptr) return fail_text("z:\\");
        return posix::to_dos(buf);
    }

    int change_directory(std::string_view dos_path) override {
        auto native = posix::resolve(dos_path);
        if (!native) return fail(ENOENT);
        return ::chdir(native->c_str()) == 0 ? 0 : fail(errno);
    }

    bool exists(std::string_view dos_path) override {
        auto native = posix::resolve(dos_path);
        if (!native) return false;
        // What the lookup has just seen of the name answers for all but a link, which is
        // followed.
        if (const posix::seen_entry* seen = posix::seen_by_resolve(*native);
            seen != nullptr && (seen->missing || !S_ISLNK(seen->st.st_mode)))
            return !seen->missing;
        struct stat st {};
        return ::stat(native->c_str(), &st) == 0;
    }

    file_id open(std::string_view dos_path, open_mode mode) override {
        auto native = posix::resolve(dos_path);
        if (!native) {
            fail(ENOENT);
            return no_file;
        }
        // The name is opened as no link first; only a link (ELOOP) is looked at, and opened
        // through when it stays in its directory: a read and a write see the same file, so what
        // a check reads is what the engine then writes. O_NONBLOCK keeps the open of a pipe from
        // waiting for a writer; the file is refused below unless it is a regular one.
        int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        switch (mode) {
            case open_mode::read_write:
                flags |= O_RDWR;
                break;
            case open_mode::read_only:
                flags |= O_RDONLY;
                break;
            case open_mode::create_truncate:
                // What is created is a file of this directory (a temporary file, the journal,
                // a first state file): never a link, wherever it points.
                flags |= O_RDWR | O_CREAT | O_TRUNC;
                break;
        }
        int fd = ::open(native->c_str(), flags, 0666);
        if (fd < 0 && errno == ELOOP && mode != open_mode::create_truncate) {
            if (leads_outside(*native)) {
                fail(no_reason_link);
                return no_file;
            }
            fd = ::open(native->c_str(), flags & ~O_NOFOLLOW, 0666);
        }
        if (fd < 0) {
            // A folder, a socket or a device without its driver: not a file, as below.
            int err = errno;
            if (err == ELOOP && mode == open_mode::create_truncate) err = no_reason_link;
            if (err == EISDIR || err == ENXIO) err = no_reason_not_file;
            fail(err);
            return no_file;
        }
        if (!kept_if_regular(fd)) return no_file;
        if (!blocking_again(fd)) return no_file;
        if (mode == open_mode::create_truncate) posix::note_created(*native);
        file_id id = next_id_++;
        fds_[id] = fd;
        return id;
    }

    std::int64_t length(file_id f) override {
        struct stat st {};
        int fd = fd_of(f);
        if (fd < 0 || ::fstat(fd, &st) != 0) return fail(errno ? errno : EBADF);
        return st.st_size;
    }

    std::int64_t read_at(file_id f, std::uint64_t offset, std::span<std::uint8_t> out) override {
        int fd = fd_of(f);
        if (fd < 0) return fail(EBADF);
        std::size_t done = 0;
        while (done < out.size()) {
            ssize_t n = ::pread(fd, out.data() + done, out.size() - done, off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(errno);
            if (n == 0) break;
            done += std::size_t(n);
        }
        return std::int64_t(done);
    }

    std::int64_t write_at(file_id f, std::uint64_t offset,
                          std::span<const std::uint8_t> data) override {
        int fd = fd_of(f);
        if (fd < 0) return fail(EBADF);
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            // A short write keeps the system's reason for the part that did not go down.
            if (n < 0) {
                if (errno == 0) return disk_full(done);
                fail(errno);
                return done > 0 ? std::int64_t(done) : -1;
            }
            if (n == 0) return disk_full(done);
            done += std::size_t(n);
        }
        return std::int64_t(done);
    }

    int sync(file_id f) override {
        int fd = fd_of(f);
        if (fd < 0) return fail(EBADF);
        return ::fsync(fd) == 0 ? 0 : fail(errno);
    }

    void close(file_id f) override {
        auto it = fds_.find(f);
        if (it == fds_.end()) return;
        ::close(it->second);
        fds_.erase(it);
    }

    int remove(std::string_view dos_path) override {
        auto native = posix::resolve(dos_path);
        if (!native) return fail(ENOENT);
        if (::unlink(native->c_str()) != 0) return fail(errno);
        posix::note_removed(*native);
        return 0;
    }

    int rename(std::string_view from, std::string_view to) override {
        std::optional<std::string> src, dst;
        {
            posix::one_look look;  // both names are looked up in one look at their directory
            src = posix::resolve(from);
            dst = posix::resolve(to);  // an existing file of another case is replaced, not doubled
        }
        if (!src || !dst) return fail(ENOENT);
        // Renaming over a link replaces the link, not what it points at: it is how a planted link
        // is put right, wherever it leads. What is moved must be a file of its own directory.
        if (leads_outside(*src)) return fail(no_reason_link);
        if (::rename(src->c_str(), dst->c_str()) != 0) return fail(errno);
        posix::note_renamed(*src, *dst);
        return 0;
    }

    int set_read_only(std::string_view dos_path, bool read_only) override {
        auto native = posix::resolve(dos_path);
        if (!native) return fail(ENOENT);
        struct stat st {};
        const posix::seen_entry* seen = posix::seen_by_resolve(*native);
        if (seen != nullptr && seen->missing) return fail(ENOENT);
        if (seen != nullptr && !S_ISLNK(seen->st.st_mode)) {
            st = seen->st;  // no link: the name's own entry is the file's
        } else {
            if (::stat(native->c_str(), &st) != 0) return fail(ENOENT);
            if (leads_outside(*native)) return fail(no_reason_link);  // it would change that file
        }
        mode_t write_bits = S_IWUSR | S_IWGRP | S_IWOTH;
        mode_t mode = read_only ? (st.st_mode & ~write_bits) : (st.st_mode | S_IWUSR);
        return ::chmod(native->c_str(), mode & 07777) == 0 ? 0 : fail(errno);
    }

    int sync_directory(std::string_view dos_dir) override {
        auto native = posix::resolve(dos_dir);
        if (!native) return fail(ENOENT);
        int fd = ::open(native->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return fail(errno);
        int rc = ::fsync(fd);
        int err = errno;
        ::close(fd);
        return rc == 0 ? 0 : fail(err);
    }

    int make_directory(std::string_view dos_dir) override {
        // A new directory takes the name given; an existing one of another letter case is it. A
        // link in its place is not taken for it: what moves in would land wherever it points.
        auto native = posix::resolve(dos_dir);
        if (!native) return fail(ENOENT);
        struct stat st {};
        if (::lstat(native->c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : fail(EEXIST);
        if (::mkdir(native->c_str(), 0777) != 0) return fail(errno);
        // The parent's cached entries must know the new name, or a path through it would not
        // be found in this run.
        posix::note_created(*native);
        return 0;
    }

    int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) override {
        // The program is a file of the current directory: resolve its letter case there, and
        // name it with "./" so that no search path is ever consulted.
        if (program.empty() || program.find('\\') != std::string_view::npos ||
            program.find('/') != std::string_view::npos)
            return fail(ENOENT);
        auto here = posix::resolve(current_directory() + "\\" + std::string(program));
        if (!here) return fail(ENOENT);
        std::vector<char*> argv;
        std::vector<std::string> copies(args.begin(), args.end());
        for (auto& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        int rc = ::posix_spawn(&pid, here->c_str(), nullptr, nullptr, argv.data(), environ);
        if (rc != 0) return fail(rc);
        // The program may make or remove files anywhere (the simulator's results).
        posix::forget_directories();
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) return fail(errno);
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    file_lock take_lock(std::string_view dos_path) override {
        auto native = posix::resolve(dos_path);
        if (!native) {
            fail(ENOENT);
            return {};
        }
        // Never through a link (wherever it points, the lock would be another file's), and
        // without waiting on a FIFO put in its place. A missing file is made exclusively, so
        // that only the open that made it tells the directory cache.
        const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = ::open(native->c_str(), flags);
        if (fd < 0 && errno == ENOENT) {
            fd = ::open(native->c_str(), flags | O_CREAT | O_EXCL, 0666);
            if (fd >= 0) posix::note_created(*native);
            if (fd < 0 && errno == EEXIST) fd = ::open(native->c_str(), flags);
        }
        if (fd < 0) {
            fail(errno == ELOOP ? no_reason_not_file : errno);  // a link, wherever it points
            return {};
        }
        if (!kept_if_regular(fd)) return {};
        // An open file description's lock: it is not dropped when another descriptor of the file
        // in this process is closed, and it conflicts with the process locks Wine takes for
        // LockFileEx on the same byte.
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        range.l_start = off_t(lock_offset);
        range.l_len = off_t(lock_length);
        lock_state state = lock_state::taken;
        if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
            if (errno != EAGAIN && errno != EACCES) {
                int err = errno;
                ::close(fd);
                fail(err);
                return {};
            }
            state = lock_state::held;
        }
        file_id id = next_id_++;
        fds_[id] = fd;
        return {state, id};
    }

    void operation_starts() override { posix::forget_directories(); }

    bool link_outside(std::string_view dos_path) override {
        auto native = posix::resolve(dos_path);
        return native && leads_outside(*native);
    }

    entry_kind kind_of(std::string_view dos_path) override {
        struct stat st {};
        if (!entry_of(dos_path, st)) return entry_kind::missing;
        if (S_ISREG(st.st_mode)) return entry_kind::regular;
        if (S_ISDIR(st.st_mode)) return entry_kind::directory;
        return S_ISLNK(st.st_mode) ? entry_kind::link : entry_kind::other;
    }

    std::vector<std::int64_t> regular_sizes(std::span<const std::string> dos_paths) override {
        posix::one_look look;  // the names' directory is compared with the disk once
        std::vector<std::int64_t> sizes;
        sizes.reserve(dos_paths.size());
        for (const std::string& path : dos_paths) sizes.push_back(regular_size(path));
        return sizes;
    }

    std::string last_error() override {
        if (last_errno_ == no_reason_full) return std::string(disk_full_reason);
        if (last_errno_ == no_reason_link) return std::string(outside_link_reason);
        if (last_errno_ == no_reason_not_file) return std::string(not_a_file_reason);
        return std::strerror(last_errno_);
    }

  private:
    // The entry a DOS path names, not followed if it is a link: what the lookup has just seen of
    // it, else one lstat. False when there is none.
    static bool entry_of(std::string_view dos_path, struct stat& st) {
        auto native = posix::resolve(dos_path);
        if (!native) return false;
        if (const posix::seen_entry* seen = posix::seen_by_resolve(*native)) {
            if (seen->missing) return false;
            st = seen->st;
            return true;
        }
        return ::lstat(native->c_str(), &st) == 0;
    }

    static std::int64_t regular_size(std::string_view dos_path) {
        struct stat st {};
        if (!entry_of(dos_path, st)) return -1;
        return S_ISREG(st.st_mode) ? std::int64_t(st.st_size) : -1;
    }

    // Whether `native` is a symbolic link whose target (followed to its end) is not a file of
    // the directory the link stands in. A link that cannot be followed to its end counts as
    // leading outside: creating through it would make a file wherever it points.
    static bool leads_outside(const std::string& native) {
        struct stat st {};
        if (::lstat(native.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
        std::size_t cut = native.rfind('/');
        std::string dir = cut == std::string::npos || cut == 0 ? "/" : native.substr(0, cut);
        char real_dir[PATH_MAX];
        char real_target[PATH_MAX];
        if (::realpath(dir.c_str(), real_dir) == nullptr) return true;
        if (::realpath(native.c_str(), real_target) == nullptr) return true;
        std::string target = real_target;
        std::size_t target_cut = target.rfind('/');
        std::string target_dir = target_cut == 0 ? "/" : target.substr(0, target_cut);
        return target_dir != real_dir;
    }

    // Whether the opened `fd` is a regular file; anything else (a FIFO, a device, a directory)
    // is closed and its reason kept, so that no reader ever waits on it or reads it as a file.
    bool kept_if_regular(int fd) {
        struct stat st {};
        const bool told = ::fstat(fd, &st) == 0;
        if (told && S_ISREG(st.st_mode)) return true;
        int err = told ? no_reason_not_file : errno;
        ::close(fd);
        fail(err);
        return false;
    }

    // Reads and writes of a regular file wait as they always do. Linux takes no notice of
    // O_NONBLOCK on a regular file's reads and writes (open(2)), so the flag stays there; where
    // a system may honour it, it is cleared. The open set no other status flag, so setting none
    // clears it without asking for the flags first.
    bool blocking_again(int fd) {
#ifdef __linux__
        (void)fd;
        return true;
#else
        if (::fcntl(fd, F_SETFL, 0) == 0) return true;
        int err = errno;
        ::close(fd);
        fail(err);
        return false;
#endif
    }

    int fd_of(file_id f) const {
        auto it = fds_.find(f);
        return it == fds_.end() ? -1 : it->second;
    }
    int fail(int err) {
        last_errno_ = err;
        return -1;
    }
    // A write that stopped short without a reason from the system.
    std::int64_t disk_full(std::size_t done) {
        last_errno_ = no_reason_full;
        return done > 0 ? std::int64_t(done) : -1;
    }
    // Reasons of our own, kept apart from every errno value.
    static constexpr int no_reason_full = -1;
    static constexpr int no_reason_link = -2;
    static constexpr int no_reason_not_file = -3;  // a FIFO, a device, a directory, ...
    std::string fail_text(std::string fallback) {
        last_errno_ = errno;
        return fallback;
    }

    std::map<file_id, int> fds_;
    file_id next_id_ = 1;
    int last_errno_ = 0;
};

}  // namespace

host& native_host() {
    static posix_host h;
    return h;
}

std::uint64_t this_process_id() {
    return std::uint64_t(::getpid());
}

std::string dos_path_from_native(std::string_view native) {
    return posix::to_dos(native);
}

std::string native_path_from_dos(std::string_view dos) {
    std::string out;
    std::string_view rest = dos.size() >= 2 && dos[1] == ':' ? dos.substr(2) : dos;
    for (char c : rest) out += c == '\\' ? '/' : c;
    return out.empty() ? "/" : out;
}

}  // namespace velt
