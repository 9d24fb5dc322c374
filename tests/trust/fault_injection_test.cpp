// Process crashes and failed writes at every write point of a weekend. The weekend is played
// once without faults; then, for every write point that run made, a copy of the starting tree is
// played in a child process that is killed (SIGKILL) just before the point, just after it and,
// for a write of two bytes or more, halfway through it, and also before, during and after each
// simulator run; the program is started again and finishes the weekend with the same script,
// and the util and simulator trees must equal those of the run without faults byte for byte.
// Then each write point fails once with an I/O error: the *write failed* notice ends the run,
// and a rerun finishes the weekend equal to the run without faults. The same again with the
// failed handler run a second time in the same run, and with each open of an existing file for
// writing refused once. A process crash is what
// SIGKILL shows; a power cut, which can also lose what the system had not yet written, is not.
#include <gtest/gtest.h>

#include <sstream>

#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <random>

#include "engine.hpp"
#include "recording_host.hpp"
#include "trust_fixture.hpp"

#if !defined(_WIN32)
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace velt::test {
namespace {

constexpr int played_race = 1;
#if defined(VELTORA_FAULT_STRIDE)
constexpr std::size_t stride = VELTORA_FAULT_STRIDE;
#else
constexpr std::size_t stride = 1;
#endif

[[maybe_unused]] bool write_failed_notice(const notice& n) {
    return n.text.starts_with("Veltora could not write the file\n") ||
           (!n.lines.empty() && n.lines[0] == "Veltora could not write the file");
}

[[maybe_unused]] bool unopenable_truck_notice(const notice& n) {
    return n.text.starts_with("The following truck file can't be opened for reading and writing") ||
           (!n.lines.empty() && n.lines[0] == "The following truck file can't be opened:");
}

// A write point of the season page: season.html, season.csv, the season digest (a view file of
// the page's) or their temporary files, and, when
// the page syncs the directory itself (`own_directory_sync`), the directory sync that closes its
// replacement. The standings write the page without it and then sync the util directory for the
// new season file's name: that sync is the season file's, and its failure is told.
template <typename Points>
bool season_page_point(const Points& points, std::size_t k, bool own_directory_sync) {
    auto page = [](const std::string& path) {
        return path.find("season.html") != std::string::npos ||
               path.find("season.csv") != std::string::npos ||
               path.find("season.dig") != std::string::npos;
    };
    if (page(points[k].path)) return true;
    return own_directory_sync && k > 0 && points[k].op == "sync dir" && page(points[k - 1].path);
}

// A write point of the career page: career.html, career.csv or their temporary files, and the
// directory sync that closes its replacement when it makes its own. As silent as the season page.
template <typename Points>
bool career_point(const Points& points, std::size_t k, bool own_directory_sync) {
    auto page = [](const std::string& path) {
        return path.find("career.html") != std::string::npos ||
               path.find("career.csv") != std::string::npos;
    };
    if (page(points[k].path)) return true;
    return own_directory_sync && k > 0 && points[k].op == "sync dir" && page(points[k - 1].path);
}

// The season page, its digest and the career page: the views of the season, whose failed writes
// are silent.
constexpr const char* view_files[] = {"util/season.html", "util/season.csv", "util/season.dig",
                                      "util/career.html", "util/career.csv"};

class fault_injection : public trust_test {
  protected:
    // The run without faults: its write points and the trees it leaves.
    void reference_run() {
        fresh_tree();
        recording_host h(native_host());
        scripted_frontend fe;
        ASSERT_EQ(quietly([&] { return play_weekend(h, fe, ed(), tree, played_race); }), 0);
        EXPECT_TRUE(h.unsynced_renames.empty()) << h.unsynced_renames.front();
        for (const notice& n : fe.notices) EXPECT_NE(n.icon, notice_icon::error) << n.title;
        points = h.points;
        opens = h.opens;
        spawns = h.spawns;
        expected = take_snapshot(tree.root);
        ASSERT_TRUE(journal_closed(expected));
    }

    // Starts the program again and finishes the weekend; then compares the trees.
    void finish_and_compare(const std::string& what) {
        recording_host h(native_host());
        h.real_syncs = false;
        scripted_frontend fe;
        EXPECT_EQ(quietly([&] { return play_weekend(h, fe, ed(), tree, played_race); }), 0) << what;
        EXPECT_TRUE(h.unsynced_renames.empty()) << what;
        tree_diff d = compare(expected, take_snapshot(tree.root));
        files_compared += d.files;
        bytes_differing += d.bytes;
        EXPECT_EQ(d.bytes, 0u) << what << ": " << (d.differing.empty() ? "" : d.differing[0]);
    }

#if !defined(_WIN32)
    // Plays the weekend in a child process broken as `setup` says; true when the child was
    // killed (it reached the point). Waits for a simulator the child left running.
    template <typename Setup>
    bool killed_run(Setup setup, int weekend = played_race, bool fresh = true) {
        if (fresh) fresh_tree();
        int ends[2];
        if (::pipe(ends) != 0) return false;
        ::fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            // The stand-in tells what it did on the standard output; the test's own stays clean.
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            recording_host h(native_host());
            h.real_syncs = false;
            h.die = [] { ::raise(SIGKILL); };
            h.spawn_detached = [](std::string_view program, const std::vector<std::string>& args) {
                std::string file = "./" + std::string(program);
                std::vector<std::string> copies(args.begin(), args.end());
                std::vector<char*> argv;
                for (auto& a : copies) argv.push_back(a.data());
                argv.push_back(nullptr);
                pid_t child = 0;
                ::posix_spawn(&child, file.c_str(), nullptr, nullptr, argv.data(), environ);
            };
            setup(h);
            scripted_frontend fe;
            if (child_op)
                child_op(h, fe);
            else
                play_weekend(h, fe, ed(), tree, weekend);
            ::_exit(0);
        }
        ::close(ends[1]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // The pipe's write end lives on in a simulator the child started: its end is the
        // simulator's end.
        char byte;
        while (::read(ends[0], &byte, 1) > 0) {
        }
        ::close(ends[0]);
        ++kill_runs;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
#endif

    // What a killed child runs instead of the weekend.
    std::function<void(host&, scripted_frontend&)> child_op;

    // A fresh tree played once with the host broken as `setup` says, the handler that fails
    // clicked again when `again` is set.
    struct broken_run {
        recording_host h{native_host()};
        scripted_frontend fe;
        int outcome = 0;
    };
    template <typename Setup>
    std::unique_ptr<broken_run> play_broken(Setup setup, bool again) {
        fresh_tree();
        auto run = std::make_unique<broken_run>();
        run->h.real_syncs = false;
        setup(run->h);
        run->outcome = quietly([&] {
            return again ? play_weekend_clicking_again(run->h, run->fe, ed(), tree, played_race)
                         : play_weekend(run->h, run->fe, ed(), tree, played_race);
        });
        return run;
    }

    // A run broken by one failure: the fault was reached and told once as a failed write, and
    // the run ended there (3, or 103 for the start's own open of the state file) or went on
    // to the end of the weekend (0) after the handler was run again.
    void expect_told_once(const recording_host& h, const scripted_frontend& fe, int outcome,
                          const std::string& what) {
        ASSERT_TRUE(h.injected) << what << ": not reached";
        EXPECT_TRUE(outcome == 0 || outcome == outcome_write_failed ||
                    outcome == 100 + outcome_write_failed)
            << what << ": " << outcome;
        EXPECT_TRUE(h.unsynced_renames.empty()) << what;
        std::size_t told = 0;
        for (const notice& n : fe.notices) told += write_failed_notice(n);
        EXPECT_EQ(told, 1u) << what;
    }

    std::vector<recording_host::write_point> points;
    std::vector<recording_host::open_point> opens;
    std::size_t spawns = 0;
    snapshot expected;
    std::size_t kill_runs = 0, io_runs = 0, again_runs = 0, open_runs = 0, files_compared = 0,
                bytes_differing = 0;
};

TEST_P(fault_injection, every_write_point_killed_and_failed_leaves_nothing_lost) {
#if defined(_WIN32)
    GTEST_SKIP() << "process kills are tested on the native engine";
#else
    auto started = std::chrono::steady_clock::now();
    reference_run();
    ASSERT_FALSE(points.empty());
    ASSERT_EQ(spawns, 2u);

    using fault = recording_host::fault;
    for (std::size_t k = 0; k < points.size(); k += stride) {
        std::vector<fault> kinds = {fault::kill_before, fault::kill_after};
        if (points[k].op == "write" && points[k].bytes >= 2) kinds.push_back(fault::kill_halfway);
        for (fault f : kinds) {
            std::string what = "kill " + std::to_string(int(f)) + " at point " + std::to_string(k) +
                               " (" + points[k].op + " " + points[k].path + ")";
            bool hit = killed_run([&](recording_host& h) {
                h.fault_at = k;
                h.action = f;
            });
            ASSERT_TRUE(hit) << what << ": not reached";
            finish_and_compare(what);
        }
    }
    using spawn_fault = recording_host::spawn_fault;
    for (std::size_t s = 0; s < spawns; ++s)
        for (spawn_fault f :
             {spawn_fault::kill_before, spawn_fault::kill_during, spawn_fault::kill_after}) {
            std::string what =
                "kill " + std::to_string(int(f)) + " at simulator run " + std::to_string(s);
            bool hit = killed_run([&](recording_host& h) {
                h.spawn_fault_at = s;
                h.spawn_action = f;
            });
            ASSERT_TRUE(hit) << what << ": not reached";
            finish_and_compare(what);
        }

    for (std::size_t k = 0; k < points.size(); k += stride) {
        std::string what = "I/O error at point " + std::to_string(k) + " (" + points[k].op + " " +
                           points[k].path + ")";
        auto run = play_broken(
            [k](recording_host& h) {
                h.fault_at = k;
                h.action = fault::io_error;
            },
            false);
        const recording_host& h = run->h;
        const scripted_frontend& fe = run->fe;
        const int outcome = run->outcome;
        ++io_runs;
        if (season_page_point(points, k, false) || career_point(points, k, false)) {
            // The season page is a view of the season, and so is the career page: a failed
            // write is silent and the weekend goes on; everything but the pages equals the run
            // without faults.
            EXPECT_EQ(outcome, 0) << what;
            ASSERT_TRUE(h.injected) << what << ": not reached";
            for (const notice& n : fe.notices) EXPECT_FALSE(write_failed_notice(n)) << what;
            snapshot got = take_snapshot(tree.root), want = expected;
            for (const char* page : view_files) {
                got.erase(page);
                want.erase(page);
            }
            tree_diff d = compare(want, got);
            files_compared += d.files;
            bytes_differing += d.bytes;
            EXPECT_EQ(d.bytes, 0u) << what << ": " << (d.differing.empty() ? "" : d.differing[0]);
            continue;
        }
        EXPECT_EQ(outcome, outcome_write_failed) << what;
        ASSERT_TRUE(h.injected) << what << ": not reached";
        EXPECT_TRUE(h.unsynced_renames.empty()) << what;
        ASSERT_FALSE(fe.notices.empty()) << what;
        // The notice ends the run: nothing after it claims success.
        EXPECT_TRUE(write_failed_notice(fe.notices.back()))
            << what << ": " << fe.notices.back().title;
        std::size_t told = 0;
        for (const notice& n : fe.notices) told += write_failed_notice(n);
        EXPECT_EQ(told, 1u) << what;
        finish_and_compare(what);
    }

    // A failed write, and then the same handler clicked again in the same run (the start is
    // the one handler that ends the run, so a restart is its "again"): the second try goes
    // through, the weekend goes on in that run, and it never counts anything twice.
    for (std::size_t k = 0; k < points.size(); k += stride) {
        if (season_page_point(points, k, false) || career_point(points, k, false)) continue;
        std::string what = "I/O error and the handler again at point " + std::to_string(k) + " (" +
                           points[k].op + " " + points[k].path + ")";
        auto run = play_broken(
            [k](recording_host& h) {
                h.fault_at = k;
                h.action = fault::io_error;
            },
            true);
        ++again_runs;
        expect_told_once(run->h, run->fe, run->outcome, what);
        finish_and_compare(what);
    }

    // A failed open for writing at every place the engine opens an existing file to write (and
    // the state file's open at the start), then the handler again, then a restart.
    std::vector<std::size_t> write_opens;
    for (std::size_t k = 0; k < opens.size(); ++k)
        if (opens[k].written || opens[k].path.ends_with(engine::lower(ed().state_file)))
            write_opens.push_back(k);
    EXPECT_FALSE(write_opens.empty());
    for (std::size_t i = 0; i < write_opens.size(); i += stride) {
        const std::size_t k = write_opens[i];
        std::string what = "refused open " + std::to_string(k) + " (" + opens[k].path + ")";
        auto run = play_broken([k](recording_host& h) { h.open_fault_at = k; }, true);
        ++open_runs;
        if (opens[k].read_first && opens[k].path.find("\\trucks\\") != std::string::npos) {
            // The race reads each car file through the open that then takes the race's values:
            // a refused one is told as the race start tells a truck it cannot open, before
            // anything is patched, and the session ends there.
            ASSERT_TRUE(run->h.injected) << what << ": not reached";
            EXPECT_EQ(run->outcome, 2) << what;
            std::size_t told = 0;
            for (const notice& n : run->fe.notices) {
                EXPECT_FALSE(write_failed_notice(n)) << what;
                told += unopenable_truck_notice(n);
            }
            EXPECT_EQ(told, 1u) << what;
        } else {
            expect_told_once(run->h, run->fe, run->outcome, what);
        }
        finish_and_compare(what);
    }

    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::ostringstream line;
    line << "fault injection (" << ed().name << "): write points " << points.size()
         << ", simulator runs " << spawns << ", kill runs " << kill_runs << ", I/O-error runs "
         << io_runs << ", I/O errors with the handler again " << again_runs
         << ", refused opens for writing " << open_runs << ", files compared " << files_compared
         << ", bytes differing " << bytes_differing << " (" << seconds << " s)";
    report_figures("fault_injection-" + std::string(ed().name), line.str());
    EXPECT_EQ(bytes_differing, 0u);
#endif
}

// A whole season, each weekend broken by a kill at a write point picked at random (seeded) and
// then finished: the season file and every report equal those of a season without kills, so no
// race is ever counted twice or lost.
TEST_P(fault_injection, a_season_with_kills_between_its_steps_counts_every_race_once) {
#if defined(_WIN32)
    GTEST_SKIP() << "process kills are tested on the native engine";
#else
    fresh_tree();
    std::vector<std::size_t> points_of(races + 1, 0);
    for (int r = 1; r <= races; ++r) {
        recording_host h(native_host());
        scripted_frontend fe;
        ASSERT_EQ(quietly([&] { return play_weekend(h, fe, ed(), tree, r); }), 0);
        points_of[std::size_t(r)] = h.points.size();
    }
    expected = take_snapshot(tree.root);

    fresh_tree();
    std::mt19937 pick(20240607u + unsigned(ed().id));
    for (int r = 1; r <= races; ++r) {
        std::size_t k = pick() % points_of[std::size_t(r)];
        auto f = recording_host::fault(1 + pick() % 3);  // before, after or halfway
        bool hit = killed_run(
            [&](recording_host& h) {
                h.fault_at = k;
                h.action = f;
            },
            r, false);
        EXPECT_TRUE(hit || f == recording_host::fault::kill_halfway) << "race " << r;
        recording_host h(native_host());
        scripted_frontend fe;
        ASSERT_EQ(quietly([&] { return play_weekend(h, fe, ed(), tree, r); }), 0) << r;
    }
    tree_diff d = compare(expected, take_snapshot(tree.root));
    std::ostringstream line;
    line << "season with kills (" << ed().name << "): " << races << " weekends, files compared "
         << d.files << ", bytes differing " << d.bytes;
    report_figures("season_with_kills-" + std::string(ed().name), line.str());
    EXPECT_EQ(d.bytes, 0u) << (d.differing.empty() ? "" : d.differing[0]);
#endif
}

using fault_kind = recording_host::fault;

// A season tool as the veltora command runs it: the state read, then the tool's operation.
[[maybe_unused]] int run_tool(host& h, scripted_frontend& fe, const edition& ed,
                              const weekend_tree& t, outcome (engine::*op)()) {
    native_host().change_directory(t.util_dos());
    engine e(ed, fe, h);
    if (int r = code_of(e.load_state()); r != 0) return 100 + r;
    e.close_state_file();
    return code_of((e.*op)());
}

// The next start of the program: the state read and the journal's recovery.
[[maybe_unused]] int next_start(host& h, scripted_frontend& fe, const edition& ed,
                                const weekend_tree& t) {
    native_host().change_directory(t.util_dos());
    engine e(ed, fe, h);
    if (int r = code_of(e.load_state()); r != 0) return 100 + r;
    int r = code_of(e.recover());
    e.close_state_file();
    return r;
}

// Undo and the new season on a season of two races, killed before, after and halfway through each
// of their write points and failed at each with an I/O error: after the next start the util and
// simulator trees equal either the season before the tool or the season the tool leaves, byte
// for byte (the season page aside when its own write failed, which is silent).
TEST_P(fault_injection, undo_and_new_season_killed_and_failed_leave_the_season_before_or_after) {
#if defined(_WIN32)
    GTEST_SKIP() << "process kills are tested on the native engine";
#else
    fresh_tree();
    for (int r = 1; r <= 2; ++r) {
        scripted_frontend fe;
        ASSERT_EQ(quietly([&] { return play_weekend(native_host(), fe, ed(), tree, r); }), 0);
    }
    const std::filesystem::path two_races = base / "two_races";
    std::filesystem::copy(tree.root, two_races, std::filesystem::copy_options::recursive);
    auto from_two_races = [&] {
        std::error_code ec;
        std::filesystem::remove_all(tree.root, ec);
        std::filesystem::copy(two_races, tree.root, std::filesystem::copy_options::recursive);
    };
    auto without_page = [](snapshot s) {
        for (const char* page : view_files) s.erase(page);
        return s;
    };

    struct tool {
        const char* name;
        outcome (engine::*op)();
        bool writes_page;  // undo and redo make the page again; a new season only moves it
        bool after_undo;   // run on the season of two races with race 2's standings taken back
    };
    for (tool t : {tool{"undo", &engine::undo_standings, true, false},
                   tool{"new season", &engine::new_season, false, false},
                   tool{"redo", &engine::redo_standings, true, true}}) {
        auto from_start = [&] {
            from_two_races();
            if (!t.after_undo) return;
            scripted_frontend undone;
            ASSERT_EQ(run_tool(native_host(), undone, ed(), tree, &engine::undo_standings), 0);
        };
        from_start();
        const snapshot before = take_snapshot(tree.root);
        recording_host reference(native_host());
        scripted_frontend seen;
        ASSERT_EQ(run_tool(reference, seen, ed(), tree, t.op), 0) << t.name;
        EXPECT_TRUE(reference.unsynced_renames.empty()) << t.name;
        const snapshot after = take_snapshot(tree.root);
        ASSERT_TRUE(journal_closed(after)) << t.name;
        const auto tool_points = reference.points;
        std::size_t tool_kills = 0, tool_errors = 0, tool_files = 0, tool_bytes = 0;

        // Equal to the season before or the season after, counting the files and the bytes of the
        // nearer one.
        auto before_or_after = [&](const std::string& what, bool page_failed) {
            snapshot now = take_snapshot(tree.root);
            tree_diff b = page_failed ? compare(without_page(before), without_page(now))
                                      : compare(before, now);
            tree_diff a =
                page_failed ? compare(without_page(after), without_page(now)) : compare(after, now);
            const tree_diff& nearer = a.bytes <= b.bytes ? a : b;
            tool_files += nearer.files;
            tool_bytes += nearer.bytes;
            EXPECT_EQ(nearer.bytes, 0u) << t.name << ", " << what << ": "
                                        << (nearer.differing.empty() ? "" : nearer.differing[0]);
        };

        for (std::size_t k = 0; k < tool_points.size(); k += stride) {
            std::vector<fault_kind> kinds = {fault_kind::kill_before, fault_kind::kill_after};
            if (tool_points[k].op == "write" && tool_points[k].bytes >= 2)
                kinds.push_back(fault_kind::kill_halfway);
            for (fault_kind f : kinds) {
                std::string what = "kill " + std::to_string(int(f)) + " at point " +
                                   std::to_string(k) + " (" + tool_points[k].op + " " +
                                   tool_points[k].path + ")";
                from_start();
                child_op = [&](host& h, scripted_frontend& fe) {
                    run_tool(h, fe, ed(), tree, t.op);
                };
                bool hit = killed_run(
                    [&](recording_host& h) {
                        h.fault_at = k;
                        h.action = f;
                    },
                    played_race, false);
                child_op = nullptr;
                ++tool_kills;
                ASSERT_TRUE(hit) << t.name << ", " << what << ": not reached";
                recording_host h(native_host());
                h.real_syncs = false;
                scripted_frontend fe;
                EXPECT_EQ(next_start(h, fe, ed(), tree), 0) << t.name << ", " << what;
                EXPECT_TRUE(h.unsynced_renames.empty()) << what;
                before_or_after(what, false);
            }
        }
        for (std::size_t k = 0; k < tool_points.size(); k += stride) {
            std::string what = "I/O error at point " + std::to_string(k) + " (" +
                               tool_points[k].op + " " + tool_points[k].path + ")";
            from_start();
            recording_host h(native_host());
            h.real_syncs = false;
            h.fault_at = k;
            h.action = fault_kind::io_error;
            scripted_frontend fe;
            int outcome = run_tool(h, fe, ed(), tree, t.op);
            ++tool_errors;
            ASSERT_TRUE(h.injected) << t.name << ", " << what << ": not reached";
            // Every tool writes the career page again.
            const bool page = (t.writes_page && season_page_point(tool_points, k, true)) ||
                              career_point(tool_points, k, true);
            if (page) {
                EXPECT_EQ(outcome, 0) << t.name << ", " << what;
            } else {
                EXPECT_EQ(outcome, outcome_write_failed) << t.name << ", " << what;
                std::size_t told = 0;
                for (const notice& n : fe.notices) told += write_failed_notice(n);
                EXPECT_EQ(told, 1u) << t.name << ", " << what;
            }
            recording_host again(native_host());
            again.real_syncs = false;
            scripted_frontend fe2;
            EXPECT_EQ(next_start(again, fe2, ed(), tree), 0) << t.name << ", " << what;
            before_or_after(what, page);
        }
        std::ostringstream line;
        line << "fault injection, " << t.name << " (" << ed().name << "): write points "
             << tool_points.size() << ", kill runs " << tool_kills << ", I/O-error runs "
             << tool_errors << ", files compared " << tool_files << ", bytes differing "
             << tool_bytes;
        std::string key = "fault_injection_" + std::string(t.name);
        for (char& c : key)
            if (c == ' ') c = '_';
        report_figures(key + "-" + std::string(ed().name), line.str());
    }
#endif
}

VELTORA_EDITIONS(fault_injection);

}  // namespace
}  // namespace velt::test
