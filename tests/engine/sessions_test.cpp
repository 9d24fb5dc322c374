#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine_test.hpp"

#include "edition_param.hpp"
#include "engine.hpp"
#include "forwarding_host.hpp"
#include "hook_host.hpp"
#include "result_files.hpp"
#include "scripted_frontend.hpp"
#include "trust_expect.hpp"
#include "workspace.hpp"

using namespace velt;

namespace {

enum class saves { everything, only_game, nothing };

class sessions_test : public test::engine_test {
  protected:
    std::vector<test::truck> trucks = test::workspace::field(3);
    std::string options_before;
    std::string options_seen;  // race.cfg while the simulator ran

    void SetUp() override {
        ws.standard(1, trucks);
        ws.enter();
        options_before = ws.read("sim/race.cfg");
        ASSERT_EQ(eng.load_state(), outcome::done);
        ASSERT_EQ(eng.check_race_start(), outcome::done);
    }
    std::string saved_game_rel() { return "sim/tracks/tst/" + std::string(ed().saved_game); }
    // The in-process simulator: notes the options it was given and saves what it is told to.
    void simulator(saves what, const std::string& results) {
        hs.on_spawn = [this, what, results](const std::string&, const std::vector<std::string>&) {
            options_seen = ws.read("sim/race.cfg");
            if (what != saves::nothing) ws.write(saved_game_rel(), std::string(400, '\0'));
            if (what == saves::everything) ws.write_text("sim/" + results, "results\n");
            return 0;
        };
    }
    std::vector<std::string> notice_titles() { return fe.titles(); }
};

}  // namespace

TEST_P(sessions_test, qualify_runs_the_simulator_with_the_carset_and_puts_the_options_back) {
    simulator(saves::everything, "01qual.stn");
    if (ed().simulator_arguments) fe.typed_lines = {"-r fast mode"};
    ASSERT_EQ(eng.qualify(), 0);

    ASSERT_EQ(hs.spawns.size(), 1u);
    std::string expected = engine::lower(hs.spawns[0]).substr(0, 0);
    std::string where = hs.spawns[0].substr(0, hs.spawns[0].find('|'));
    EXPECT_EQ(engine::lower(where), engine::lower(ws.sim_dos));
    std::string args = hs.spawns[0].substr(hs.spawns[0].find('|'));
    EXPECT_EQ(args, ed().simulator_arguments ? "|nascar.exe|nascar.exe|-r|fast mode"
                                             : "|nascar.exe|nascar.exe");
    EXPECT_EQ(options_seen.substr(options_file::carset_name, 8), std::string("veltora\0", 8));
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
    EXPECT_EQ(engine::lower(native_host().current_directory()), engine::lower(ws.util_dos));

    if (ed().dos_frontend) {
        EXPECT_EQ(fe.titles(), (std::vector<std::string>{"Info !", "Info !"}));
        EXPECT_EQ(fe.notices[1].lines[0], "Qualification is over !!!!");
        EXPECT_EQ(fe.events[1],
                  "editor_line 150 Please input parameters for your Nascar 99 (ENTER for none)");
    } else {
        EXPECT_EQ(fe.titles(), (std::vector<std::string>{"Information !", "Info !"}));
        EXPECT_EQ(fe.notices[1].text,
                  "Qualification is over !\nNow you can run the race session !");
    }
    EXPECT_EQ(eng.paths.stn_qual_path, engine::lower(ws.sim_dos) + "\\01qual.stn");
    EXPECT_EQ(eng.paths.bin_path,
              engine::lower(ws.sim_dos) + "\\tracks\\tst\\" + std::string(ed().saved_game));
}

TEST_P(sessions_test, qualify_checks_what_the_user_saved) {
    simulator(saves::only_game, "01qual.stn");
    EXPECT_EQ(eng.qualify(), 1);
    ASSERT_EQ(fe.notices.size(), 2u);
    if (!ed().dos_frontend) {
        EXPECT_EQ(fe.notices[1].text,
                  "Saved qualify results (NNqual.STN) file was not found:\n  '" +
                      eng.paths.stn_qual_path + "'\nI can't start the race !\n");
    } else {
        EXPECT_EQ(fe.notices[1].lines[0],
                  "Following file (NNqual.stn qualify results) was not found:");
    }

    ws.remove(saved_game_rel());
    simulator(saves::nothing, "01qual.stn");
    fe.notices.clear();
    EXPECT_EQ(eng.qualify(), 1);
    ASSERT_EQ(fe.notices.size(), 2u);
    std::string game_text = ed().is(edition_id::veltwin) ? "(truksave.biw)" : "(truksave.bin)";
    if (!ed().dos_frontend) {
        EXPECT_EQ(fe.notices[1].text, "Saved qualify results " + game_text +
                                          " file was not found:\n  '" + eng.paths.bin_path +
                                          "'\nI can't start the race !\n");
    } else {
        EXPECT_EQ(fe.notices[1].lines[1], eng.paths.bin_path);
    }
    // A second session appends nothing twice.
    EXPECT_EQ(eng.paths.stn_qual_path, engine::lower(ws.sim_dos) + "\\01qual.stn");
    EXPECT_EQ(eng.paths.bin_path,
              engine::lower(ws.sim_dos) + "\\tracks\\tst\\" + std::string(ed().saved_game));
}

// Files left from an earlier attempt count, even when the simulator cannot be started.
TEST_P(sessions_test, files_from_an_earlier_attempt_count) {
    ws.write(saved_game_rel(), std::string(400, '\0'));
    ws.write_text("sim/01qual.stn", "old\n");
    hs.on_spawn = nullptr;  // the start fails
    EXPECT_EQ(eng.qualify(), 0);
    EXPECT_TRUE(ws.exists("sim/01qual.stn"));
}

TEST_P(sessions_test, the_dos_parameter_line_is_split_at_its_first_blank) {
    if (!ed().simulator_arguments) GTEST_SKIP() << "no arguments in the Windows editions";
    simulator(saves::everything, "01qual.stn");
    fe.typed_lines = {"single", ""};
    eng.qualify();
    eng.qualify();
    ASSERT_EQ(hs.spawns.size(), 2u);
    EXPECT_TRUE(hs.spawns[0].ends_with("|nascar.exe|single|"));
    EXPECT_TRUE(hs.spawns[1].ends_with("|nascar.exe||"));
}

TEST_P(sessions_test, missing_trucks_stop_a_session_before_anything_happens) {
    ws.remove("sim/trucks/tr02.trk");
    EXPECT_EQ(eng.qualify(), 2);
    EXPECT_EQ(eng.race(), 2);
    EXPECT_TRUE(hs.spawns.empty());
    EXPECT_TRUE(fe.notices.empty());
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
}

TEST_P(sessions_test, the_race_runs_with_the_event_ranges_and_gives_the_trucks_back) {
    ws.race_file(1, ".set", "02 11  12  13  14  15  16  17  18\n");
    std::string truck_before = ws.read("sim/trucks/tr02.trk");
    std::string truck_seen;
    hs.on_spawn = [&](const std::string&, const std::vector<std::string>&) {
        truck_seen = ws.read("sim/trucks/tr02.trk");
        options_seen = ws.read("sim/race.cfg");
        ws.write_text("sim/01race.stn", "race results\n");
        return 0;
    };
    ASSERT_EQ(eng.race(), 0);
    EXPECT_NE(truck_seen, truck_before);
    EXPECT_EQ(truck_seen.substr(car_file::values, 4), std::string("\x11\x00\x00\x00", 4));
    EXPECT_EQ(ws.read("sim/trucks/tr02.trk"), truck_before);
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
    EXPECT_EQ(options_seen.substr(options_file::carset_name, 7), "veltora");
    EXPECT_EQ(fe.notices.back().title, "Info !");
}

// An unfinished race leaves its values in the car files, so it can be continued later.
TEST_P(sessions_test, an_unfinished_race_keeps_the_race_values) {
    ws.race_file(1, ".set", "02 11  12  13  14  15  16  17  18\n");
    hs.on_spawn = [](const std::string&, const std::vector<std::string>&) { return 0; };
    EXPECT_EQ(eng.race(), 1);
    EXPECT_EQ(ws.read("sim/trucks/tr02.trk").substr(car_file::values, 4),
              std::string("\x11\x00\x00\x00", 4));
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
    ASSERT_EQ(fe.notices.size(), 2u);
    if (!ed().dos_frontend) {
        EXPECT_EQ(fe.notices[1].text, "Following file (race results) was not found:\n  '" +
                                          eng.paths.stn_race_path +
                                          "'\nI can't generate the standings and statistics !\n");
    }
}

// Qualifying run again after a race cut off before its results (the car files keep the race's
// values for the race to go on): the simulator qualifies with the trucks' own values, which stay,
// and the journal no longer holds the car record.
TEST_P(sessions_test, qualifying_again_after_an_unfinished_race_gets_the_trucks_own_values) {
    ws.race_file(1, ".set",
                 "01 21  22  23  24  25  26  27  28\n02 11  12  13  14  15  16  17  18\n");
    std::vector<std::string> own, seen;
    for (const test::truck& t : trucks) own.push_back(ws.read("sim/trucks/" + t.file));
    auto car_files = [this] {
        std::vector<std::string> files;
        for (const test::truck& t : trucks) files.push_back(ws.read("sim/trucks/" + t.file));
        return files;
    };
    hs.on_spawn = [](const std::string&, const std::vector<std::string>&) { return 0; };
    ASSERT_EQ(eng.race(), 1);
    ASSERT_NE(car_files(), own);
    eng.close_state_file();

    engine next_run{ed(), fe, hs};
    ASSERT_EQ(next_run.load_state(), outcome::done);
    ASSERT_EQ(next_run.recover(), outcome::done);
    ASSERT_EQ(next_run.check_race_start(), outcome::done);
    ASSERT_TRUE(next_run.files.journal_read().cars);  // the race may still be continued
    hs.on_spawn = [&](const std::string&, const std::vector<std::string>&) {
        seen = car_files();
        ws.write(saved_game_rel(), std::string(400, '\0'));
        ws.write_text("sim/01qual.stn", "results\n");
        return 0;
    };
    ASSERT_EQ(next_run.qualify(), 0);
    EXPECT_EQ(seen, own);
    EXPECT_EQ(car_files(), own);
    EXPECT_FALSE(next_run.files.journal_read().cars);
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
}

TEST_P(sessions_test, the_race_report_has_the_edition_header_and_the_whole_results) {
    std::string results(300000, 'x');  // longer than any buffer the copy goes through
    for (std::size_t i = 0; i < results.size(); i += 100) results[i] = '\n';
    ws.write("sim/01race.stn", results);
    eng.paths.stn_race_path = engine::lower(ws.sim_dos) + "\\01race.stn";
    eng.copy_file(eng.paths.stn_race_path);
    std::string header = ed().tab_headings
                             ? "\t\t\tRace results:\n\t\tRace No 01 at 'Test 200' ('tst' track)\n\r"
                             : "          Race results:\n               Race No 01 at 'Test 200' "
                               "('tst' track)\n\r";
    EXPECT_EQ(ws.read("util/01race.stn"), header + results);
}

// A host whose reads of files named `breaking` fail from an offset on.
class failing_reads_host : public test::forwarding_host {
  public:
    failing_reads_host() : forwarding_host(native_host()) {}
    std::string breaking;
    std::uint64_t fail_from = UINT64_MAX;
    file_id open(std::string_view p, open_mode m) override {
        file_id f = forwarding_host::open(p, m);
        if (!breaking.empty() && p.find(breaking) != std::string_view::npos) broken_ = f;
        return f;
    }
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override {
        if (f == broken_ && at >= fail_from) return -1;
        return forwarding_host::read_at(f, at, out);
    }

  private:
    file_id broken_ = no_file;
};

// Results that cannot be read to their end are not filed in part: the report stays as it was and
// the failure is told; the next copy files them whole.
TEST_P(sessions_test, results_that_cannot_be_read_whole_are_not_filed) {
    // Longer than the copy's chunk, so that a read after the first one fails.
    std::string results(2500000, 'r');
    ws.write("sim/01race.stn", results);
    ws.write("util/01race.stn", "the report before");
    failing_reads_host h;
    engine e{ed(), fe, h};
    ASSERT_EQ(e.load_state(), outcome::done);
    ASSERT_EQ(e.check_race_start(), outcome::done);
    const std::string source = engine::lower(ws.sim_dos) + "\\01race.stn";
    h.breaking = "01race.stn";
    h.fail_from = 1500000;
    fe.notices.clear();
    EXPECT_EQ(e.copy_file(source), outcome_write_failed);
    EXPECT_EQ(ws.read("util/01race.stn"), "the report before");
    EXPECT_EQ(fe.notices.size(), 1u);
    h.fail_from = UINT64_MAX;
    EXPECT_EQ(e.copy_file(source), 0);
    EXPECT_TRUE(ws.read("util/01race.stn").ends_with(results));
    e.close_state_file();
}

// Results that list a driver outside the field (a report corrected by hand, say) when the entry
// list is shorter than the calendar's race: the standings score the same rows whether they are
// made in the race's own run, whose sessions cut number_of_cars to the field, or in a later run.
TEST_P(sessions_test, the_standings_score_the_same_rows_in_the_race_run_and_in_a_later_one) {
    test::race_entry r;
    r.cars = int(trucks.size()) + 1;
    ws.calendar({r});
    const std::vector<test::result_row> rows = {
        {1, 2, 1, "Driver Number1", 200, 150},
        {2, 4, 77, "Outside Driver", 200, 50},
        {3, 1, 99, "Pat Player", 199, 0},
        {4, 3, 2, "Driver Number2", 180, 0},
    };
    auto start = [](engine& e) {
        return e.load_state() == outcome::done && e.recover() == outcome::done &&
               e.check_race_start() == outcome::done;
    };

    engine race_run{ed(), fe, hs};
    ASSERT_TRUE(start(race_run));
    hs.on_spawn = [this](const std::string&, const std::vector<std::string>&) {
        ws.write_text("sim/01race.stn", "race results\n");
        return 0;
    };
    ASSERT_EQ(race_run.race(), 0);
    ASSERT_EQ(race_run.current.number_of_cars, trucks.size());  // the field the race ran with
    test::race_report(ws, 1, rows);
    ASSERT_EQ(race_run.standings(), 0);
    const std::string season = ws.read("util/veltora.pts");

    // The same standings after a restart, from the season as it was before them.
    for (const char* made : {"util/veltora.pts", "util/01stand.stn", "util/01undo.pts",
                             "util/veltora.jnl", "util/season.html", "util/season.csv"})
        ws.remove(made);
    engine later_run{ed(), fe, hs};
    ASSERT_TRUE(start(later_run));
    ASSERT_EQ(later_run.standings(), 0);
    EXPECT_EQ(ws.read("util/veltora.pts"), season);
    for (const test::result_row& row : rows)
        EXPECT_NE(season.find(row.name), std::string::npos) << row.name;
}
#if !defined(_WIN32)
// Results that are there but are no file to read (a folder, a pipe) are not filed as an empty
// race: the copy fails and is told, and the report stays as it was.
TEST_P(sessions_test, results_that_are_no_file_are_not_filed) {
    for (bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "a pipe" : "a folder");
        ws.remove("sim/01race.stn");
        std::filesystem::remove_all(ws.sim / "01race.stn");
        const std::string native = (ws.sim / "01race.stn").string();
        int held = -1;
        if (pipe) {
            ASSERT_EQ(::mkfifo(native.c_str(), 0666), 0);
            // Its other end held: an open that waits for a writer does not hang the test.
            held = ::open(native.c_str(), O_RDWR | O_NONBLOCK);
        } else {
            std::filesystem::create_directories(native);
        }
        ws.write("util/01race.stn", "the report before");
        engine e{ed(), fe, native_host()};
        ASSERT_EQ(e.load_state(), outcome::done);
        ASSERT_EQ(e.check_race_start(), outcome::done);
        fe.notices.clear();
        EXPECT_EQ(e.copy_file(engine::lower(ws.sim_dos) + "\\01race.stn"), outcome_write_failed);
        EXPECT_EQ(ws.read("util/01race.stn"), "the report before");
        ASSERT_EQ(fe.notices.size(), 1u);
        test::expect_write_failed(fe.notices[0], ed(), e.util_file("01race.stn"));
        e.close_state_file();
        if (held >= 0) ::close(held);
    }
}
#endif

namespace {

// The simulator's host that also notes each open of a file (with its mode) and each sync of one,
// in order.
class syncs_host : public test::hook_host {
  public:
    std::vector<std::string> events;
    file_id open(std::string_view p, open_mode m) override {
        file_id f = hook_host::open(p, m);
        if (f != no_file) paths_[f] = engine::lower(std::string(p));
        events.push_back((m == open_mode::create_truncate ? "empty " : "open ") +
                         engine::lower(std::string(p)));
        return f;
    }
    int sync(file_id f) override {
        events.push_back("sync " + paths_[f]);
        return hook_host::sync(f);
    }

  private:
    std::map<file_id, std::string> paths_;
};

}  // namespace

// The journal's removal after the simulator run is not synced on its own: the session's next
// append to the journal commits it. A session that ends before that (the user saved nothing)
// syncs the journal itself before it returns, so that no cut afterwards brings the options
// record back.
TEST(session_end, a_journal_removal_is_on_the_disk_when_the_session_ends) {
    for (const edition& ed : velt::all_editions()) {
        SCOPED_TRACE(ed.name);
        test::workspace ws(ed);
        ws.standard(1, test::workspace::field(3));
        ws.enter();
        test::scripted_frontend fe;
        syncs_host hs;
        engine eng(ed, fe, hs);
        ASSERT_EQ(eng.load_state(), outcome::done);
        ASSERT_EQ(eng.check_race_start(), outcome::done);
        hs.on_spawn = [](const std::string&, const std::vector<std::string>&) { return 0; };
        EXPECT_EQ(eng.qualifying_session(), outcome::unsuccessful);
        const std::string journal = engine::lower(eng.files.journal_path());
        // The options record was the only one: the journal is emptied in place, unsynced, and
        // the session's end syncs it.
        auto emptied = std::find(hs.events.begin(), hs.events.end(), "empty " + journal);
        ASSERT_NE(emptied, hs.events.end());
        EXPECT_EQ(std::find(emptied, hs.events.end(), "sync " + journal) + 1, hs.events.end());
        EXPECT_TRUE(test::journal_closed(ws));
    }
}

VELTORA_EDITIONS(sessions_test);
