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
        struct stat st {};
        return native && ::stat(native->c_str(), &st) == 0;
    }

    file_id open(std::string_view dos_path, open_mode mode) override {
        auto native = posix::resolve(dos_path);
        if (!native) {
            fail(ENOENT);
            return no_file;
        }
        int flags = O_CLOEXEC;
        switch (mode) {
            case open_mode::read_write:
                // A file opened to be written must be a file of its directory: a planted link
                // that leads elsewhere is refused. The name is opened as no link first; only a
                // link (ELOOP) is looked at, and opened through when it stays in its directory.
                flags |= O_RDWR | O_NOFOLLOW;
                break;
            case open_mode::read_only:
                flags |= O_RDONLY;
                break;
            case open_mode::create_truncate:
                // What is created is a file of this directory (a temporary file, the journal,
                // a first state file): never a link, wherever it points.
                flags |= O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW;
                break;
        }
        int fd = ::open(native->c_str(), flags, 0666);
        if (fd < 0 && errno == ELOOP && mode == open_mode::read_write) {
            if (leads_outside(*native)) {
                fail(no_reason_link);
                return no_file;
            }
            fd = ::open(native->c_str(), flags & ~O_NOFOLLOW, 0666);
        }
        if (fd < 0) {
            fail(errno == ELOOP && mode == open_mode::create_truncate ? no_reason_link : errno);
            return no_file;
        }
        if (mode == open_mode::create_truncate) posix::note_created(*native);
        // A directory opened for writing is refused by the system itself (EISDIR); one opened to
        // be read is refused here.
        struct stat st {};
        if (mode == open_mode::read_only && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            fail(EISDIR);
            return no_file;
        }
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
        auto src = posix::resolve(from);
        auto dst = posix::resolve(to);  // an existing file of another case is replaced, not doubled
        if (!src || !dst) return fail(ENOENT);
        // Renaming over a link replaces the link, not what it points at; one that leads outside
        // was planted, and the write is refused as the open of such a name is.
        if (leads_outside(*src) || leads_outside(*dst)) return fail(no_reason_link);
        if (::rename(src->c_str(), dst->c_str()) != 0) return fail(errno);
        posix::note_removed(*src);
        posix::note_created(*dst);
        return 0;
    }

    int set_read_only(std::string_view dos_path, bool read_only) override {
        auto native = posix::resolve(dos_path);
        struct stat st {};
        if (!native || ::stat(native->c_str(), &st) != 0) return fail(ENOENT);
        if (leads_outside(*native)) return fail(no_reason_link);  // it would change that file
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

    void operation_starts() override { posix::forget_directories(); }

    bool link_outside(std::string_view dos_path) override {
        auto native = posix::resolve(dos_path);
        return native && leads_outside(*native);
    }

    std::string last_error() override {
        if (last_errno_ == no_reason_full) return std::string(disk_full_reason);
        if (last_errno_ == no_reason_link) return std::string(outside_link_reason);
        return std::strerror(last_errno_);
    }

  private:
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
