// Writes the disk refuses, and files a crash or an earlier version left: a race is counted once
// whatever write fails, a file that cannot be opened for writing is a told failure (never a
// skipped one), a sound state file is never called damaged, a link planted in TRUCKS or the util
// directory never sends a write outside, and the season held only in veltora.tmp is kept.
#include <gtest/gtest.h>

#include "guarded_child.hpp"
#include "trust_expect.hpp"

#include "engine_test.hpp"

#include <cctype>
#include <filesystem>
#include <fstream>

#include "edition_param.hpp"
#include "engine.hpp"
#include "faulty_host.hpp"
#include "formats/car_file.hpp"
#include "formats/checksum.hpp"
#include "result_files.hpp"
#include "scripted_frontend.hpp"
#include "workspace.hpp"

namespace velt::test {
namespace {

namespace fs = std::filesystem;

// The reason a *write failed* notice gives, in either edition's form.
std::string reason(const notice& n) {
    return n.lines.size() > 2 ? n.lines[2] : n.text;
}

const std::vector<result_row> rows = {
    {1, 2, 1, "Driver Number1", 200, 120},
    {2, 1, 2, "Driver Number2", 200, 80},
    {3, 3, 3, "Driver Number3", 199, 0},
};

class refused_writes_test : public engine_test {
  protected:
    std::vector<truck> trucks = workspace::field(3);
    faulty_host disk{hs};

    void SetUp() override {
        ws.standard(1, trucks);
        ws.race_file(1, ".set",
                     "01 11  12  13  14  15  16  17  18\n02 21  22  23  24  25  26  27  28\n");
        ws.race_file(1, "qual.txt", "");
        ws.enter();
    }
    std::string state_rel() const { return "util/" + std::string(ed().state_file); }
    std::string util() const { return engine::lower(ws.util_dos); }
    std::string trucks_dir() const { return engine::lower(ws.sim_dos) + "\\trucks\\"; }
    // A start as the front-ends make it, up to the race checks.
    int start(engine& e) {
        int r = test::code_of(e.load_state());
        if (r == 0) r = test::code_of(e.recover());
        if (r == 0) r = test::code_of(e.check_race_start());
        return r;
    }
    journal::contents journal_now() const {
        return ws.exists(journal_rel) ? journal::parse(ws.read(journal_rel)) : journal::contents{};
    }
    std::string values_of(const truck& t) const {
        return ws.read("sim/trucks/" + t.file).substr(car_file::values, car_file::values_size);
    }
};

// The advance of the season fails: the race number stays, the merge mark stays, the standings
// made again in the same run leave the season file as it is, and the next start completes the
// advance with the race counted once.
TEST_P(refused_writes_test, a_failed_advance_never_merges_the_race_twice) {
    race_report(ws, 1, rows);
    engine e(ed(), fe, disk);
    ASSERT_EQ(start(e), 0);
    ASSERT_EQ(e.standings(), 0);
    const std::string season = ws.read("util/veltora.pts");
    const std::string report = ws.read("util/01stand.stn");

    disk.refuse_writing_to = std::string(ed().state_file);
    EXPECT_EQ(e.store_next_race(), outcome::write_failed);
    ASSERT_FALSE(fe.notices.empty());
    expect_write_failed(fe.notices.back(), ed(), util() + "\\" + std::string(ed().state_file));
    EXPECT_EQ(e.current.race_number, 1);
    ASSERT_TRUE(journal_now().merge);
    EXPECT_EQ(journal_now().merge->race, 1u);

    // A handler that lets the standings be made again in this run does not count the race again.
    EXPECT_EQ(e.standings(), 0);
    EXPECT_EQ(ws.read("util/veltora.pts"), season);
    EXPECT_EQ(ws.read("util/01stand.stn"), report);
    e.close_state_file();

    disk.refuse_writing_to.clear();
    engine next(ed(), fe, hs);
    ASSERT_EQ(next.load_state(), outcome::done);
    ASSERT_EQ(next.recover(), outcome::done);
    next.close_state_file();
    EXPECT_EQ(next.current.race_number, 2);
    EXPECT_EQ(std::uint8_t(ws.read(state_rel())[0]), std::uint8_t(2 + state_file::race_bias));
    EXPECT_EQ(ws.read("util/veltora.pts"), season);
    EXPECT_TRUE(journal_closed(ws));
}

// The season file was replaced but the standings failed after it (the directory sync of the
// replacement): the standings made again in the same run do not merge the race a second time.
TEST_P(refused_writes_test, standings_after_the_season_file_was_replaced_do_not_merge_again) {
    race_report(ws, 1, rows);
    season_points(ws, {"185  1  Driver Number1            200   120   1  1  0  1  1  1  1 "});
    engine e(ed(), fe, disk);
    ASSERT_EQ(start(e), 0);
    ASSERT_EQ(e.standings(), 0);
    const std::string season = ws.read("util/veltora.pts");
    EXPECT_EQ(e.standings(), 0);
    EXPECT_EQ(ws.read("util/veltora.pts"), season);
    e.close_state_file();
}

// A car file that is there but cannot be opened for writing when the race's values are to be put
// back: the race is a failed write, the car record stays in the journal, and a later start puts
// the trucks' own values back. (A car file that refuses writing from the start cannot be read
// either, as car files are opened for reading and writing: the race start reports it.)
TEST_P(refused_writes_test, a_car_file_that_refuses_writing_is_a_failed_write) {
    std::vector<std::string> before;
    for (const truck& t : trucks) before.push_back(values_of(t));
    engine e(ed(), fe, disk);
    ASSERT_EQ(start(e), 0);
    hs.on_spawn = [&](const std::string&, const std::vector<std::string>&) {
        ws.write_text("sim/01race.stn", "results\n");
        disk.refuse_writing_to = trucks[2].file;
        return 0;
    };
    EXPECT_EQ(e.race(), outcome_write_failed);
    e.close_state_file();
    ASSERT_FALSE(fe.notices.empty());
    expect_write_failed(fe.notices.back(), ed(), trucks_dir() + trucks[2].file);
    ASSERT_TRUE(journal_now().cars);  // the values can still be put back
    EXPECT_NE(values_of(trucks[2]), before[2]);

    disk.refuse_writing_to.clear();
    hs.on_spawn = nullptr;
    scripted_frontend later;
    engine next(ed(), later, hs);
    ASSERT_EQ(start(next), 0);
    next.close_state_file();
    for (std::size_t i = 0; i < trucks.size(); ++i)
        EXPECT_EQ(values_of(trucks[i]), before[i]) << trucks[i].file;
    EXPECT_FALSE(journal_now().cars);
}

// A saved game that cannot be opened for writing cannot take the grid: qualifying is not done.
TEST_P(refused_writes_test, a_saved_game_that_refuses_writing_fails_the_grid) {
    engine e(ed(), fe, disk);
    ASSERT_EQ(start(e), 0);
    saved_game(ws, "tst", {30000, 31000, 32000});
    const std::string game = saved_game_bytes(ws, "tst");
    e.lineup.counter = 1;
    e.scores.drivers_data[0].offset = std::int32_t(ed().slot_base);
    e.scores.drivers_data[0].qual_speed = 150.0f;
    disk.refuse_writing_to = std::string(ed().saved_game);
    EXPECT_EQ(e.write_grid(), outcome_write_failed);
    e.close_state_file();
    ASSERT_EQ(fe.notices.size(), 1u);
    expect_write_failed(fe.notices[0], ed(), e.paths.bin_path);
    EXPECT_EQ(saved_game_bytes(ws, "tst"), game);
    EXPECT_FALSE(ws.exists("util/01qual_r.stn"));
}

// A sound state file the user cannot write is read, told as a failed write, and kept; only a file
// whose bytes show it damaged is deleted.
TEST_P(refused_writes_test, a_state_file_that_refuses_writing_is_kept) {
    const std::string state = ws.read(state_rel());
    disk.refuse_writing_to = std::string(ed().state_file);
    engine e(ed(), fe, disk);
    EXPECT_EQ(e.load_state(), outcome::write_failed);
    ASSERT_EQ(fe.notices.size(), 1u);
    expect_write_failed(fe.notices[0], ed(), util() + "\\" + std::string(ed().state_file));
    EXPECT_NE(reason(fe.notices[0]).find("Permission denied"), std::string::npos);
    EXPECT_EQ(ws.read(state_rel()), state);

    // Damaged by its bytes: deleted as before, writable or not.
    ws.write(state_rel(), std::string("\x05\x01", 2));
    engine damaged(ed(), fe, disk);
    EXPECT_EQ(damaged.load_state(), outcome::refused);
    EXPECT_FALSE(ws.exists(state_rel()));
}

// The program ended in the race: the options go back, the car files keep the race's values, and
// the notice says just that. A slot record whose saved game is not there put nothing back.
TEST_P(refused_writes_test, the_interrupted_notice_says_what_was_put_back) {
    const std::string options = ws.read("sim/race.cfg");
    journal::contents c;
    c.options = journal::options_record{engine::lower(ws.sim_dos) + "\\race.cfg",
                                        options.substr(0, journal::max_options)};
    journal::cars_record cars{trucks_dir(), {}};
    for (const truck& t : trucks) {
        journal::car_entry entry{t.file, {}, {}};
        std::string v = values_of(t);
        for (std::size_t k = 0; k < v.size(); ++k) entry.original[k] = entry.race[k] = v[k];
        cars.entries.push_back(entry);
    }
    c.cars = cars;
    ws.write(journal_rel, journal::encode(c));
    engine e(ed(), fe, hs);
    ASSERT_EQ(start(e), 0);
    e.close_state_file();
    ASSERT_EQ(fe.notices.size(), 1u);
    const notice& n = fe.notices[0];
    EXPECT_EQ(n.icon, notice_icon::information);
    if (ed().dos_frontend) {
        EXPECT_EQ(n.title, "Info !");
        EXPECT_EQ(n.colour, 15);
        EXPECT_EQ(
            n.lines,
            (std::vector<std::string>{
                "Veltora was stopped during the race", "Your simulator options were put back",
                "The trucks keep the race settings until it ends", "Press any key to continue"}));
    } else {
        EXPECT_EQ(n.title, "Information !");
        EXPECT_EQ(n.text,
                  "Veltora was stopped during a session.\nYour simulator options were put back as "
                  "they were before it.\nThe trucks keep this race's settings until the race is "
                  "finished.\n");
    }
    EXPECT_TRUE(journal_now().cars);

    // Nothing to put back: no notice.
    journal::contents slots;
    slots.slots =
        journal::slots_record{saved_game_path(ws, "tst"), ed().slot_base, std::string(12, '\x01')};
    ws.write(journal_rel, journal::encode(slots));
    scripted_frontend quiet;
    engine again(ed(), quiet, hs);
    ASSERT_EQ(start(again), 0);
    again.close_state_file();
    EXPECT_TRUE(quiet.notices.empty());
    EXPECT_FALSE(ws.exists("sim/tracks/tst/" + std::string(ed().saved_game)));
}

// veltora.pts missing and veltora.tmp there: the season lives in veltora.tmp and becomes
// veltora.pts; a veltora.tmp that a merge mark shows half written is removed as before.
TEST_P(refused_writes_test, a_season_held_only_in_the_temporary_file_is_kept) {
    const std::string season =
        "185  1  Driver Number1            200   120   1  1  0  1  1  1  1 \r\n";
    ws.write("util/veltora.tmp", season);
    engine e(ed(), fe, hs);
    ASSERT_EQ(start(e), 0);
    e.close_state_file();
    EXPECT_FALSE(ws.exists("util/veltora.tmp"));
    EXPECT_EQ(ws.read("util/veltora.pts"), season);

    ws.remove("util/veltora.pts");
    ws.write("util/veltora.tmp", season.substr(0, 20));
    ws.write(journal_rel, journal::encode(journal::merge_record{1, std::uint32_t(season.size()),
                                                                crc32(season)}));
    engine torn(ed(), fe, hs);
    ASSERT_EQ(start(torn), 0);
    torn.close_state_file();
    EXPECT_FALSE(ws.exists("util/veltora.tmp"));
    EXPECT_FALSE(ws.exists("util/veltora.pts"));
}

#if !defined(_WIN32)
// A journal of 3 GB (no data, as a sparse file has) is none Veltora wrote: the start reads none
// of it and removes it as a journal with no whole record, and an append to one put there later
// replaces it, so that the record can be read back. Neither reads the whole file.
TEST_P(refused_writes_test, a_journal_too_large_to_be_one_is_replaced_not_read) {
    const journal::merge_record mark{1, 2, 3};
    for (bool started_first : {true, false}) {
        SCOPED_TRACE(started_first ? "at the start" : "at an append");
        guarded_child([&] {
            engine e(ed(), fe, hs);
            if (!started_first) {
                ASSERT_EQ(start(e), 0);
            }
            ws.write(journal_rel, "");
            fs::resize_file(ws.root / journal_rel, sparse_size);
            if (started_first) {
                ASSERT_EQ(start(e), 0);
                EXPECT_TRUE(journal_closed(ws));
            }
            EXPECT_EQ(e.files.journal_append(journal::encode(mark)), 0);
            EXPECT_EQ(ws.read(journal_rel), journal::encode(mark));
            ASSERT_TRUE(e.files.journal_read().merge.has_value());
            EXPECT_EQ(e.files.journal_read().merge->season_crc, mark.season_crc);
            e.close_state_file();
        });
    }
}
#endif

#if !defined(_WIN32)
// Links planted in TRUCKS and the util directory that lead outside: a car file so linked is a
// missing truck, the journal (appended to in place) is a failed write with the reason, a report
// (replaced whole) takes the link's place, and the files outside are never touched.
TEST_P(refused_writes_test, links_that_point_outside_are_refused) {
    const fs::path outside = ws.root / "elsewhere";
    fs::create_directories(outside);
    const std::string victim(100, 'V');
    for (const char* name : {"victim.trk", "victim.jnl", "victim.stn"})
        std::ofstream(outside / name, std::ios::binary) << victim;
    fs::remove(ws.sim / "trucks" / trucks[1].file);
    fs::create_symlink(outside / "victim.trk", ws.sim / "trucks" / trucks[1].file);
    // A link to a file of the same directory is that file.
    fs::rename(ws.sim / "trucks" / trucks[2].file, ws.sim / "trucks" / "real.trk");
    fs::create_symlink("real.trk", ws.sim / "trucks" / trucks[2].file);

    engine e(ed(), fe, hs);
    ASSERT_EQ(start(e), 0);
    EXPECT_EQ(e.check_cars(), 1);
    std::string missing = trucks[1].file;
    for (char& ch : missing) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(e.lineup.missing_cars, missing);

    fs::create_symlink(outside / "victim.jnl", ws.util / std::string(journal::file_name));
    EXPECT_EQ(e.files.journal_append(journal::encode(journal::merge_record{1, 2, 3})),
              outcome_write_failed);
    ASSERT_FALSE(fe.notices.empty());
    expect_write_failed(fe.notices.back(), ed(), util() + "\\" + std::string(journal::file_name));
    EXPECT_NE(reason(fe.notices.back()).find("a link that points outside"), std::string::npos);

    fs::create_symlink(outside / "victim.stn", ws.util / "01stand.stn");
    EXPECT_EQ(e.files.replace_file(util() + "\\01stand.stn", "report"), 0);
    EXPECT_FALSE(fs::is_symlink(ws.util / "01stand.stn"));
    EXPECT_EQ(ws.read("util/01stand.stn"), "report");
    e.close_state_file();
    for (const char* name : {"victim.trk", "victim.jnl", "victim.stn"}) {
        std::ifstream in(outside / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), victim) << name;
        EXPECT_EQ(fs::status(outside / name).permissions(),
                  fs::status(outside / "victim.trk").permissions());
    }
}
#endif

VELTORA_EDITIONS(refused_writes_test);

}  // namespace
}  // namespace velt::test
