// Undo and the new season against what a hand, a crash or another program may leave in the util
// directory: every copy of the season file that is not whole is refused before anything changes,
// the season file an undo replaces is kept, and a season tool's record that cannot be completed
// never stops the next start. The planted files include a FIFO, a huge sparse file and a link to
// /dev/zero: the util directory is compared file by file, never read whole.
// The trust tests run on the native engine only (trust_fixture.cpp): FIFOs, links and sparse
// files are planted with POSIX calls.
#if !defined(_WIN32)
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "engine.hpp"
#include "formats/checksum.hpp"
#include "formats/undo_copy.hpp"
#include "page/season_tools.hpp"
#include "trust/journal.hpp"
#include "trust_fixture.hpp"

namespace fs = std::filesystem;

namespace velt::test::season_undo {
namespace {

bool says(const notice& n, const std::string& words) {
    if (n.text.find(words) != std::string::npos) return true;
    for (const std::string& l : n.lines)
        if (l.find(words) != std::string::npos) return true;
    return false;
}

// While it lives, a reader that waits in the open of `fifo` is let through to an end of file at
// once: a FIFO planted in a test never holds it, whatever opens it.
class fifo_guard {
  public:
    explicit fifo_guard(fs::path fifo)
        : fifo_(std::move(fifo)), t_([this] {
              while (!done_) {
                  int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0) ::close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
          }) {}
    ~fifo_guard() {
        done_ = true;
        t_.join();
    }

  private:
    fs::path fifo_;
    std::atomic<bool> done_{false};
    std::thread t_;
};

class season_undo_test : public trust_test {
  protected:
    fs::path util() const { return tree.root / "util"; }
    fs::path outside() const { return base / "outside"; }

    int play(int race) {
        scripted_frontend fe;
        return quietly([&] { return play_weekend(native_host(), fe, ed(), tree, race); });
    }
    int tool(const std::function<outcome(engine&)>& f, scripted_frontend& fe) {
        native_host().change_directory(tree.util_dos());
        engine e(ed(), fe, native_host());
        if (e.load_state() != outcome::done) return -1;
        e.close_state_file();
        return code_of(f(e));
    }
    // The next start of a program: the state read and the journal's recovery.
    int next_start(scripted_frontend& fe) {
        native_host().change_directory(tree.util_dos());
        engine e(ed(), fe, native_host());
        if (e.load_state() != outcome::done) return -1;
        int r = quietly([&] { return code_of(e.recover()); });
        e.close_state_file();
        return r;
    }
    // The season's own files that no case plants anything at, with their bytes (a missing one
    // as "-").
    std::map<std::string, std::string> season_now() {
        std::map<std::string, std::string> out;
        for (std::string name :
             {std::string("veltora.pts"), std::string(ed().state_file), std::string("season.html"),
              std::string("season.csv"), std::string("01stand.stn"), std::string("02stand.stn"),
              std::string("01race.stn"), std::string("02race.stn"), std::string("01undo.pts"),
              std::string(journal::file_name), std::string("02redo.pts")})
            out[name] = fs::exists(fs::symlink_status(util() / name)) ? read_file(util() / name)
                                                                      : std::string("-");
        return out;
    }
    int race_in_state() { return int(std::uint8_t(read_file(util() / ed().state_file)[0])) - 0x40; }
};

// Each copy of race 2's season file that is not the whole copy of race 2: undo refuses it with
// its notice before it journals anything, no season file changes, and the next start is clean.
TEST_P(season_undo_test, undo_refuses_every_copy_that_is_not_whole_before_it_journals) {
    fresh_tree();
    ASSERT_EQ(play(1), 0);
    ASSERT_EQ(play(2), 0);
    const fs::path kept = util() / "02undo.pts";
    const std::string whole = read_file(kept);
    const std::string first = read_file(util() / "01undo.pts");
    ASSERT_TRUE(whole.starts_with(undo_copy::magic));
    std::mt19937 rng(7);
    std::string random(3000, '\0');
    for (char& c : random) c = char(rng());

    struct planted {
        std::string what;
        std::function<void()> plant;
        std::string words;  // in the notice
    };
    const std::vector<planted> cases = {
        {"empty", [&] { write_file(kept, ""); }, "not a season file"},
        {"random bytes", [&] { write_file(kept, random); }, "not a season file"},
        {"half a file", [&] { write_file(kept, whole.substr(0, whole.size() / 2)); }, "cut short"},
        {"a byte changed",
         [&] {
             std::string b = whole;
             b[b.size() - 3] ^= 0x20;
             write_file(kept, b);
         },
         "damaged"},
        {"a byte more", [&] { write_file(kept, whole + "x"); }, "larger than"},
        {"NUL bytes", [&] { write_file(kept, std::string(3000, '\0')); }, "not a season file"},
        {"race 1's copy", [&] { write_file(kept, first); }, "not the copy of this race"},
        {"a 200 kB line", [&] { write_file(kept, std::string(200000, '7') + "\r\n"); },
         "not a season file"},
        {"a link outside",
         [&] {
             write_file(outside() / "02undo.pts", whole);
             fs::remove(kept);
             fs::create_symlink(outside() / "02undo.pts", kept);
         },
         "not a plain file"},
        {"3 GB sparse",
         [&] {
             write_file(kept, "");
             ASSERT_EQ(::truncate(kept.c_str(), off_t(3) << 30), 0);
         },
         "larger than"},
        {"a link to /dev/zero",
         [&] {
             fs::remove(kept);
             fs::create_symlink("/dev/zero", kept);
         },
         "not a plain file"},
        {"a FIFO",
         [&] {
             fs::remove(kept);
             ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0);
         },
         "not a plain file"},
        {"a directory",
         [&] {
             fs::remove(kept);
             fs::create_directory(kept);
         },
         "not a plain file"},
    };
    for (const planted& c : cases) {
        fresh_tree();
        ASSERT_EQ(play(1), 0);
        ASSERT_EQ(play(2), 0);
        c.plant();
        const auto before = season_now();
        fifo_guard guard(kept);
        scripted_frontend fe;
        EXPECT_EQ(tool([](engine& e) { return e.undo_standings(); }, fe), 1) << c.what;
        ASSERT_EQ(fe.notices.size(), 1u) << c.what;
        EXPECT_EQ(fe.notices[0].icon, notice_icon::warning) << c.what;
        EXPECT_TRUE(says(fe.notices[0], c.words)) << c.what << ": " << fe.notices[0].text;
        EXPECT_TRUE(says(fe.notices[0], "can't be taken back")) << c.what;
        EXPECT_TRUE(season_now() == before) << c.what;
        EXPECT_EQ(race_in_state(), 3) << c.what;
        scripted_frontend start;
        EXPECT_EQ(next_start(start), 0) << c.what;
        EXPECT_TRUE(start.notices.empty()) << c.what;
    }

    // The season file the undo would replace must be one it can keep.
    fresh_tree();
    ASSERT_EQ(play(1), 0);
    ASSERT_EQ(play(2), 0);
    const fs::path pts = util() / "veltora.pts";
    fs::remove(pts);
    ASSERT_EQ(::mkfifo(pts.c_str(), 0600), 0);
    fifo_guard guard(pts);
    scripted_frontend fe;
    EXPECT_EQ(tool([](engine& e) { return e.undo_standings(); }, fe), 1);
    ASSERT_EQ(fe.notices.size(), 1u);
    EXPECT_TRUE(says(fe.notices[0], "is not a plain file"));
    EXPECT_TRUE(says(fe.notices[0], "veltora.pts"));
    EXPECT_EQ(read_file(util() / std::string(journal::file_name)), "");
    EXPECT_EQ(race_in_state(), 3);
}

// The season file an undo replaces is kept as NNredo.pts in the checked form, told by nothing
// else; the standings of that race made again remove it.
TEST_P(season_undo_test, undo_keeps_the_season_file_it_replaces_until_the_standings_again) {
    fresh_tree();
    ASSERT_EQ(play(1), 0);
    const std::string after_1 = read_file(util() / "veltora.pts");
    ASSERT_EQ(play(2), 0);
    const std::string after_2 = read_file(util() / "veltora.pts");
    scripted_frontend fe;
    ASSERT_EQ(tool([](engine& e) { return e.undo_standings(); }, fe), 0);
    ASSERT_EQ(fe.notices.size(), 1u);
    EXPECT_TRUE(says(fe.notices[0], "were taken back"));
    EXPECT_EQ(read_file(util() / "veltora.pts"), after_1);
    const std::string redo = read_file(util() / "02redo.pts");
    std::optional<undo_copy::header> h = undo_copy::decode_header(redo);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->kind, undo_copy::copy_kind::redo);
    EXPECT_EQ(h->race, 2);
    EXPECT_TRUE(h->had_season);
    EXPECT_EQ(redo.substr(undo_copy::header_size), after_2);
    // A new season takes it along.
    const std::vector<std::string> own = season_tools::season_files(native_host(), tree.util_dos());
    EXPECT_NE(std::find(own.begin(), own.end(), "02redo.pts"), own.end());
    EXPECT_NE(std::find(own.begin(), own.end(), "02redo.stn"), own.end());
    ASSERT_EQ(play(2), 0);
    EXPECT_FALSE(fs::exists(util() / "02redo.pts"));
    EXPECT_FALSE(fs::exists(util() / "02redo.stn"));
    EXPECT_EQ(read_file(util() / "veltora.pts"), after_2);
}

// Two undos and two redos give the whole tree of the season before them byte for byte; with
// nothing taken back, redo says so and changes nothing.
TEST_P(season_undo_test, redo_puts_back_what_each_undo_took_back) {
    fresh_tree();
    for (int r = 1; r <= races; ++r) ASSERT_EQ(play(r), 0) << r;
    const snapshot scored = take_snapshot(tree.root);
    for (int r = races; r >= 2; --r) {
        scripted_frontend fe;
        ASSERT_EQ(tool([](engine& e) { return e.undo_standings(); }, fe), 0) << r;
    }
    EXPECT_EQ(race_in_state(), 2);
    for (int r = 2; r <= races; ++r) {
        scripted_frontend fe;
        ASSERT_EQ(tool([](engine& e) { return e.redo_standings(); }, fe), 0) << r;
        ASSERT_EQ(fe.notices.size(), 1u) << r;
        EXPECT_EQ(fe.notices[0].icon, notice_icon::information) << r;
        EXPECT_TRUE(says(fe.notices[0], "are back")) << r;
        EXPECT_EQ(race_in_state(), r + 1);
    }
    tree_diff d = compare(scored, take_snapshot(tree.root));
    EXPECT_EQ(d.bytes, 0u) << (d.differing.empty() ? "" : d.differing[0]);
    const snapshot now = take_snapshot(tree.root);
    scripted_frontend fe;
    EXPECT_EQ(tool([](engine& e) { return e.redo_standings(); }, fe), 1);
    ASSERT_EQ(fe.notices.size(), 1u);
    EXPECT_TRUE(says(fe.notices[0], "no undo to take back"));
    EXPECT_EQ(compare(now, take_snapshot(tree.root)).bytes, 0u);
}

// A redo copy that is not whole is refused before anything is journaled; a redo record whose copy
// went bad is dropped at the next start with the season as the undo left it.
TEST_P(season_undo_test, redo_refuses_a_copy_that_is_not_whole_and_never_blocks_a_start) {
    for (bool journaled : {false, true}) {
        fresh_tree();
        ASSERT_EQ(play(1), 0);
        const std::string after_1 = read_file(util() / "veltora.pts");
        ASSERT_EQ(play(2), 0);
        scripted_frontend u;
        ASSERT_EQ(tool([](engine& e) { return e.undo_standings(); }, u), 0);
        const fs::path redo = util() / "02redo.pts";
        fs::remove(redo);
        ASSERT_EQ(::mkfifo(redo.c_str(), 0600), 0);
        fifo_guard guard(redo);
        scripted_frontend fe;
        if (journaled) {
            write_file(util() / std::string(journal::file_name),
                       journal::encode(journal::redo_record{2}));
            EXPECT_EQ(next_start(fe), 0);
            ASSERT_EQ(fe.notices.size(), 1u);
            EXPECT_TRUE(says(fe.notices[0], "The redo of race 02 could not be completed"));
        } else {
            EXPECT_EQ(tool([](engine& e) { return e.redo_standings(); }, fe), 1);
            ASSERT_EQ(fe.notices.size(), 1u);
            EXPECT_TRUE(says(fe.notices[0], "can't be put back"));
            EXPECT_TRUE(says(fe.notices[0], "not a plain file"));
        }
        EXPECT_EQ(read_file(util() / "veltora.pts"), after_1) << journaled;
        EXPECT_EQ(race_in_state(), 2) << journaled;
        EXPECT_EQ(read_file(util() / std::string(journal::file_name)), "") << journaled;
        EXPECT_FALSE(fs::exists(util() / "02stand.stn")) << journaled;
    }
}

// A copy of the version before (no header) is taken when it reads as a season file, and gives
// the season file it holds.
TEST_P(season_undo_test, an_old_copy_without_header_is_taken_when_it_is_a_season_file) {
    fresh_tree();
    ASSERT_EQ(play(1), 0);
    const std::string after_1 = read_file(util() / "veltora.pts");
    ASSERT_EQ(play(2), 0);
    write_file(util() / "02undo.pts", after_1);
    scripted_frontend fe;
    ASSERT_EQ(tool([](engine& e) { return e.undo_standings(); }, fe), 0);
    EXPECT_EQ(read_file(util() / "veltora.pts"), after_1);
    EXPECT_EQ(race_in_state(), 2);
    // Its last line cut short it is not one.
    ASSERT_EQ(play(2), 0);
    write_file(util() / "02undo.pts", after_1.substr(0, after_1.size() - 5));
    scripted_frontend refused;
    EXPECT_EQ(tool([](engine& e) { return e.undo_standings(); }, refused), 1);
    ASSERT_EQ(refused.notices.size(), 1u);
    EXPECT_TRUE(says(refused.notices[0], "not a season file"));
}

// A season begun with an empty season file and one begun with none: undo of race 1 gives each
// back as it was, and the standings made again give the same season file.
TEST_P(season_undo_test, an_empty_season_file_and_no_season_file_come_back_as_they_were) {
    for (bool empty : {true, false}) {
        fresh_tree();
        if (empty) write_file(util() / "veltora.pts", "");
        ASSERT_EQ(play(1), 0) << empty;
        const std::string after_1 = read_file(util() / "veltora.pts");
        scripted_frontend fe;
        ASSERT_EQ(tool([](engine& e) { return e.undo_standings(); }, fe), 0) << empty;
        EXPECT_EQ(fs::exists(util() / "veltora.pts"), empty);
        if (empty) {
            EXPECT_EQ(fs::file_size(util() / "veltora.pts"), 0u);
        }
        ASSERT_EQ(play(1), 0) << empty;
        EXPECT_EQ(read_file(util() / "veltora.pts"), after_1) << empty;
    }
}

// What would send the archive elsewhere or leave it half done: refused with its notice before
// the journal is written, nothing moved, and undo still works.
TEST_P(season_undo_test, new_season_refuses_a_link_or_a_file_where_it_archives) {
    struct planted {
        std::string what;
        std::function<void()> plant;
        std::string named;  // the path the notice names ends so
    };
    const std::vector<planted> cases = {
        {"seasons a link outside",
         [&] {
             fs::create_directories(outside());
             fs::create_directory_symlink(outside(), util() / "seasons");
         },
         "seasons"},
        {"seasons a file", [&] { write_file(util() / "seasons", "x"); }, "seasons"},
        {"seasons\\1 a link to nothing yet",
         [&] {
             fs::create_directories(util() / "seasons");
             fs::create_directory_symlink(outside() / "1", util() / "seasons" / "1");
         },
         "seasons\\1"},
        {"an undo copy linked outside",
         [&] {
             write_file(outside() / "02undo.pts", read_file(util() / "02undo.pts"));
             fs::remove(util() / "02undo.pts");
             fs::create_symlink(outside() / "02undo.pts", util() / "02undo.pts");
         },
         "02undo.pts"},
    };
    for (const planted& c : cases) {
        fresh_tree();
        std::error_code ec;
        fs::remove_all(outside(), ec);
        ASSERT_EQ(play(1), 0);
        ASSERT_EQ(play(2), 0);
        c.plant();
        const auto before = season_now();
        scripted_frontend fe;
        EXPECT_EQ(tool([](engine& e) { return e.new_season(); }, fe), 1) << c.what;
        ASSERT_EQ(fe.notices.size(), 1u) << c.what;
        EXPECT_TRUE(says(fe.notices[0], "can't be archived")) << c.what;
        EXPECT_TRUE(says(fe.notices[0], c.named)) << c.what;
        EXPECT_TRUE(season_now() == before) << c.what;
        EXPECT_FALSE(fs::exists(outside() / "1")) << c.what;
        scripted_frontend start;
        EXPECT_EQ(next_start(start), 0) << c.what;
        if (c.what != "an undo copy linked outside") {
            scripted_frontend u;
            EXPECT_EQ(tool([](engine& e) { return e.undo_standings(); }, u), 0) << c.what;
        }
    }
}

// Journal records of an undo or a new season that cannot be completed, as a crash and a hand
// leave them: the next start tells it, puts the season back as it was before the tool, drops the
// record and goes on; the start after it finds nothing to tell.
TEST_P(season_undo_test, a_record_that_cannot_complete_is_dropped_with_the_season_as_before) {
    const std::string undo_2 = journal::encode(journal::undo_record{2});
    const std::string archive_1 = journal::encode(journal::archive_record{1});
    struct stuck {
        std::string what;
        std::function<void()> plant;
        std::string step;  // the notice's first words
    };
    const std::vector<stuck> cases = {
        {"undo, its copy a FIFO",
         [&] {
             fs::remove(util() / "02undo.pts");
             ASSERT_EQ(::mkfifo((util() / "02undo.pts").c_str(), 0600), 0);
         },
         "The undo of race 02"},
        {"undo, its copy 3 GB sparse",
         [&] { ASSERT_EQ(::truncate((util() / "02undo.pts").c_str(), off_t(3) << 30), 0); },
         "The undo of race 02"},
        {"undo, its copy a link to /dev/zero",
         [&] {
             fs::remove(util() / "02undo.pts");
             fs::create_symlink("/dev/zero", util() / "02undo.pts");
         },
         "The undo of race 02"},
        {"undo cut short after the season file went back, its copy damaged since",
         [&] {
             const std::string season = read_file(util() / "veltora.pts");
             write_file(util() / "02redo.pts",
                        undo_copy::encode(undo_copy::copy_kind::redo, 2, true, season));
             const std::string kept = read_file(util() / "02undo.pts");
             write_file(util() / "veltora.pts", kept.substr(undo_copy::header_size));
             write_file(util() / "02undo.pts", kept.substr(0, kept.size() - 1));
         },
         "The undo of race 02"},
        {"new season, seasons a link outside",
         [&] {
             fs::create_directories(outside());
             fs::create_directory_symlink(outside(), util() / "seasons");
         },
         "The new season"},
        {"new season half moved, an undo copy linked outside",
         [&] {
             fs::create_directories(util() / "seasons" / "1");
             for (const char* name : {"01race.stn", "01stand.stn", "season.csv"})
                 fs::rename(util() / name, util() / "seasons" / "1" / name);
             write_file(outside() / "02undo.pts", read_file(util() / "02undo.pts"));
             fs::remove(util() / "02undo.pts");
             fs::create_symlink(outside() / "02undo.pts", util() / "02undo.pts");
         },
         "The new season"},
    };
    for (const stuck& c : cases) {
        fresh_tree();
        std::error_code ec;
        fs::remove_all(outside(), ec);
        ASSERT_EQ(play(1), 0);
        ASSERT_EQ(play(2), 0);
        auto before = season_now();
        before.erase("01undo.pts");
        c.plant();
        write_file(util() / std::string(journal::file_name),
                   c.step == "The new season" ? archive_1 : undo_2);
        const fs::path fifo = util() / "02undo.pts";
        fifo_guard guard(fifo);
        scripted_frontend fe;
        EXPECT_EQ(next_start(fe), 0) << c.what;
        ASSERT_EQ(fe.notices.size(), 1u) << c.what;
        EXPECT_TRUE(says(fe.notices[0], c.step + " could not be completed")) << c.what;
        EXPECT_TRUE(says(fe.notices[0], "as it was before it")) << c.what;
        auto now = season_now();
        now.erase("01undo.pts");
        EXPECT_TRUE(now == before) << c.what;
        EXPECT_EQ(race_in_state(), 3) << c.what;
        EXPECT_FALSE(fs::exists(outside() / "1")) << c.what;
        scripted_frontend again;
        EXPECT_EQ(next_start(again), 0) << c.what;
        EXPECT_TRUE(again.notices.empty()) << c.what;
    }
}

VELTORA_EDITIONS(season_undo_test);

// A merge mark of a race passed, as a cut after the state file moved on can bring it back (its
// removal is not synced): each season tool passes over it and drops it before it moves the race
// number, a leftover veltora.tmp is not judged by it, and a mark of the current race still makes
// the tools refuse.
TEST_P(season_undo_test, a_merge_mark_of_a_race_passed_stops_no_tool) {
    struct tool_case {
        std::string what;
        std::function<outcome(engine&)> run;
        std::string told;  // words of the notice it shows when it goes ahead
    };
    const std::vector<tool_case> tools = {
        {"undo", [](engine& e) { return e.undo_standings(); }, "were taken back"},
        {"new season", [](engine& e) { return e.new_season(); }, ""},
    };
    for (const tool_case& t : tools) {
        fresh_tree();
        ASSERT_EQ(play(1), 0);
        ASSERT_EQ(play(2), 0);
        const std::string season = read_file(util() / "veltora.pts");
        const fs::path jn = util() / std::string(journal::file_name);
        const std::string passed =
            journal::encode(journal::merge_record{2, std::uint32_t(season.size()), crc32(season)});
        // The current race's mark: the standings under way, refused as before.
        write_file(jn, journal::encode(
                           journal::merge_record{3, std::uint32_t(season.size()), crc32(season)}));
        scripted_frontend refused;
        EXPECT_EQ(tool(t.run, refused), 1) << t.what;
        ASSERT_EQ(refused.notices.size(), 1u) << t.what;
        EXPECT_TRUE(says(refused.notices[0], "race 03 is not finished")) << t.what;
        EXPECT_EQ(race_in_state(), 3) << t.what;
        write_file(jn, passed);
        scripted_frontend fe;
        EXPECT_EQ(tool(t.run, fe), 0) << t.what;
        if (!t.told.empty()) {
            ASSERT_EQ(fe.notices.size(), 1u) << t.what;
            EXPECT_TRUE(says(fe.notices[0], t.told)) << t.what;
        }
        EXPECT_FALSE(journal::parse(read_file(jn)).merge) << t.what;
        EXPECT_NE(race_in_state(), 3) << t.what;
    }
    // The season only in veltora.tmp, with the mark of race 1 back: the file is the season, not
    // the half-written file of that mark.
    fresh_tree();
    ASSERT_EQ(play(1), 0);
    const std::string after_1 = read_file(util() / "veltora.pts");
    ASSERT_EQ(play(2), 0);
    const std::string after_2 = read_file(util() / "veltora.pts");
    write_file(
        util() / std::string(journal::file_name),
        journal::encode(journal::merge_record{1, std::uint32_t(after_1.size()), crc32(after_1)}));
    fs::rename(util() / "veltora.pts", util() / "veltora.tmp");
    scripted_frontend fe;
    EXPECT_EQ(next_start(fe), 0);
    EXPECT_EQ(read_file(util() / "veltora.pts"), after_2);
    EXPECT_FALSE(fs::exists(util() / "veltora.tmp"));
    EXPECT_EQ(race_in_state(), 3);
}
}  // namespace
}  // namespace velt::test::season_undo
#endif
