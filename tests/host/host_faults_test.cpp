// The POSIX host under faults a real disk makes: a write that stops short keeps the system's
// reason, and a planted link that leads out of its directory is never written through.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host.hpp"
#include "read_back.hpp"
#include "workspace.hpp"

namespace fs = std::filesystem;
using namespace velt;
using velt::test::slurp;

namespace {

class host_faults : public ::testing::Test {
  protected:
    test::workspace ws{edition::veltwin()};
    host& h = native_host();
    std::string dos(const std::string& rel) { return ws.util_dos + "\\" + rel; }
};

}  // namespace

// A file size limit makes the system stop a write part way, as a full disk does: the count is
// short and the reason is the system's ("File too large"), not "Success".
TEST_F(host_faults, a_short_write_keeps_the_systems_reason) {
    constexpr rlim_t limit = 10;
    const std::string path = dos("short.bin");
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit r{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &r);
        file_id f = h.open(path, open_mode::create_truncate);
        std::vector<std::uint8_t> bytes(100, 'x');
        std::int64_t n = h.write_at(f, 0, bytes);
        bool ok = n == std::int64_t(limit) && h.last_error() == std::strerror(EFBIG);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "short count or reason wrong";
    EXPECT_EQ(fs::file_size(ws.util / "short.bin"), limit);
}

// Links in the directory: one that leads outside is refused for reading, writing, being renamed
// and the read-only attribute, and named by link_outside; one to a file of the same directory is
// that file. A rename onto a link replaces the link itself, wherever it leads.
TEST_F(host_faults, links_that_lead_outside_are_not_read_or_written_through) {
    const fs::path outside = ws.root / "elsewhere";
    fs::create_directories(outside);
    std::ofstream(outside / "victim.trk", std::ios::binary) << "victim";
    std::ofstream(ws.util / "own.trk", std::ios::binary) << "own";
    fs::create_symlink(outside / "victim.trk", ws.util / "out.trk");
    fs::create_symlink("own.trk", ws.util / "in.trk");
    fs::create_symlink(outside / "nothing.trk", ws.util / "dangling.trk");
    fs::create_symlink(outside / "victim.trk", ws.util / "out.tmp");

    EXPECT_TRUE(h.link_outside(dos("out.trk")));
    EXPECT_TRUE(h.link_outside(dos("dangling.trk")));
    EXPECT_FALSE(h.link_outside(dos("in.trk")));
    EXPECT_FALSE(h.link_outside(dos("own.trk")));
    EXPECT_FALSE(h.link_outside(dos("absent.trk")));

    for (const char* name : {"out.trk", "dangling.trk"}) {
        SCOPED_TRACE(name);
        for (open_mode m :
             {open_mode::read_only, open_mode::read_write, open_mode::create_truncate}) {
            EXPECT_EQ(h.open(dos(name), m), no_file);
            EXPECT_EQ(h.last_error(), "a link that points outside");
        }
    }
    // What is created is never a link, even one that stays in the directory.
    EXPECT_EQ(h.open(dos("in.trk"), open_mode::create_truncate), no_file);
    EXPECT_EQ(h.last_error(), "a link that points outside");
    EXPECT_EQ(slurp(ws.util / "own.trk"), "own");
    EXPECT_NE(h.set_read_only(dos("out.trk"), true), 0);
    // What is renamed must be a file of its own: a link that leads outside is not moved.
    EXPECT_NE(h.rename(dos("out.tmp"), dos("moved.trk")), 0);
    EXPECT_EQ(h.last_error(), "a link that points outside");
    EXPECT_TRUE(fs::is_symlink(ws.util / "out.tmp"));
    EXPECT_FALSE(fs::exists(ws.util / "moved.trk"));

    file_id own = h.open(dos("in.trk"), open_mode::read_write);
    ASSERT_NE(own, no_file);
    std::uint8_t b = 'O';
    EXPECT_EQ(h.write_at(own, 0, std::span<const std::uint8_t>(&b, 1)), 1);
    h.close(own);
    EXPECT_EQ(slurp(ws.util / "own.trk"), "Own");

    // A rename onto either link puts a file of the directory in the link's place.
    for (const char* name : {"out.trk", "dangling.trk"}) {
        SCOPED_TRACE(name);
        std::ofstream(ws.util / "new.tmp", std::ios::binary) << "new";
        EXPECT_EQ(h.rename(dos("new.tmp"), dos(name)), 0);
        EXPECT_FALSE(fs::is_symlink(ws.util / name));
        EXPECT_EQ(slurp(ws.util / name), "new");
        EXPECT_FALSE(fs::exists(ws.util / "new.tmp"));
    }
    EXPECT_EQ(slurp(outside / "victim.trk"), "victim");
    EXPECT_FALSE(fs::exists(outside / "nothing.trk"));
    EXPECT_EQ(fs::status(outside / "victim.trk").permissions(),
              fs::status(ws.util / "own.trk").permissions());
}

#endif
