#include <gtest/gtest.h>

#include <fstream>

#include "engine_test.hpp"

#include "edition_param.hpp"
#include "engine.hpp"
#include "engine_paths.hpp"
#include "faulty_host.hpp"
#include "guarded_child.hpp"
#include "le.hpp"
#include "result_files.hpp"
#include "scripted_frontend.hpp"
#include "text_file.hpp"
#include "trust/journal.hpp"
#include "workspace.hpp"

using namespace velt;

namespace {

const std::string rule69(69, '-');
const std::string rule53(53, '-');

class grid_test : public test::engine_test {
  protected:
    void SetUp() override {
        ws.enter();
        configure(eng);
        field(test::workspace::field(4));
    }
    // The race's paths and values as the start leaves them.
    void configure(engine& e, std::int32_t ai_factor = 100) {
        race_state race = test::race_part(5, 0, "", "tst");
        race.AI_factor = ai_factor;
        test::preset_paths(e, ws, race);
    }
    // The race's entries as read_drivers2 leaves them.
    void field(const std::vector<test::truck>& trucks, engine* e = nullptr) {
        test::field_of(e != nullptr ? *e : eng, trucks);
    }
    // The evaluation as the front-ends run it after a qualifying session.
    int evaluate(engine* e = nullptr) {
        engine& on = e != nullptr ? *e : eng;
        on.read_player_speed();
        int result = on.get_qualify_times();
        if (result == 0) result = on.write_grid();
        return result;
    }
    std::vector<std::uint32_t> slots(std::size_t n) {
        std::vector<std::uint32_t> v;
        for (std::size_t k = 0; k < n; ++k) v.push_back(test::saved_slot(ws, "tst", k));
        return v;
    }
    std::string report() { return ws.read("util/05qual_r.stn"); }
    std::string title() {
        return std::string(ed().tab_headings ? "\t\t" : "          ") +
               "Qualifying order in Race No 05 at tst track\n\n";
    }
    std::string shown(const notice& n) {
        if (!ed().dos_frontend) return n.title + "|" + n.text;
        std::string s = n.title;
        for (const auto& l : n.lines) s += "|" + l;
        return s + "|colour " + std::to_string(n.colour);
    }
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (int k = 0; k < eng.lineup.counter; ++k)
            names.push_back(eng.lineup.qual_order[k].driver_name);
        return names;
    }
};

}  // namespace

// The worked example of speed mode: strength 90 raises the player's speed by 10 %, every entry's
// lap time comes from the track length the player's stored lap gives. 100.000 and 99.999 show
// the speed column's extra blank below 100.
TEST_P(grid_test, speed_mode_worked_example) {
    test::qual_results(ws, 5, {{"D.Num1", "118.000"}, {"P.Player", "123.456"}}, false);
    test::real_qual(ws, 5,
                    {test::real_qual_line(1, "01", "Driver Number1", "120.000"),
                     test::real_qual_line(2, "03", "Driver Number3", "100.000"),
                     test::real_qual_line(3, "02", "Driver Number2", "99.999")});
    test::saved_game(ws, "tst", {29123, 0x00012345, 30000, 30000});
    const std::string before = test::saved_game_bytes(ws, "tst");
    eng.current.AI_factor = 90;

    ASSERT_EQ(evaluate(), 0);
    EXPECT_TRUE(fe.notices.empty());
    EXPECT_EQ(eng.lineup.time_speed, 1);
    EXPECT_NEAR(eng.scores.drivers_data[0].qual_speed, 135.8016, 1e-4);
    EXPECT_EQ(test::saved_slot(ws, "tst", 0), 26475u);
    // The slot is written whole: its upper half does not survive.
    EXPECT_EQ(test::saved_slot(ws, "tst", 1), 29961u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 2), 35954u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 3), 35954u);
    std::string after = test::saved_game_bytes(ws, "tst");
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (i < ed().slot_base || i >= ed().slot_base + 16) {
            ASSERT_EQ(after[i], before[i]) << i;
        }
    }

    EXPECT_EQ(eng.scores.drivers_data[1].qual_pos, 1);
    EXPECT_EQ(eng.scores.drivers_data[3].qual_pos, 2);
    EXPECT_EQ(eng.paths.qual_r2, "05qual_r.stn");
    EXPECT_EQ(
        report(),
        dos_text_encode(title() +
                        "Pos.  Driver                                qual_speed    qual_time\n" +
                        rule69 + "\n" +
                        "1      Pat Player                             135.802       26.475\n"
                        "2      Driver Number1                         120.000       29.961\n"
                        "3      Driver Number3                         100.000       35.954\n"
                        "4      Driver Number2                          99.999       35.954\n"));
}

// The worked example of time mode: 29.123 s reads as 29122 ms, 99 % of the stored 29123 ms, so
// the player starts from 28830 ms. A real time of 1:10.500 fills a slot past 16 bits.
TEST_P(grid_test, time_mode_worked_example) {
    field(test::workspace::field(3));
    test::qual_results(ws, 5, {{"P.Player", "29.123"}, {"D.Num1", "29.961"}}, true);
    test::real_qual(ws, 5,
                    {test::real_qual_line(1, "01", "Driver Number1", "29.961"),
                     test::real_qual_line(2, "02", "Driver Number2", "1:10.500")});
    test::saved_game(ws, "tst", {29123, 0x00010000, 0x00010000});

    eng.read_player_speed();
    EXPECT_EQ(eng.lineup.time_speed, 0);
    EXPECT_EQ(eng.scores.drivers_data[0].qual_time, 29122u);
    ASSERT_EQ(eng.get_qualify_times(), 0);
    eng.write_grid();

    EXPECT_EQ(test::saved_slot(ws, "tst", 0), 28830u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 1), 29961u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 2), 70500u);
    EXPECT_EQ(report(),
              dos_text_encode(title() + "Pos.  Driver                                qual_time\n" +
                              rule53 + "\n" +
                              "1      Pat Player                              28.830\n"
                              "2      Driver Number1                          29.961\n"
                              "3      Driver Number2                          70.500\n"));
}

// The player qualifies again and saves nothing new: the earlier results count, and the grid is
// scaled from the slots the simulator stored, not from the grid written into them. Each later
// evaluation of that save, in the same run or the next, gives the grid of the first; a new save
// of the simulator is its own again.
TEST_P(grid_test, an_evaluation_run_again_on_the_same_save_gives_the_same_grid) {
    struct case_t {
        const char* form;
        bool time;
        std::vector<test::qual_result> results;
        std::vector<std::string> real;
        std::vector<std::uint32_t> grid;      // from the save {29123, 0x00012345, 30000, 30000}
        std::vector<std::uint32_t> new_grid;  // from a new save {30500, ...}
    };
    const case_t cases[] = {
        {"speed",
         false,
         {{"P.Player", "123.456"}},
         {test::real_qual_line(1, "01", "Driver Number1", "120.000"),
          test::real_qual_line(2, "03", "Driver Number3", "100.000"),
          test::real_qual_line(3, "02", "Driver Number2", "99.999")},
         {26475, 29961, 35954, 35954},
         {27727, 31378, 37654, 37654}},
        {"time",
         true,
         {{"P.Player", "29.123"}},
         {test::real_qual_line(1, "01", "Driver Number1", "28.875"),
          test::real_qual_line(2, "03", "Driver Number3", "29.250"),
          test::real_qual_line(3, "02", "Driver Number2", "29.500")},
         {28830, 28875, 29500, 29250},
         {27665, 28875, 29500, 29250}},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.form);
        ws.remove("util/veltora.grd");
        test::qual_results(ws, 5, c.results, c.time);
        test::real_qual(ws, 5, c.real);
        test::saved_game(ws, "tst", {29123, 0x00012345, 30000, 30000});
        const std::string simulators = test::saved_game_bytes(ws, "tst");

        engine first(ed(), fe, native_host());
        configure(first);
        first.current.AI_factor = 90;
        field(test::workspace::field(4), &first);
        ASSERT_EQ(evaluate(&first), 0);
        EXPECT_EQ(slots(4), c.grid);
        const std::string report_of_first = report();
        const std::string game_of_first = test::saved_game_bytes(ws, "tst");

        // Again in the same run, and in a run of its own.
        ASSERT_EQ(evaluate(&first), 0);
        EXPECT_EQ(slots(4), c.grid);
        EXPECT_EQ(report(), report_of_first);
        for (int run = 0; run < 2; ++run) {
            engine next(ed(), fe, native_host());
            configure(next);
            next.current.AI_factor = 90;
            field(test::workspace::field(4), &next);
            ASSERT_EQ(evaluate(&next), 0) << run;
            EXPECT_EQ(slots(4), c.grid) << run;
            EXPECT_EQ(report(), report_of_first) << run;
            EXPECT_EQ(test::saved_game_bytes(ws, "tst"), game_of_first) << run;
        }

        // The simulator saves the game again: its new slots are the ones to scale from.
        test::saved_game(ws, "tst", {30500, 0x00012345, 30000, 30000});
        ASSERT_EQ(evaluate(&first), 0);
        EXPECT_EQ(slots(4), c.new_grid);
        ASSERT_EQ(evaluate(&first), 0);
        EXPECT_EQ(slots(4), c.new_grid);
        EXPECT_NE(simulators, test::saved_game_bytes(ws, "tst"));
    }
    EXPECT_TRUE(fe.notices.empty());
}

// A grid that cannot be written over an earlier one is told, and the journal keeps the
// simulator's own slots for the next start (not the earlier grid); the next evaluation of the
// save gives the first grid still.
TEST_P(grid_test, a_failed_grid_keeps_the_simulators_slots_in_the_journal) {
    test::qual_results(ws, 5, {{"P.Player", "29.123"}}, true);
    test::real_qual(ws, 5, {test::real_qual_line(1, "01", "Driver Number1", "29.961")});
    field(test::workspace::field(2));
    test::saved_game(ws, "tst", {29123, 0});
    ASSERT_EQ(evaluate(), 0);
    ASSERT_EQ(slots(2), (std::vector<std::uint32_t>{28830, 29961}));

    test::faulty_host disk(native_host());
    disk.break_writes_to = std::string(ed().saved_game);
    engine broken(ed(), fe, disk);
    configure(broken);
    field(test::workspace::field(2), &broken);
    EXPECT_EQ(evaluate(&broken), outcome_write_failed);
    ASSERT_EQ(fe.notices.size(), 1u);
    journal::contents j = journal::parse(ws.read("util/" + std::string(journal::file_name)));
    ASSERT_TRUE(j.slots.has_value());
    std::string own(8, '\0');
    own[0] = char(29123 & 0xff);
    own[1] = char(29123 >> 8);
    EXPECT_EQ(j.slots->bytes, own);

    engine next(ed(), fe, native_host());
    configure(next);
    field(test::workspace::field(2), &next);
    ASSERT_EQ(evaluate(&next), 0);
    EXPECT_EQ(slots(2), (std::vector<std::uint32_t>{28830, 29961}));
}

// The grid memory is only taken for the save it describes: a damaged one, one of another saved
// game, or a save the simulator changed outside the slots leaves the saved game as it is.
TEST_P(grid_test, a_grid_memory_of_another_save_is_not_taken) {
    test::qual_results(ws, 5, {{"P.Player", "29.123"}}, true);
    test::real_qual(ws, 5, {test::real_qual_line(1, "01", "Driver Number1", "29.961")});
    field(test::workspace::field(2));
    test::saved_game(ws, "tst", {29123, 0});
    ASSERT_EQ(evaluate(), 0);
    const std::string memory = ws.read("util/veltora.grd");
    ASSERT_FALSE(memory.empty());
    std::string patched = test::saved_game_bytes(ws, "tst");

    struct case_t {
        const char* name;
        std::string memory;
        std::size_t changed_byte;  // 0: the saved game as the first evaluation left it
    };
    std::string damaged = memory;
    damaged[damaged.size() / 2] ^= 1;
    const case_t cases[] = {
        {"damaged memory", damaged, 0},
        {"cut memory", memory.substr(0, memory.size() - 1), 0},
        {"no memory", "", 0},
        {"changed outside the slots", memory, 3},
        {"a slot stored anew", memory, ed().slot_base + 7},
    };
    for (const case_t& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.memory.empty())
            ws.remove("util/veltora.grd");
        else
            ws.write("util/veltora.grd", c.memory);
        std::string game = patched;
        if (c.changed_byte != 0) game[c.changed_byte] ^= 0x40;
        ws.write("sim/tracks/tst/" + std::string(ed().saved_game), game);
        engine e(ed(), fe, native_host());
        configure(e);
        field(test::workspace::field(2), &e);
        ASSERT_EQ(evaluate(&e), 0);
        // Scaled from 28830 as the simulator's own value: 29122 ms is 101 % of it.
        EXPECT_EQ(test::saved_slot(ws, "tst", 0), 29413u);
    }
}

#if !defined(_WIN32)
// A saved game longer than any the simulator saves (its slots followed by 3 GB without data) is
// not read whole and takes no grid: the user is told, its slots stay the simulator's, and no
// qualifying report is written.
TEST_P(grid_test, a_saved_game_too_large_takes_no_grid) {
    test::qual_results(ws, 5, {{"D.Num1", "118.000"}, {"P.Player", "123.456"}}, false);
    test::real_qual(ws, 5, {test::real_qual_line(1, "01", "Driver Number1", "120.000")});
    test::saved_game(ws, "tst", {29123, 30000, 30000, 30000});
    const std::string path = ws.sim.string() + "/tracks/tst/" + std::string(ed().saved_game);
    std::filesystem::resize_file(path, test::sparse_size);
    test::guarded_child([&] {
        EXPECT_EQ(evaluate(), outcome_write_failed);
        ASSERT_EQ(fe.notices.size(), 1u);
        const std::string s = shown(fe.notices[0]);
        EXPECT_NE(s.find("The saved game is too large to be a"), std::string::npos) << s;
        EXPECT_NE(s.find(eng.paths.bin_path), std::string::npos) << s;
        EXPECT_NE(s.find("I can't determine the starting grid"), std::string::npos) << s;
        // The player's slot, read past the host (the whole file is not read here either).
        std::ifstream in(path, std::ios::binary);
        in.seekg(std::streamoff(ed().slot_base));
        std::uint8_t b[4] = {};
        in.read(reinterpret_cast<char*>(b), sizeof b);
        EXPECT_EQ(le::get_u32(b, 0), 29123u);
        EXPECT_EQ(std::filesystem::file_size(path), test::sparse_size);
        EXPECT_FALSE(ws.exists("util/05qual_r.stn"));
    });
}
#endif

// Both qualifying files may end with the Ctrl-Z of a DOS editor: it is no line of a driver, and
// the evaluation goes on to the grid without a notice.
TEST_P(grid_test, a_ctrl_z_ends_the_qualifying_files) {
    test::qual_results(ws, 5, {{"P.Player", "123.456"}}, false);
    test::real_qual(ws, 5, {test::real_qual_line(1, "01", "Driver Number1", "120.000")});
    for (const char* rel : {"sim/05qual.stn", "util/races/05/05qual.txt"})
        ws.write(rel, ws.read(rel) + "\x1a" + "\r\n 9   P.Player   Nobody Known  150.000\r\n");
    test::saved_game(ws, "tst", {29123, 0, 0, 0});
    EXPECT_EQ(evaluate(), 0);
    EXPECT_TRUE(fe.notices.empty()) << (fe.notices.empty() ? "" : shown(fe.notices[0]));
    EXPECT_FLOAT_EQ(eng.scores.drivers_data[0].qual_speed, 123.456f);
    EXPECT_EQ(test::saved_slot(ws, "tst", 1), 29961u);
}

// The player's stored lap is read whole in every edition: 70000 ms is 0x11170, of which 16 bits
// would give 4464 ms and a ratio of 1568 %.
TEST_P(grid_test, the_players_stored_lap_is_read_whole) {
    field(test::workspace::field(2));
    test::qual_results(ws, 5, {{"P.Player", "1:10.000"}}, true);
    test::real_qual(ws, 5, {test::real_qual_line(1, "01", "Driver Number1", "1:11.000")});
    test::saved_game(ws, "tst", {70000, 0});
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(test::saved_slot(ws, "tst", 0), 70000u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 1), 71000u);
}

// The slots lie at fixed bytes of each edition's saved game.
TEST_P(grid_test, slots_start_at_the_editions_byte) {
    const std::size_t first = ed().is(edition_id::veltwin) ? 36 : 314;
    test::qual_results(ws, 5, {{"P.Player", "100.000"}}, false);
    test::real_qual(ws, 5, {test::real_qual_line(1, "02", "Driver Number2", "50.000")});
    test::saved_game(ws, "tst", {36000});
    ASSERT_EQ(evaluate(), 0);
    std::string b = test::saved_game_bytes(ws, "tst");
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
               std::uint32_t(std::uint8_t(b[at + 3])) << 24;
    };
    EXPECT_EQ(u32(first), 36000u);
    EXPECT_EQ(u32(first + 8), 72000u);
}

TEST_P(grid_test, a_line_that_names_no_entry_is_reported_and_reading_goes_on) {
    test::qual_results(ws, 5, {{"P.Player", "123.456"}}, false);
    test::real_qual(ws, 5,
                    {test::real_qual_line(1, "07", "Nobody Known", "121.000"),
                     test::real_qual_line(2, "02", "Driver Number2", "119.000"),
                     test::real_qual_line(3, "08", "Also Unknown", "118.000")});
    eng.read_player_speed();
    EXPECT_EQ(eng.get_qualify_times(), 1);
    ASSERT_EQ(fe.notices.size(), 2u);
    EXPECT_EQ(fe.notices[0].icon, notice_icon::error);
    EXPECT_EQ(
        shown(fe.notices[0]),
        ed().dos_frontend
            ? "Error !!!|Different entries in NNqual.txt and TRK files (or missing TRK):|#07, "
              "Nobody Known|listed in NNqual has different driver name in TRK file !!!|Please "
              "exit, correct NNqual or TRK file to match the driver's name !|colour 4"
            : "Error ! Different entries in NNqual.txt and TRK files (or missing TRK)|"
              "Different entries in NNqual.txt and TRK files (or missing TRK): \n#07, Nobody "
              "Known listed in NNqual has different driver name in TRK file !!!\nPlease "
              "exit, correct NNqual or TRK file to match the driver's name !");
    EXPECT_NE(shown(fe.notices[1]).find("#08, Also Unknown"), std::string::npos);
    EXPECT_FLOAT_EQ(eng.scores.drivers_data[2].qual_speed, 119.0f);
    EXPECT_EQ(eng.scores.drivers_data[2].offset, std::int32_t(ed().slot_base + 8));
}

// Without the player's line there is no result to rank: no grid is written.
TEST_P(grid_test, results_without_the_players_line_give_no_grid) {
    test::qual_results(ws, 5, {{"D.Num1", "123.456"}}, false);
    test::real_qual(ws, 5, {test::real_qual_line(1, "01", "Driver Number1", "120.000")});
    test::saved_game(ws, "tst", {29123, 1, 2, 3});
    EXPECT_EQ(evaluate(), 1);
    ASSERT_EQ(fe.notices.size(), 1u);
    const std::string path = test::qual_results_path(ws, 5);
    EXPECT_EQ(shown(fe.notices[0]),
              ed().dos_frontend
                  ? "Error !!!|Your result was not found in the qualify results (NNqual.stn):|" +
                        path +
                        "|I can't determine the starting grid|Press any key to continue|colour 4"
                  : "Error !|Your qualifying result was not found in the saved qualify results "
                    "(NNqual.stn) file:\n  '" +
                        path +
                        "'\nPlease qualify and save the qualification results with correct name "
                        "!\nI can't determine the starting grid !\n");
    EXPECT_FALSE(ws.exists("util/05qual_r.stn"));
    EXPECT_EQ(test::saved_slot(ws, "tst", 0), 29123u);
}

// Entries that no line names keep the slot the simulator wrote and follow the timed entries in
// entry-list order, with blanks for their values.
TEST_P(grid_test, untimed_entries_keep_their_slot_and_come_last) {
    test::qual_results(ws, 5, {{"P.Player", "123.456"}}, false);
    test::real_qual(ws, 5, {test::real_qual_line(1, "02", "Driver Number2", "130.000")});
    test::saved_game(ws, "tst", {29123, 0x11111111, 30000, 0x22222222});
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(test::saved_slot(ws, "tst", 1), 0x11111111u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 2), 27656u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 3), 0x22222222u);
    EXPECT_EQ(order(), (std::vector<std::string>{"Driver Number2", "Pat Player", "Driver Number1",
                                                 "Driver Number3"}));
    EXPECT_FALSE(eng.lineup.qual_order[2].timed);
    std::string blanks(20, ' ');
    EXPECT_EQ(
        report(),
        dos_text_encode(
            title() + "Pos.  Driver                                qual_speed    qual_time\n" +
            rule69 + "\n" +
            "1      Driver Number2                         130.000       27.656\n"
            "2      Pat Player                             123.456       29.122\n"
            "3      Driver Number1                         " +
            blanks + "\n4      Driver Number3                         " + blanks + "\n"));
}

// A race type without real qualifying results: the player alone is timed, the field still listed.
TEST_P(grid_test, a_missing_real_qualifying_file_times_the_player_alone) {
    field(test::workspace::field(3));
    test::qual_results(ws, 5, {{"P.Player", "29.500"}}, true);
    test::saved_game(ws, "tst", {29800, 7, 8});
    ASSERT_EQ(evaluate(), 0);
    EXPECT_TRUE(fe.notices.empty());
    EXPECT_EQ(test::saved_slot(ws, "tst", 0), 28910u);  // 29500 ms is 98 % of 29800 ms
    EXPECT_EQ(test::saved_slot(ws, "tst", 1), 7u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 2), 8u);
    EXPECT_EQ(report(),
              dos_text_encode(title() + "Pos.  Driver                                qual_time\n" +
                              rule53 + "\n" +
                              "1      Pat Player                              28.910\n"
                              "2      Driver Number1                                \n"
                              "3      Driver Number2                                \n"));
}

// The player's line: the first that holds the short name; a "Time" line up to it switches to
// lap times, one after it does not.
TEST_P(grid_test, the_players_result_in_speed_or_time_form) {
    struct case_t {
        std::string text;
        int time_speed;
        float speed;
        std::uint32_t ms;
    };
    const std::string pad35(30, ' '), pad47(42, ' ');
    const case_t cases[] = {
        {"Pos  Driver" + std::string(24, ' ') + "Speed\n 1   P.Player" + pad35.substr(8) +
             "123.456\n",
         1, 123.456f, 0},
        {"Pos  Driver" + std::string(36, ' ') + "Time\n 1   P.Player" + pad47.substr(8) +
             " 1:02.345\n",
         0, 0.0f, 62345},
        {"Pos  Driver" + std::string(36, ' ') + "Time\n 1   P.Player" + pad47.substr(8) +
             "1:02.345\n",
         0, 0.0f, 62345},
        {"Time\n 1   P.Player" + pad47.substr(8) + "29.123\n", 0, 0.0f, 29122},
        {" 1   P.Player" + pad35.substr(8) + "123.456\nTime\n", 1, 123.456f, 0},
        {" 1   P.Player" + pad35.substr(8) + "123.456\n 2   P.Player" + pad35.substr(8) +
             "150.000\n",
         1, 123.456f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ws.write_text("sim/05qual.stn", c.text);
        engine e(ed(), fe, native_host());
        e.paths = eng.paths;
        e.scores.drivers_data[0].short_name = "P.Player";
        e.read_player_speed();
        EXPECT_TRUE(e.lineup.player_result_found);
        EXPECT_EQ(e.lineup.time_speed, c.time_speed);
        EXPECT_FLOAT_EQ(e.scores.drivers_data[0].qual_speed, c.speed);
        EXPECT_EQ(e.scores.drivers_data[0].qual_time, c.ms);
    }
}

// The real qualifying file ends at an empty line or at a position that is not below the field
// size; what follows is not read, even lines that would match.
TEST_P(grid_test, reading_ends_at_an_empty_line_or_the_last_grid_place) {
    test::qual_results(ws, 5, {{"P.Player", "123.456"}}, false);
    const std::vector<std::vector<std::string>> files = {
        {test::real_qual_line(1, "01", "Driver Number1", "120.000"),
         test::real_qual_line(4, "02", "Driver Number2", "119.000"),
         test::real_qual_line(2, "03", "Driver Number3", "118.000")},
        {test::real_qual_line(1, "01", "Driver Number1", "120.000"), "",
         test::real_qual_line(2, "02", "Driver Number2", "119.000"),
         test::real_qual_line(3, "09", "Nobody Known", "118.000")},
    };
    for (const auto& lines : files) {
        SCOPED_TRACE(lines[1]);
        test::real_qual(ws, 5, lines);
        engine e(ed(), fe, native_host());
        e.scores.drivers_data = eng.scores.drivers_data;
        e.current.number_of_cars = 4;
        e.paths = eng.paths;
        e.read_player_speed();
        EXPECT_EQ(e.get_qualify_times(), 0);
        EXPECT_EQ(e.scores.drivers_data[0].offset, std::int32_t(ed().slot_base));
        EXPECT_EQ(e.scores.drivers_data[1].offset, std::int32_t(ed().slot_base + 4));
        EXPECT_EQ(e.scores.drivers_data[2].offset, 0);
        EXPECT_EQ(e.scores.drivers_data[3].offset, 0);
    }
    EXPECT_TRUE(fe.notices.empty());
}

// Names are matched by containment; a line of "Joe Smithson" also contains "Joe Smith", so the
// longest contained name takes the line, whichever entry comes first.
TEST_P(grid_test, a_longer_name_is_not_taken_by_a_shorter_one) {
    for (bool smith_first : {true, false}) {
        SCOPED_TRACE(smith_first);
        std::vector<test::truck> trucks = test::workspace::field(3);
        trucks[1].full_name = smith_first ? "Joe Smith" : "Joe Smithson";
        trucks[2].full_name = smith_first ? "Joe Smithson" : "Joe Smith";
        field(trucks);
        test::qual_results(ws, 5, {{"P.Player", "123.456"}}, false);
        test::real_qual(ws, 5,
                        {test::real_qual_line(1, "11", "Joe Smithson", "121.000"),
                         test::real_qual_line(2, "12", "Joe Smith", "120.000")});
        eng.read_player_speed();
        ASSERT_EQ(eng.get_qualify_times(), 0);
        const drivers& smith = eng.scores.drivers_data[smith_first ? 1 : 2];
        const drivers& smithson = eng.scores.drivers_data[smith_first ? 2 : 1];
        EXPECT_FLOAT_EQ(smithson.qual_speed, 121.0f);
        EXPECT_EQ(smithson.qual_pos, 1);
        EXPECT_FLOAT_EQ(smith.qual_speed, 120.0f);
        EXPECT_EQ(smith.qual_pos, 2);
    }
}

// A zero speed, or a zero stored lap, gives no lap time: nothing is divided by zero and the
// slot keeps what the simulator wrote.
TEST_P(grid_test, zero_speeds_and_zero_stored_laps_give_no_lap_time) {
    field(test::workspace::field(3));
    test::qual_results(ws, 5, {{"P.Player", "123.456"}}, false);
    test::real_qual(ws, 5,
                    {test::real_qual_line(1, "01", "Driver Number1", "0.000"),
                     test::real_qual_line(2, "02", "Driver Number2", "120.000")});
    test::saved_game(ws, "tst", {29123, 0x01010101, 5});
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(test::saved_slot(ws, "tst", 1), 0x01010101u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 2), 29961u);
    EXPECT_EQ(order(),
              (std::vector<std::string>{"Pat Player", "Driver Number2", "Driver Number1"}));

    // Time mode with nothing stored for the player: the player has no grid time.
    engine e(ed(), fe, native_host());
    configure(e, 0);
    e.scores = eng.scores;
    e.current.number_of_cars = e.lineup.counter = 3;
    test::qual_results(ws, 5, {{"P.Player", "29.123"}}, true);
    test::real_qual(ws, 5, {test::real_qual_line(1, "01", "Driver Number1", "29.961")});
    test::saved_game(ws, "tst", {0, 0, 0x03030303});
    e.read_player_speed();
    ASSERT_EQ(e.get_qualify_times(), 0);
    e.write_grid();
    EXPECT_EQ(test::saved_slot(ws, "tst", 0), 0u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 1), 29961u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 2), 0x03030303u);
    EXPECT_FALSE(e.lineup.qual_order[1].timed);
    EXPECT_EQ(e.lineup.qual_order[0].driver_name, "Driver Number1");
}

// Equal lap times keep entry-list order, the player ahead; equal speeds are exchanged at every
// comparison of the bubble sort, which leaves them in the order the sort's passes make.
TEST_P(grid_test, ties_follow_the_bubble_sort) {
    test::qual_results(ws, 5, {{"P.Player", "29.123"}}, true);
    test::real_qual(ws, 5,
                    {test::real_qual_line(1, "01", "Driver Number1", "28.830"),
                     test::real_qual_line(2, "03", "Driver Number3", "30.000"),
                     test::real_qual_line(3, "02", "Driver Number2", "30.000")});
    test::saved_game(ws, "tst", {29123, 0, 0, 0});
    ASSERT_EQ(evaluate(), 0);
    EXPECT_EQ(order(), (std::vector<std::string>{"Pat Player", "Driver Number1", "Driver Number2",
                                                 "Driver Number3"}));

    engine e(ed(), fe, native_host());
    configure(e);
    e.scores = eng.scores;
    e.current.number_of_cars = e.lineup.counter = 4;
    test::qual_results(ws, 5, {{"P.Player", "123.456"}}, false);
    test::real_qual(ws, 5,
                    {test::real_qual_line(1, "01", "Driver Number1", "120.000"),
                     test::real_qual_line(2, "02", "Driver Number2", "120.000"),
                     test::real_qual_line(3, "03", "Driver Number3", "120.000")});
    test::saved_game(ws, "tst", {29123, 0, 0, 0});
    e.read_player_speed();
    ASSERT_EQ(e.get_qualify_times(), 0);
    e.write_grid();
    std::vector<std::string> names;
    for (int k = 0; k < 4; ++k) names.push_back(e.lineup.qual_order[k].driver_name);
    EXPECT_EQ(names, (std::vector<std::string>{"Pat Player", "Driver Number2", "Driver Number1",
                                               "Driver Number3"}));
}

// The field as the entry-list reader loads it from the car files: names, short names and the
// entry order the slots follow.
TEST_P(grid_test, the_field_from_the_car_files) {
    ws.standard(5, test::workspace::field(3));
    engine e(ed(), fe, native_host());
    configure(e);
    e.current.number_of_cars = 3;
    ASSERT_EQ(e.read_drivers2(), 0);
    test::qual_results(ws, 5, {{"D.Num2", "140.000"}, {"P.Player", "100.000"}}, false);
    test::real_qual(ws, 5,
                    {test::real_qual_line(1, "02", "Driver Number2", "120.000"),
                     test::real_qual_line(2, "01", "Driver Number1", "90.000")});
    test::saved_game(ws, "tst", {36000, 0, 0});
    e.read_player_speed();
    ASSERT_EQ(e.get_qualify_times(), 0);
    e.write_grid();
    EXPECT_EQ(test::saved_slot(ws, "tst", 0), 36000u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 1), 40000u);
    EXPECT_EQ(test::saved_slot(ws, "tst", 2), 30000u);
    EXPECT_EQ(e.lineup.qual_order[0].driver_name, "Driver Number2");
    EXPECT_TRUE(ws.exists("util/05qual_r.stn"));
}

VELTORA_EDITIONS(grid_test);
