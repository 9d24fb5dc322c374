// The season's lock: the reader of a lock file's holder line, and the host's take_lock on this
// machine's disk (a file of its own, never a link or a FIFO, held until it is closed).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host.hpp"
#include "read_back.hpp"
#include "trust/read_only_host.hpp"
#include "trust/season_lock.hpp"
#include "workspace.hpp"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;
using namespace velt;

namespace {

std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct reader_case {
    const char* what;
    std::string bytes;
    std::string named;  // holder_name of what is read
};

const std::string junk(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += char(i * 131 + 7);
    return s;
}

TEST(season_lock_reader, names_the_holder_only_from_a_whole_line_of_its_format) {
    const std::string other = "another program";
    const std::vector<reader_case> cases = {
        {"a holder's line", season_lock::holder_text("corvel_t", 4242), "corvel_t (process 4242)"},
        {"a line of its own ending", "veltwin 17\n", "veltwin (process 17)"},
        {"the line, then anything", season_lock::holder_text("veltdos", 9) + junk(1 << 20),
         "veltdos (process 9)"},
        {"empty", "", other},
        {"no line end", "corvel_t 4242", other},
        {"binary", junk(300), other},
        {"NULs", std::string(64, '\0') + "\n", other},
        {"huge, no line end in reach", std::string(1 << 20, 'a') + "\n", other},
        {"the line past the bytes read", std::string(season_lock::read_limit, ' ') + "veltwin 1\n",
         other},
        {"no process", "veltwin\n", other},
        {"an empty process", "veltwin \n", other},
        {"letters in the process", "veltwin 12a\n", other},
        {"a process past 64 bits", "veltwin 18446744073709551616\n", other},
        {"the largest process", "veltwin 18446744073709551615\n",
         "veltwin (process 18446744073709551615)"},
        {"a program too long", std::string(season_lock::max_program + 1, 'a') + " 1\n", other},
        {"no program", " 1\n", other},
        {"two blanks", "veltwin  1\n", other},
        {"a path for a program", "../x 1\n", other},
        {"a DOS line end inside", "veltwin\r 1\n", other},
    };
    for (const reader_case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(season_lock::holder_name(season_lock::read_holder(bytes_of(c.bytes))), c.named);
    }
}

TEST(season_lock_reader, every_holder_writes_one_line_of_the_same_width) {
    for (std::string_view program : {"veltwin", "veltdos", "corvel_t", "veltora", "", "a b/c\r\n",
                                     "a_name_far_longer_than_any_program"}) {
        SCOPED_TRACE(program);
        std::string text = season_lock::holder_text(program, 123);
        EXPECT_EQ(text.size(), season_lock::text_width);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        EXPECT_EQ(text.find('\n'), text.size() - 1);
    }
    auto h = season_lock::read_holder(bytes_of(season_lock::holder_text("a b/c", 5)));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->program, "a_b_c");
    EXPECT_EQ(h->process, 5u);
}

class season_lock_host : public ::testing::Test {
  protected:
    test::workspace ws{edition::veltwin()};
    host& h = native_host();
    std::string lock_rel = "util/" + std::string(season_lock::file_name);
    std::string holder_here(std::string_view program) {
        return std::string(program) + " (process " + std::to_string(this_process_id()) + ")";
    }
};

// The lock file is made and named by its holder; another open of it, even in this process, is
// refused the lock and reads the holder; once the holder closes it the next one takes it.
TEST_F(season_lock_host, one_holder_at_a_time_named_to_the_next) {
    season_lock::attempt first = season_lock::take(h, ws.util_dos, "corvel_t");
    ASSERT_EQ(first.state, lock_state::taken) << first.reason;
    EXPECT_TRUE(first.lock.held());
    EXPECT_EQ(ws.read(lock_rel), season_lock::holder_text("corvel_t", this_process_id()));

    season_lock::attempt second = season_lock::take(h, ws.util_dos, "veltora");
    EXPECT_EQ(second.state, lock_state::held);
    EXPECT_FALSE(second.lock.held());
    EXPECT_EQ(second.holder, holder_here("corvel_t"));
    EXPECT_EQ(ws.read(lock_rel), season_lock::holder_text("corvel_t", this_process_id()));

    first.lock.release();
    season_lock::attempt third = season_lock::take(h, ws.util_dos, "veltora");
    ASSERT_EQ(third.state, lock_state::taken) << third.reason;
    // The line is written over the last holder's, never longer: nothing of it is left behind.
    EXPECT_EQ(ws.read(lock_rel), season_lock::holder_text("veltora", this_process_id()));
}

// Bytes that name no holder (a damaged or foreign file) keep no one out and are never emptied;
// while a lock is held over such bytes, its holder is "another program".
TEST_F(season_lock_host, a_foreign_lock_file_is_taken_and_an_unknown_holder_named_so) {
    ws.write(lock_rel, junk(100000));
    season_lock::attempt first = season_lock::take(h, ws.util_dos, "veltdos");
    ASSERT_EQ(first.state, lock_state::taken) << first.reason;
    std::string after = ws.read(lock_rel);
    EXPECT_EQ(after.size(), 100000u);
    EXPECT_EQ(after.substr(0, season_lock::text_width),
              season_lock::holder_text("veltdos", this_process_id()));

    ws.write(lock_rel, junk(100));  // the same file, its line overwritten
    season_lock::attempt second = season_lock::take(h, ws.util_dos, "veltora");
    EXPECT_EQ(second.state, lock_state::held);
    EXPECT_EQ(second.holder, "another program");
}

// What reads only takes no lock and makes no file.
TEST_F(season_lock_host, a_read_only_host_takes_none) {
    read_only_host ro(h);
    season_lock::attempt a = season_lock::take(ro, ws.util_dos, "veltora");
    EXPECT_EQ(a.state, lock_state::failed);
    EXPECT_FALSE(ws.exists(lock_rel));
}

#ifndef _WIN32
// Whatever stands in the lock file's place that is not a regular file of the folder is refused
// at once, and left as it was: a FIFO (an open would wait for a writer), a directory, a link to
// a file of the folder, outside it or to nothing.
TEST_F(season_lock_host, only_a_regular_file_of_the_folder_is_a_lock_file) {
    const fs::path lock = ws.util / std::string(season_lock::file_name);
    ws.write("util/inside.txt", "inside");
    ws.write("outside.txt", "outside");
    struct place {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<place> places = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); }},
        {"a directory", [&] { fs::create_directory(lock); }},
        {"a link inside", [&] { fs::create_symlink(ws.util / "inside.txt", lock); }},
        {"a link outside", [&] { fs::create_symlink(ws.root / "outside.txt", lock); }},
        {"a dangling link", [&] { fs::create_symlink(ws.root / "nothing.txt", lock); }},
    };
    for (const place& p : places) {
        SCOPED_TRACE(p.what);
        fs::remove_all(lock);
        p.make();
        const fs::file_status before = fs::symlink_status(lock);
        season_lock::attempt a = season_lock::take(h, ws.util_dos, "corvel_t");
        EXPECT_EQ(a.state, lock_state::failed);
        EXPECT_EQ(a.reason,
                  std::string(p.what) == "a directory" ? "Is a directory" : "not a regular file");
        EXPECT_EQ(fs::symlink_status(lock).type(), before.type());
    }
    EXPECT_EQ(ws.read("util/inside.txt"), "inside");
    EXPECT_EQ(ws.read("outside.txt"), "outside");
    EXPECT_FALSE(fs::exists(ws.root / "nothing.txt"));
}
#endif

#ifdef __linux__
// The lock's file is closed in the programs the host starts (the simulator): a simulator left
// running must not hold the season after the program that started it ends.
TEST_F(season_lock_host, the_lock_file_is_not_inherited) {
    season_lock::attempt a = season_lock::take(h, ws.util_dos, "corvel_t");
    ASSERT_EQ(a.state, lock_state::taken);
    const fs::path lock = fs::canonical(ws.util / std::string(season_lock::file_name));
    int found = 0;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(fd.path(), ec) != lock) continue;
        ++found;
        std::string info = test::slurp("/proc/self/fdinfo/" + fd.path().filename().string());
        std::size_t at = info.find("flags:");
        ASSERT_NE(at, std::string::npos);
        unsigned long flags = std::stoul(info.substr(at + 6), nullptr, 8);
        EXPECT_NE(flags & O_CLOEXEC, 0u);
    }
    EXPECT_EQ(found, 1);
}
#endif

}  // namespace
