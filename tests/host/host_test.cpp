#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "dos_path.hpp"
#include "host.hpp"
#include "memory_host.hpp"
#include "read_back.hpp"
#include "text_file.hpp"
#include "workspace.hpp"

namespace fs = std::filesystem;
using namespace velt;
using velt::test::slurp;

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

class host_files : public ::testing::Test {
  protected:
    test::workspace ws{edition::veltwin()};
    host& h = native_host();
    std::string dos(const std::string& rel) { return ws.util_dos + "\\" + rel; }
};

}  // namespace

// A tiny tree with mixed-case names: the engine's lower-case paths must find them, and new
// files keep the name the engine gave.
TEST_F(host_files, lower_case_paths_find_mixed_case_names) {
    ws.write("util/Reports/05/05Qual.TXT", "abc");
    EXPECT_TRUE(h.exists(dos("reports\\05\\05qual.txt")));
    EXPECT_TRUE(h.exists(dos("REPORTS\\05\\05QUAL.txt")));
    EXPECT_FALSE(h.exists(dos("reports\\05\\06qual.txt")));

    file_id f = h.open(dos("reports\\05\\new.stn"), open_mode::create_truncate);
    ASSERT_NE(f, no_file);
    h.close(f);
    EXPECT_TRUE(fs::exists(ws.util / "Reports" / "05" / "new.stn"));
}

#ifndef _WIN32
TEST_F(host_files, posix_mapping_rules) {
    EXPECT_EQ(dos_path_from_native("/tmp/Util"), "z:\\tmp\\Util");
    EXPECT_EQ(dos_path_from_native("/"), "z:\\");
    EXPECT_FALSE(h.exists("c:\\tmp"));  // only drive z: exists
    ws.write("util/a.txt", "x");
    EXPECT_FALSE(h.exists(ws.util_dos + "\\..\\util/a.txt"));  // "/" is no separator
    EXPECT_TRUE(h.exists(ws.util_dos + "\\\\a.txt"));          // empty components are skipped
}

// A path that exists exactly as given is taken whole; one that does not is matched component by
// component, the first name in byte order winning among those equal but for case.
TEST_F(host_files, exact_names_win_over_names_differing_in_case) {
    ws.write("util/Races/05/grid.txt", "upper dir");
    ws.write("util/races/05/grid.txt", "lower dir");
    ws.write("util/races/05/Grid.txt", "upper file");
    auto read = [&](const std::string& rel) {
        std::string bytes;
        EXPECT_TRUE(read_whole_file(h, dos(rel), bytes)) << rel;
        return bytes;
    };
    EXPECT_EQ(read("races\\05\\grid.txt"), "lower dir");
    EXPECT_EQ(read("Races\\05\\grid.txt"), "upper dir");
    EXPECT_EQ(read("races\\05\\GRID.TXT"), "upper file");
    EXPECT_EQ(read("RACES\\05\\grid.txt"), "upper dir");
}

// What the host itself creates, renames or removes is known at once, in every letter case, and so
// is a name another program makes.
TEST_F(host_files, kept_directories_follow_the_hosts_own_names_and_the_disk) {
    ws.write("util/Trucks/Ab01.TRK", "first");
    ws.write("util/Trucks/aB01.trk", "second");
    auto read = [&](const std::string& rel) {
        std::string bytes;
        return read_whole_file(h, dos(rel), bytes) ? bytes : std::string("(none)");
    };
    EXPECT_EQ(read("trucks\\ab01.trk"), "first");  // 'A' sorts before 'a'
    EXPECT_EQ(read("trucks\\aB01.trk"), "second");
    ASSERT_TRUE(write_whole_file(h, dos("trucks\\New.Lst"), "made"));
    EXPECT_EQ(read("TRUCKS\\new.lst"), "made");
    ASSERT_EQ(h.rename(dos("trucks\\new.lst"), dos("trucks\\Moved.LST")), 0);
    EXPECT_TRUE(fs::exists(ws.util / "Trucks" / "Moved.LST"));
    EXPECT_EQ(read("trucks\\moved.lst"), "made");
    EXPECT_FALSE(h.exists(dos("trucks\\new.lst")));
    ASSERT_EQ(h.remove(dos("trucks\\MOVED.lst")), 0);
    EXPECT_FALSE(h.exists(dos("trucks\\moved.lst")));
    // A path asked for before the host made its file, in another spelling, finds the file after.
    EXPECT_EQ(read("trucks\\LATER.lst"), "(none)");
    ASSERT_TRUE(write_whole_file(h, dos("trucks\\Later.Lst"), "later"));
    EXPECT_EQ(read("trucks\\LATER.lst"), "later");
    ASSERT_EQ(h.remove(dos("trucks\\later.lst")), 0);
    EXPECT_EQ(read("trucks\\LATER.lst"), "(none)");
    // A file made beside the host is found at once in every spelling: the directory's times
    // (or its reading too close to its last change) tell that its kept entries are old.
    ws.write("util/Trucks/Late.TRK", "late");
    EXPECT_EQ(read("trucks\\Late.TRK"), "late");
    EXPECT_EQ(read("trucks\\late.trk"), "late");
    posix::forget_directories();
    EXPECT_EQ(read("trucks\\late.trk"), "late");
    EXPECT_EQ(read("trucks\\ab01.trk"), "first");
}

// Two names that differ only in letter case: a host that has been open while they came about
// picks the one a host that starts now picks (exact match, else the first in byte order), with
// no call in between that tells it to look again.
TEST_F(host_files, an_open_host_and_a_fresh_one_pick_the_same_of_two_case_variants) {
    struct change {
        const char* what;
        std::vector<std::string> before;  // in util/Season/, as the host first sees it
        bool host_makes_lower;            // the host itself then makes season\veltora.pts
        std::vector<std::string> after;   // made, or renamed from before, by another program
        std::vector<std::string> renamed_away;
    };
    const std::vector<change> changes = {
        {"another program adds the lower-case name", {"VELTORA.PTS"}, false, {"veltora.pts"}, {}},
        {"another program adds the upper-case name", {}, true, {"VELTORA.PTS"}, {}},
        {"a backup is put back in upper case", {}, true, {"VELTORA.PTS"}, {"veltora.pts"}},
        {"a mixed-case copy comes in", {"veltora.pts"}, false, {"Veltora.pts"}, {}},
    };
    const std::vector<std::string> lookups = {"veltora.pts", "VELTORA.PTS", "Veltora.pts",
                                              "vELTORA.PTS"};
    int serial = 0;
    for (const change& c : changes) {
        SCOPED_TRACE(c.what);
        const std::string dir = "util/Season" + std::to_string(serial++);
        const std::string dos_dir = dos(dir.substr(5));
        fs::create_directories(ws.root / dir);
        for (const std::string& name : c.before) ws.write(dir + "/" + name, "before " + name);
        auto read = [&](const std::string& name) {
            std::string bytes;
            return read_whole_file(h, dos_dir + "\\" + name, bytes) ? bytes : "(none)";
        };
        for (const std::string& name : lookups) read(name);  // the open host reads the folder
        if (c.host_makes_lower) {
            ASSERT_TRUE(write_whole_file(h, dos_dir + "\\veltora.pts", "made by the host"));
        }
        for (const std::string& name : c.after) {
            if (c.renamed_away.empty()) {
                ws.write(dir + "/" + name, "after " + name);
            } else {
                fs::rename(ws.root / dir / c.renamed_away.front(), ws.root / dir / name);
            }
        }
        std::vector<std::string> open_host, fresh_host;
        for (const std::string& name : lookups) open_host.push_back(read(name));
        posix::forget_directories();
        for (const std::string& name : lookups) fresh_host.push_back(read(name));
        EXPECT_EQ(open_host, fresh_host);
    }
}

// A file renamed to another letter case, or copied in with one, while the host has its folder
// read: every spelling finds it, the old name no longer does, and a new file goes beside it
// only under a name no entry has.
TEST_F(host_files, a_name_changed_behind_the_host_is_seen_at_once) {
    ws.write("util/Trucks/ab01.trk", "truck");
    EXPECT_TRUE(h.exists(dos("trucks\\ab01.trk")));
    fs::rename(ws.util / "Trucks" / "ab01.trk", ws.util / "Trucks" / "AB01.TRK");
    EXPECT_TRUE(h.exists(dos("trucks\\ab01.trk")));
    ws.write("util/Trucks/Cd02.Trk", "copied");
    std::string bytes;
    EXPECT_TRUE(read_whole_file(h, dos("trucks\\cd02.trk"), bytes));
    EXPECT_EQ(bytes, "copied");
    // The host's own create takes the existing spelling, so no second file appears.
    ASSERT_TRUE(write_whole_file(h, dos("trucks\\cd02.trk"), "rewritten"));
    EXPECT_EQ(slurp(ws.util / "Trucks" / "Cd02.Trk"), "rewritten");
    EXPECT_FALSE(fs::exists(ws.util / "Trucks" / "cd02.trk"));
    // And at the top of an operation the host reads every folder afresh.
    fs::rename(ws.util / "Trucks", ws.util / "TRUCKS");
    h.operation_starts();
    EXPECT_TRUE(h.exists(dos("trucks\\ab01.trk")));
}
#endif

TEST_F(host_files, read_write_at_offsets_and_length) {
    file_id f = h.open(dos("b.bin"), open_mode::create_truncate);
    ASSERT_NE(f, no_file);
    std::uint8_t data[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(h.write_at(f, 10, data), 5);
    EXPECT_EQ(h.length(f), 15);
    std::uint8_t back[8] = {};
    EXPECT_EQ(h.read_at(f, 12, back), 3);  // short read at the end of the file
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(h.sync(f), 0);
    h.close(f);
    EXPECT_EQ(h.open(dos("missing.bin"), open_mode::read_write), no_file);
    EXPECT_FALSE(h.last_error().empty());
}

// A directory is made under the name given; one that is there (of any letter case) is it; a file
// in its place is an error, and so is a link (on POSIX), whatever it points to.
TEST_F(host_files, make_directory_makes_new_and_takes_existing_directories) {
    EXPECT_EQ(h.make_directory(dos("seasons")), 0);
    EXPECT_TRUE(fs::is_directory(ws.util / "seasons"));
    EXPECT_EQ(h.make_directory(dos("seasons")), 0);
    EXPECT_EQ(h.make_directory(dos("SEASONS\\1")), 0);
    EXPECT_TRUE(fs::is_directory(ws.util / "seasons" / "1"));
    ws.write("util/plain", "x");
    EXPECT_NE(h.make_directory(dos("plain")), 0);
    EXPECT_NE(h.make_directory(dos("nowhere\\deeper")), 0);
#ifndef _WIN32
    fs::create_directories(ws.root / "elsewhere");
    fs::create_directory_symlink(ws.root / "elsewhere", ws.util / "linked");
    EXPECT_NE(h.make_directory(dos("linked")), 0);
#endif
}

#ifndef _WIN32
// What each open mode makes of each kind of name: a file, a directory, a pipe, a socket, links
// that stay in their directory or lead outside or nowhere, and a name that is not there. A read
// and a write take the same names: a link only when it stays in its directory, a regular file
// only (a pipe is refused without waiting for a writer); what is created is never a link.
TEST_F(host_files, each_open_mode_takes_or_refuses_each_kind_of_name) {
    const fs::path outside = ws.root / "elsewhere";
    fs::create_directories(outside);
    ws.write("util/file.dat", "file");
    ws.write("util/target.dat", "target");
    std::ofstream(outside / "victim.dat") << "victim";
    fs::create_directories(ws.util / "folder");
    fs::create_symlink("target.dat", ws.util / "inside.lnk");
    fs::create_symlink(outside / "victim.dat", ws.util / "outside.lnk");
    fs::create_symlink(outside / "none.dat", ws.util / "dangling.lnk");
    fs::create_symlink("/dev/zero", ws.util / "zero.lnk");
    ASSERT_EQ(::mkfifo((ws.util / "pipe.dat").c_str(), 0666), 0);
    fs::create_symlink("pipe.dat", ws.util / "pipe.lnk");
    // The pipe's other end is held open by the test, so that an open that waits for a writer
    // comes back at once instead of hanging the test.
    const int held = ::open((ws.util / "pipe.dat").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string sock_path = (ws.util / "sock.dat").string();
    const bool bound = sock >= 0 && sock_path.size() < sizeof addr.sun_path &&
                       (std::copy(sock_path.begin(), sock_path.end(), addr.sun_path),
                        ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
    const std::string opened = "", link = "a link that points outside",
                      special = "not a regular file";
    struct open_case {
        std::string name;
        open_mode mode;
        std::string refusal;  // empty: opened
    };
    std::vector<open_case> cases = {
        {"file.dat", open_mode::read_only, opened},
        {"folder", open_mode::read_only, special},
        {"inside.lnk", open_mode::read_only, opened},
        {"outside.lnk", open_mode::read_only, link},
        {"dangling.lnk", open_mode::read_only, link},
        {"zero.lnk", open_mode::read_only, link},
        {"pipe.dat", open_mode::read_only, special},
        {"pipe.lnk", open_mode::read_only, special},
        {"file.dat", open_mode::read_write, opened},
        {"folder", open_mode::read_write, special},
        {"inside.lnk", open_mode::read_write, opened},
        {"outside.lnk", open_mode::read_write, link},
        {"dangling.lnk", open_mode::read_write, link},
        {"zero.lnk", open_mode::read_write, link},
        {"pipe.dat", open_mode::read_write, special},
        {"pipe.lnk", open_mode::read_write, special},
        {"file.dat", open_mode::create_truncate, opened},
        {"folder", open_mode::create_truncate, special},
        {"inside.lnk", open_mode::create_truncate, link},
        {"outside.lnk", open_mode::create_truncate, link},
        {"dangling.lnk", open_mode::create_truncate, link},
        {"pipe.dat", open_mode::create_truncate, special},
        {"new.dat", open_mode::create_truncate, opened},
    };
    if (bound)
        for (open_mode m : {open_mode::read_only, open_mode::read_write})
            cases.push_back({"sock.dat", m, special});
    for (int round = 0; round < 2; ++round) {  // the same handler again after each refusal
        for (const open_case& c : cases) {
            file_id f = h.open(dos(c.name), c.mode);
            if (c.refusal.empty()) {
                EXPECT_NE(f, no_file) << c.name << " mode " << int(c.mode);
                if (f != no_file) h.close(f);
                continue;
            }
            EXPECT_EQ(f, no_file) << c.name << " mode " << int(c.mode);
            EXPECT_NE(h.last_error().find(c.refusal), std::string::npos)
                << c.name << " mode " << int(c.mode) << ": " << h.last_error();
        }
    }
    // Nothing outside was written or made, and the link inside led to its file.
    EXPECT_EQ(slurp(outside / "victim.dat"), "victim");
    EXPECT_FALSE(fs::exists(outside / "none.dat"));
    EXPECT_EQ(ws.read("util/target.dat"), "target");
    EXPECT_TRUE(fs::is_symlink(ws.util / "inside.lnk"));
    EXPECT_TRUE(fs::is_fifo(ws.util / "pipe.dat"));
    ::close(held);
    if (sock >= 0) ::close(sock);
}
// What exists and kind_of tell of each kind of name is the same whether the lookup had to look
// at the name (the first lookup of an operation, whose look answers them) or knew it already:
// a link is followed by exists only, a dangling one exists not, a missing name is missing. The
// read-only switch takes a file, and refuses a missing name and a link that leads outside.
// regular_sizes tells the size of a regular file only: a link, even to a file beside it, is none;
// asked of every name at once, it tells each the same.
TEST_F(host_files, a_name_is_told_alike_whether_the_lookup_looked_at_it_or_knew_it) {
    const fs::path outside = ws.root / "elsewhere";
    fs::create_directories(outside);
    ws.write("util/file.dat", "file");
    std::ofstream(outside / "victim.dat") << "victim";
    fs::create_directories(ws.util / "folder");
    fs::create_symlink("file.dat", ws.util / "inside.lnk");
    fs::create_symlink(outside / "victim.dat", ws.util / "outside.lnk");
    fs::create_symlink("none.dat", ws.util / "dangling.lnk");
    ASSERT_EQ(::mkfifo((ws.util / "pipe.dat").c_str(), 0666), 0);
    struct name_case {
        const char* name;
        bool exists;
        entry_kind kind;
        bool switched;      // set_read_only goes through
        std::int64_t size;  // what regular_sizes tells
    };
    const std::vector<name_case> cases = {
        {"file.dat", true, entry_kind::regular, true, 4},
        {"folder", true, entry_kind::directory, true, -1},
        {"pipe.dat", true, entry_kind::other, true, -1},
        {"inside.lnk", true, entry_kind::link, true, -1},
        {"outside.lnk", true, entry_kind::link, false, -1},
        {"dangling.lnk", false, entry_kind::link, false, -1},
        {"absent.dat", false, entry_kind::missing, false, -1},
        {"ABSENT.DAT", false, entry_kind::missing, false, -1},
        {"FILE.DAT", true, entry_kind::regular, true, 4},
    };
    for (const name_case& c : cases) {
        for (int lookup = 0; lookup < 2; ++lookup) {
            SCOPED_TRACE(std::string(c.name) + (lookup == 0 ? ", looked at" : ", known"));
            if (lookup == 0) h.operation_starts();
            EXPECT_EQ(h.exists(dos(c.name)), c.exists);
            if (lookup == 0) h.operation_starts();
            EXPECT_EQ(h.kind_of(dos(c.name)), c.kind);
            if (lookup == 0) h.operation_starts();
            EXPECT_EQ(h.regular_sizes(std::vector{dos(c.name)}), std::vector{c.size});
            if (lookup == 0) h.operation_starts();
            EXPECT_EQ(h.set_read_only(dos(c.name), false) == 0, c.switched);
        }
    }
    std::vector<std::string> names;
    std::vector<std::int64_t> sizes;
    for (const name_case& c : cases) {
        names.push_back(dos(c.name));
        sizes.push_back(c.size);
    }
    h.operation_starts();
    EXPECT_EQ(h.regular_sizes(names), sizes);
    EXPECT_EQ(slurp(outside / "victim.dat"), "victim");
}

// A pipe no program writes to: an open to read it would wait for a writer. Every open mode and
// the whole-file read refuse it at once. The child that tries is ended by an alarm if an open
// waits, so that a wait fails the test instead of hanging it.
TEST_F(host_files, a_pipe_without_a_writer_is_refused_without_waiting) {
    ASSERT_EQ(::mkfifo((ws.util / "lone.dat").c_str(), 0666), 0);
    const std::string name = dos("lone.dat");
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(30);
        host& child = native_host();
        for (open_mode m : {open_mode::read_only, open_mode::read_write})
            if (child.open(name, m) != no_file || child.last_error() != "not a regular file")
                ::_exit(1);
        std::string bytes;
        if (read_whole_file(child, name, bytes, 100) != whole_read::failed) ::_exit(2);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "an open waited for a writer";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

#endif

#ifdef _WIN32
// What is not a disk file is not opened as one: a pipe's name is refused before any open (a read
// would wait for its server), a device name (NUL in any folder) and a folder after it. None has
// the size of a regular file; a file beside them has its own.
TEST_F(host_files, pipes_devices_and_folders_are_not_opened_as_files) {
    fs::create_directories(ws.util / "folder");
    ws.write("util/file.dat", "file");
    const std::vector<std::string> names = {
        std::string("\\\\.\\pipe\\veltora-test"), std::string("\\\\.\\PIPE\\x"),
        std::string("\\\\server\\pipe\\x"), dos("nul"), dos("folder")};
    for (const std::string& name : names) {
        for (open_mode m : {open_mode::read_only, open_mode::read_write}) {
            EXPECT_EQ(h.open(name, m), no_file) << name;
            EXPECT_EQ(h.last_error(), "not a regular file") << name;
        }
    }
    std::vector<std::string> asked = names;
    asked.push_back(dos("file.dat"));
    EXPECT_EQ(h.regular_sizes(asked), (std::vector<std::int64_t>{-1, -1, -1, -1, -1, 4}));
}
#endif

// A bounded whole-file read: a file up to the bound is read, one byte more is too large and
// nothing of it is kept, and a 3 GB file with no data (sparse) is refused having been read no
// further than one byte past the bound (a bound below one chunk: no length is asked) or than its
// first chunk (a larger bound: its length refuses it then). A pipe or a folder is a failed read,
// not a wait or a crash.
TEST_F(host_files, a_bounded_read_refuses_what_is_longer_than_its_bound) {
    constexpr std::uint64_t bound = 1000;
    constexpr std::uintmax_t huge = 3ull << 30;
    ws.write("util/fits.dat", std::string(bound, 'f'));
    ws.write("util/over.dat", std::string(bound + 1, 'o'));
    ws.write("util/huge.dat", "");
    fs::resize_file(ws.util / "huge.dat", huge);
    fs::create_directories(ws.util / "folder");
    struct read_case {
        std::string name;
        whole_read result;
        std::size_t kept;
    };
    std::vector<read_case> cases = {{"fits.dat", whole_read::done, bound},
                                    {"over.dat", whole_read::too_large, 0},
                                    {"huge.dat", whole_read::too_large, 0},
                                    {"folder", whole_read::failed, 0},
                                    {"absent.dat", whole_read::failed, 0}};
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((ws.util / "pipe.dat").c_str(), 0666), 0);
    const int held = ::open((ws.util / "pipe.dat").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(held, 0);
    cases.push_back({"pipe.dat", whole_read::failed, 0});
#endif
    for (const read_case& c : cases) {
        std::string bytes = "left over";
        EXPECT_EQ(read_whole_file(h, dos(c.name), bytes, bound), c.result) << c.name;
        EXPECT_EQ(bytes.size(), c.kept) << c.name;
    }
    std::string bytes;
    EXPECT_EQ(read_whole_file(h, dos("huge.dat"), bytes, 1u << 20), whole_read::too_large);
    EXPECT_TRUE(bytes.empty());
    ws.write("util/two_chunks.dat", std::string(100'000, 't'));
    EXPECT_EQ(read_whole_file(h, dos("two_chunks.dat"), bytes, 1u << 20), whole_read::done);
    EXPECT_EQ(bytes, std::string(100'000, 't'));
#ifndef _WIN32
    ::close(held);
#endif
}

TEST_F(host_files, rename_replaces_and_remove_deletes) {
    ws.write("util/new.tmp", "new");
    ws.write("util/old.pts", "old");
    EXPECT_EQ(h.rename(dos("new.tmp"), dos("old.pts")), 0);
    EXPECT_EQ(ws.read("util/old.pts"), "new");
    EXPECT_FALSE(ws.exists("util/new.tmp"));
    EXPECT_EQ(h.remove(dos("old.pts")), 0);
    EXPECT_FALSE(ws.exists("util/old.pts"));
    EXPECT_NE(h.remove(dos("old.pts")), 0);
}

TEST_F(host_files, read_only_attribute_round_trip) {
    ws.write("util/ro.lst", "x");
    EXPECT_EQ(h.set_read_only(dos("ro.lst"), true), 0);
    auto perms = fs::status(ws.util / "ro.lst").permissions();
    EXPECT_EQ(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(h.set_read_only(dos("ro.lst"), false), 0);
    perms = fs::status(ws.util / "ro.lst").permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST_F(host_files, current_directory_round_trip) {
    ws.enter();
    std::string here = h.current_directory();
    EXPECT_EQ(lower(here), lower(ws.util_dos));
}

// DOS text mode: "\n" is written as "\r\n", "\r\n" reads as "\n", a lone "\r" stays.
TEST_F(host_files, dos_text_mode) {
    ASSERT_TRUE(write_text_file(h, dos("t.txt"), "one\ntwo\r\n\nend"));
    EXPECT_EQ(slurp(ws.util / "t.txt"), "one\r\ntwo\r\r\n\r\nend");
    text_reader r(h, dos("t.txt"));
    ASSERT_TRUE(r.is_open());
    std::string line;
    std::vector<std::string> lines;
    while (r.next_line(line, 100)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one\n", "two\r\n", "\n", "end"}));
}

// DOS text mode ends a file at its first Ctrl-Z, which DOS editors put at the end; what follows
// it is never read. Writing never adds one.
TEST_F(host_files, a_ctrl_z_ends_a_text_file) {
    struct case_t {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const case_t cases[] = {
        {"one\r\ntwo\r\n\x1a", {"one\n", "two\n"}},
        {"one\r\ntwo\x1a\r\nthree\r\n", {"one\n", "two"}},
        {"one\r\x1a\n", {"one\r"}},
        {"\x1a"
         "one\r\n",
         {}},
        {"one\r\n\x1a\x1a", {"one\n"}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.bytes);
        ws.write("util/z.txt", c.bytes);
        text_reader r(h, dos("z.txt"));
        ASSERT_TRUE(r.is_open());
        std::string line;
        std::vector<std::string> lines;
        while (r.next_line(line, 100)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
    }
    ASSERT_TRUE(write_text_file(h, dos("w.txt"), "one\ntwo\n"));
    EXPECT_EQ(slurp(ws.util / "w.txt"), "one\r\ntwo\r\n");
}

// A line longer than the reader's width comes back in pieces, as a fixed-buffer line read does.
TEST_F(host_files, long_lines_are_read_in_pieces) {
    ws.write_text("util/l.txt", "abcdefgh\nxy\n");
    text_reader r(h, dos("l.txt"));
    std::string line;
    std::vector<std::string> lines;
    while (r.next_line(line, 5)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"abcde", "fgh\n", "xy\n"}));
    text_reader missing(h, dos("none.txt"));
    EXPECT_FALSE(missing.is_open());
    EXPECT_FALSE(missing.next_line(line, 5));
}

// The lines of a text as a reader of `width` gives them, from the whole text decoded at once.
std::vector<std::string> pieces(const std::string& bytes, std::size_t width) {
    std::string text = dos_text_decode(bytes);
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t lf = text.find('\n', at);
        std::size_t end = std::min(lf == std::string::npos ? text.size() : lf + 1, at + width);
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// A text of several hundred kilobytes, read in chunks: line ends that straddle a chunk's end,
// lone carriage returns, lines longer than a chunk and a last line without its end come back as
// from the whole text.
TEST(text_reader_chunks, lines_across_chunks_are_the_lines_of_the_whole_text) {
    std::string bytes;
    for (int k = 0; bytes.size() < 300000; ++k) {
        bytes += std::string(std::size_t(k * 37 % 211), char('a' + k % 26));
        bytes += k % 5 == 0 ? "\r" : "";
        bytes += "\r\n";
    }
    for (std::size_t at : {std::size_t(65535), std::size_t(131071), std::size_t(196607)})
        bytes.replace(at, 2, "\r\n");  // a line end on each side of a chunk's end
    bytes += std::string(70000, 'z') + "\r\nlast\r";
    test::memory_host h;
    h.put("c:\\util\\t.txt", bytes);
    for (std::size_t width : {std::size_t(149), std::size_t(100000)}) {
        text_reader r(h, "c:\\util\\t.txt");
        ASSERT_TRUE(r.is_open());
        std::vector<std::string> lines;
        std::string line;
        while (r.next_line(line, width)) lines.push_back(line);
        EXPECT_FALSE(r.failed());
        EXPECT_EQ(lines, pieces(bytes, width)) << width;
    }
    // A Ctrl-Z in a later chunk ends the text there too.
    bytes[150000] = dos_end_of_file;
    h.put("c:\\util\\t.txt", bytes);
    text_reader r(h, "c:\\util\\t.txt");
    std::vector<std::string> lines;
    std::string line;
    while (r.next_line(line, 149)) lines.push_back(line);
    EXPECT_EQ(lines, pieces(bytes, 149));
}

// A host whose reads fail from a given offset on, and that counts the bytes read.
class failing_reads : public test::memory_host {
  public:
    std::uint64_t fail_from = UINT64_MAX;
    std::uint64_t bytes_read = 0;
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override {
        if (at >= fail_from) return -1;
        std::int64_t n = memory_host::read_at(f, at, out);
        if (n > 0) bytes_read += std::uint64_t(n);
        return n;
    }
};

TEST(text_reader_chunks, a_reader_that_stops_early_reads_no_further_and_a_failure_is_told) {
    std::string bytes;
    while (bytes.size() < 1000000) bytes += "a line of the results file\r\n";
    failing_reads h;
    h.put("c:\\util\\r.stn", bytes);
    {
        text_reader r(h, "c:\\util\\r.stn");
        std::string line;
        for (int k = 0; k < 40; ++k) ASSERT_TRUE(r.next_line(line, 149));
        EXPECT_EQ(line, "a line of the results file\n");
    }
    EXPECT_LT(h.bytes_read, bytes.size() / 4);
    // A read that fails after the first chunk ends the lines and is told; one that fails at
    // once leaves the reader closed. The same reader type is asked again after each.
    for (std::uint64_t fail_from : {std::uint64_t(100000), std::uint64_t(0)}) {
        h.fail_from = fail_from;
        text_reader r(h, "c:\\util\\r.stn");
        std::string line;
        std::size_t total = 0;
        while (r.next_line(line, 149)) total += line.size() + 1;
        EXPECT_EQ(r.is_open(), fail_from != 0);
        EXPECT_EQ(r.failed(), fail_from != 0);
        EXPECT_LT(total, bytes.size());
    }
    h.fail_from = UINT64_MAX;
    text_reader whole(h, "c:\\util\\r.stn");
    std::string line;
    std::size_t lines = 0;
    while (whole.next_line(line, 149)) ++lines;
    EXPECT_FALSE(whole.failed());
    EXPECT_EQ(lines, pieces(bytes, 149).size());
}

class host_spawn : public host_files {
  protected:
    void SetUp() override {
        fs::copy_file(VELTORA_ARGS_CHILD, ws.sim / child_name());
        fs::permissions(ws.sim / child_name(), fs::perms::owner_all, fs::perm_options::add);
        h.change_directory(ws.sim_dos);
    }
    void TearDown() override { h.change_directory(ws.util_dos); }
    static std::string child_name() { return fs::path(VELTORA_ARGS_CHILD).filename().string(); }
};

// The program is the file in the current directory, argument 0 is its own name, empty arguments
// and arguments with blanks arrive as they were given, and no shell sees them.
TEST_F(host_spawn, runs_the_child_from_the_current_directory_with_its_arguments) {
    std::string name = child_name();
    std::vector<std::string> args = {name, "", "two words", "$HOME;echo", "a\"b\\"};
    EXPECT_EQ(h.spawn_and_wait(name, args), 7);
    EXPECT_EQ(ws.read("sim/args.txt"), "[" + name + "]\n[]\n[two words]\n[$HOME;echo]\n[a\"b\\]\n");
}

TEST_F(host_spawn, a_missing_program_is_not_searched_for) {
    EXPECT_EQ(h.spawn_and_wait("ls", {"ls"}), -1);
    EXPECT_EQ(h.spawn_and_wait("nothere.exe", {"nothere.exe"}), -1);
}

TEST_F(host_files, replace_whole_file_swaps_in_the_new_bytes) {
    ws.write("util/veltora.pts", "old season");
    ASSERT_TRUE(replace_whole_file(h, dos("veltora.pts"), dos("veltora.tmp"), "new season"));
    EXPECT_EQ(ws.read("util/veltora.pts"), "new season");
    EXPECT_FALSE(ws.exists("util/veltora.tmp"));
    // A temporary file in a directory that does not exist: nothing changes.
    EXPECT_FALSE(replace_whole_file(h, dos("veltora.pts"), dos("nodir\\veltora.tmp"), "x"));
    EXPECT_EQ(ws.read("util/veltora.pts"), "new season");
    EXPECT_EQ(dos_directory_of("c:\\util\\veltora.pts"), "c:\\util");
    EXPECT_EQ(dos_directory_of("c:\\veltora.pts"), "c:\\");
}
