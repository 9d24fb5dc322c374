// The Win32 host: DOS paths are Windows paths, used as they are.
#include <windows.h>

#include <cctype>
#include <map>

#include "host.hpp"

namespace velt {
namespace {

std::string z(std::string_view s) {
    return std::string(s);
}

// Quotes one argument so that the C run time of the child splits it back out unchanged.
std::string quote_argument(const std::string& arg) {
    if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"')
            out.append(backslashes * 2 + 1, '\\');
        else
            out.append(backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, '\\');
    out += '"';
    return out;
}

// Whether the path names a pipe (\\.\pipe\NAME, \\SERVER\pipe\NAME): a path that starts
// with two backslashes and whose second component is "pipe" in any letter case.
bool pipe_name(std::string_view path) {
    constexpr std::string_view pipe = "pipe";
    if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') return false;
    std::size_t host_end = path.find('\\', 2);
    if (host_end == std::string_view::npos) return false;
    std::string_view rest = path.substr(host_end + 1);
    std::string_view share = rest.substr(0, rest.find('\\'));
    if (share.size() != pipe.size()) return false;
    for (std::size_t i = 0; i < pipe.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(share[i]))) != pipe[i]) return false;
    return true;
}

class win32_host final : public host {
  public:
    std::string current_directory() override {
        char buf[MAX_PATH + 1];
        DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
        if (n == 0 || n > MAX_PATH) return fail_text("c:\\");
        return std::string(buf, n);
    }

    int change_directory(std::string_view dos_path) override {
        return SetCurrentDirectoryA(z(dos_path).c_str()) ? 0 : fail();
    }

    bool exists(std::string_view dos_path) override {
        DWORD a = GetFileAttributesA(z(dos_path).c_str());
        return a != INVALID_FILE_ATTRIBUTES;
    }

    entry_kind kind_of(std::string_view dos_path) override {
        DWORD a = GetFileAttributesA(z(dos_path).c_str());
        if (a == INVALID_FILE_ATTRIBUTES) return entry_kind::missing;
        if ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return entry_kind::link;
        if ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) return entry_kind::directory;
        return (a & FILE_ATTRIBUTE_DEVICE) != 0 ? entry_kind::other : entry_kind::regular;
    }

    std::vector<std::int64_t> regular_sizes(std::span<const std::string> dos_paths) override {
        std::vector<std::int64_t> sizes;
        sizes.reserve(dos_paths.size());
        for (const std::string& path : dos_paths) {
            WIN32_FILE_ATTRIBUTE_DATA data{};
            const DWORD not_regular =
                FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
            if (pipe_name(path) ||
                !GetFileAttributesExA(z(path).c_str(), GetFileExInfoStandard, &data) ||
                (data.dwFileAttributes & not_regular) != 0)
                sizes.push_back(-1);
            else
                sizes.push_back(
                    std::int64_t((std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow));
        }
        return sizes;
    }

    file_id open(std::string_view dos_path, open_mode mode) override {
        // A pipe's name would connect to its server, and a read from it wait for the server to
        // write: it is refused before any open.
        if (pipe_name(dos_path)) {
            last_error_ = no_reason_not_file;
            return no_file;
        }
        DWORD access = GENERIC_READ | GENERIC_WRITE;
        DWORD disposition = OPEN_EXISTING;
        if (mode == open_mode::read_only) access = GENERIC_READ;
        if (mode == open_mode::create_truncate) disposition = CREATE_ALWAYS;
        std::string path = z(dos_path);
        HANDLE h = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            fail();
            // A folder is refused by the system as a file it may not open: said as what it is.
            DWORD a = GetFileAttributesA(path.c_str());
            if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0)
                last_error_ = no_reason_not_file;
            return no_file;
        }
        // A device name (CON, NUL, COM1 in any folder) opens the device: only a disk file is
        // a file.
        BY_HANDLE_FILE_INFORMATION info{};
        if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            CloseHandle(h);
            last_error_ = no_reason_not_file;
            return no_file;
        }
        file_id id = next_id_++;
        handles_[id] = h;
        return id;
    }

    std::int64_t length(file_id f) override {
        LARGE_INTEGER size;
        HANDLE h = handle_of(f);
        if (h == INVALID_HANDLE_VALUE || !GetFileSizeEx(h, &size)) return fail();
        return size.QuadPart;
    }

    std::int64_t read_at(file_id f, std::uint64_t offset, std::span<std::uint8_t> out) override {
        HANDLE h = handle_of(f);
        if (h == INVALID_HANDLE_VALUE) return fail();
        std::size_t done = 0;
        while (done < out.size()) {
            OVERLAPPED ov{};
            std::uint64_t at = offset + done;
            ov.Offset = DWORD(at & 0xffffffffu);
            ov.OffsetHigh = DWORD(at >> 32);
            DWORD n = 0;
            DWORD want = DWORD(out.size() - done);
            if (!ReadFile(h, out.data() + done, want, &n, &ov)) {
                if (GetLastError() == ERROR_HANDLE_EOF) break;
                return fail();
            }
            if (n == 0) break;
            done += n;
        }
        return std::int64_t(done);
    }

    std::int64_t write_at(file_id f, std::uint64_t offset,
                          std::span<const std::uint8_t> data) override {
        HANDLE h = handle_of(f);
        if (h == INVALID_HANDLE_VALUE) return fail();
        std::size_t done = 0;
        while (done < data.size()) {
            OVERLAPPED ov{};
            std::uint64_t at = offset + done;
            ov.Offset = DWORD(at & 0xffffffffu);
            ov.OffsetHigh = DWORD(at >> 32);
            DWORD n = 0;
            // A short write keeps the system's reason for the part that did not go down.
            if (!WriteFile(h, data.data() + done, DWORD(data.size() - done), &n, &ov)) {
                fail();
                return done > 0 ? std::int64_t(done) : -1;
            }
            if (n == 0) {
                last_error_ = no_reason_full;
                return done > 0 ? std::int64_t(done) : -1;
            }
            done += n;
        }
        return std::int64_t(done);
    }

    int sync(file_id f) override {
        HANDLE h = handle_of(f);
        return (h != INVALID_HANDLE_VALUE && FlushFileBuffers(h)) ? 0 : fail();
    }

    void close(file_id f) override {
        auto it = handles_.find(f);
        if (it == handles_.end()) return;
        CloseHandle(it->second);
        handles_.erase(it);
    }

    int remove(std::string_view dos_path) override {
        return DeleteFileA(z(dos_path).c_str()) ? 0 : fail();
    }

    int rename(std::string_view from, std::string_view to) override {
        // Another process (a virus scanner, an indexer, the simulator's own reader) may hold the
        // destination for a moment: the replacement is tried again briefly before it fails.
        constexpr int tries = 20;
        constexpr DWORD pause_ms = 50;
        for (int i = 0;; ++i) {
            if (MoveFileExA(z(from).c_str(), z(to).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return 0;
            DWORD e = GetLastError();
            bool held = e == ERROR_SHARING_VIOLATION || e == ERROR_LOCK_VIOLATION ||
                        e == ERROR_ACCESS_DENIED;
            if (!held || i + 1 == tries) return fail();
            Sleep(pause_ms);
        }
    }

    int set_read_only(std::string_view dos_path, bool read_only) override {
        std::string p = z(dos_path);
        DWORD a = GetFileAttributesA(p.c_str());
        if (a == INVALID_FILE_ATTRIBUTES) return fail();
        a = read_only ? (a | FILE_ATTRIBUTE_READONLY) : (a & ~DWORD(FILE_ATTRIBUTE_READONLY));
        if (a == 0) a = FILE_ATTRIBUTE_NORMAL;
        return SetFileAttributesA(p.c_str(), a) ? 0 : fail();
    }

    int sync_directory(std::string_view) override {
        // NTFS commits directory entries with the MOVEFILE_WRITE_THROUGH rename.
        return 0;
    }

    int make_directory(std::string_view dos_dir) override {
        std::string p = z(dos_dir);
        if (CreateDirectoryA(p.c_str(), nullptr)) return 0;
        int r = fail();
        DWORD a = GetFileAttributesA(p.c_str());
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : r;
    }

    int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) override {
        // The application name is given explicitly as a file of the current directory, so the
        // system never searches the path for it.
        std::string app = current_directory();
        if (!app.empty() && app.back() != '\\') app += '\\';
        app += z(program);
        std::string command;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0) command += ' ';
            command += quote_argument(args[i]);
        }
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(app.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                            nullptr, &si, &pi))
            return fail();
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return int(code);
    }

    file_lock take_lock(std::string_view dos_path) override {
        // Not inherited: the simulator the programs start must not keep the season locked after
        // they end. A reparse point in the lock file's place is opened as itself and refused.
        SECURITY_ATTRIBUTES own{};
        own.nLength = sizeof own;
        own.bInheritHandle = FALSE;
        HANDLE h =
            CreateFileA(z(dos_path).c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &own, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            fail();
            return {};
        }
        BY_HANDLE_FILE_INFORMATION info{};
        const DWORD not_plain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if (GetFileType(h) != FILE_TYPE_DISK || !GetFileInformationByHandle(h, &info) ||
            (info.dwFileAttributes & not_plain) != 0) {
            CloseHandle(h);
            last_error_ = no_reason_not_file;
            return {};
        }
        // The byte is far past the text, which stays readable to a program refused the lock.
        OVERLAPPED at{};
        at.Offset = DWORD(lock_offset & 0xffffffffu);
        at.OffsetHigh = DWORD(lock_offset >> 32);
        lock_state state = lock_state::taken;
        if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                        DWORD(lock_length), 0, &at)) {
            DWORD e = GetLastError();
            if (e != ERROR_LOCK_VIOLATION && e != ERROR_IO_PENDING) {
                CloseHandle(h);
                last_error_ = e;
                return {};
            }
            state = lock_state::held;
        }
        file_id id = next_id_++;
        handles_[id] = h;
        return {state, id};
    }

    std::string last_error() override {
        if (last_error_ == no_reason_full) return std::string(disk_full_reason);
        if (last_error_ == no_reason_not_file) return std::string(not_a_file_reason);
        char buf[512] = {};
        DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, last_error_, 0, buf, sizeof buf, nullptr);
        std::string s(buf, n);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
            s.pop_back();
        return s.empty() ? "error " + std::to_string(last_error_) : s;
    }

  private:
    HANDLE handle_of(file_id f) const {
        auto it = handles_.find(f);
        return it == handles_.end() ? INVALID_HANDLE_VALUE : it->second;
    }
    int fail() {
        last_error_ = GetLastError();
        return -1;
    }
    std::string fail_text(std::string fallback) {
        fail();
        return fallback;
    }

    // A write that stopped short without a reason from the system: a value no system error has.
    static constexpr DWORD no_reason_full = 0xffffffffu;
    // A name that is not a disk file (a pipe, a device, a directory, a reparse point where a
    // lock file goes): the value below it, no system error's either.
    static constexpr DWORD no_reason_not_file = 0xfffffffeu;

    std::map<file_id, HANDLE> handles_;
    file_id next_id_ = 1;
    DWORD last_error_ = 0;
};

}  // namespace

host& native_host() {
    static win32_host h;
    return h;
}

std::uint64_t this_process_id() {
    return GetCurrentProcessId();
}

std::string dos_path_from_native(std::string_view native) {
    std::string out(native);
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

std::string native_path_from_dos(std::string_view dos) {
    return std::string(dos);
}

}  // namespace velt
