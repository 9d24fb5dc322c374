// The real stand-in, run as the season manager runs the simulator: from the simulator
// directory, by its file name. The files it writes are read back at the columns and offsets
// the season manager reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "formats/columns.hpp"
#include "sim_fixture.hpp"
#include "text_file.hpp"

using namespace velt;
using namespace velt::test;

namespace {

constexpr int field_size = 8;
constexpr std::uint32_t slot_count = 40;

std::string control_text(std::string_view edition, std::string_view session,
                         const std::string& extra = "") {
    return "# test run\nedition = " + std::string(edition) +
           "\ntrack = tst\nsession = " + std::string(session) +
           "\nrace = 5\nseed = 7\nlength = 1.5\n" + extra;
}

// The player's line as the season manager finds it: the first line holding the short name, and
// whether a line up to it holds "Time".
struct player_line {
    std::string line;
    bool time_form = false;
    bool found = false;
};
player_line find_player(const std::vector<std::string>& lines, const std::string& short_name) {
    player_line p;
    for (const auto& l : lines) {
        if (columns::contains(l, "Time")) p.time_form = true;
        if (columns::contains(l, short_name)) {
            p.line = l;
            p.found = true;
            break;
        }
    }
    return p;
}

// The race report as the season manager files it (two title lines in front) and reads it back:
// lines beginning with a line feed skipped, seven counted header lines, then the rows.
std::vector<std::string> result_rows(const std::string& results, std::size_t max_rows) {
    std::string report =
        "          Race results:\n               Race No 05 at 'E' ('tst' track)\n\r";
    std::string text = report + dos_text_decode(results);
    std::vector<std::string> rows;
    std::size_t counted = 0, at = 0;
    while (at < text.size() && rows.size() < max_rows) {
        std::size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? end : end - at + 1);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.front() == '\n') continue;
        if (++counted > 7) rows.push_back(line);
    }
    return rows;
}

class sim_program : public ::testing::Test {
  protected:
    sim_dir d{field_size};
    const truck& player() const { return d.field.front(); }
};

class sim_program_editions : public sim_program, public ::testing::WithParamInterface<edition> {};

// Every entry of the field gets a lap time in its slot, whole and little-endian, from the
// edition's slot base; the results file's speeds are those lap times at the track's length.
TEST_P(sim_program_editions, qualifying_fills_the_slots_of_the_editions_saved_game) {
    const edition ed = GetParam();
    d.control(control_text(ed.name, "qualify"));
    ASSERT_EQ(d.run(), 0);
    std::string game = d.read("tracks/tst/" + std::string(ed.saved_game));
    ASSERT_GE(game.size(), ed.slot_base + 4 * slot_count);
    std::map<std::string, std::uint32_t> ms_of;
    for (std::uint32_t k = 0; k < slot_count; ++k) {
        std::uint32_t ms = u32_at(game, ed.slot_base + 4 * k);
        if (k < field_size) {
            EXPECT_GT(ms, 30000u) << k;  // 1.5 miles near 150 an hour: 36 s
            EXPECT_LT(ms, 42000u) << k;
            ms_of[d.field[k].short_name] = ms;
        } else {
            EXPECT_EQ(ms, 0u) << k;
        }
    }
    auto lines = text_lines(d.read("05qual.stn"));
    player_line p = find_player(lines, player().short_name);
    ASSERT_TRUE(p.found);
    EXPECT_FALSE(p.time_form);
    std::size_t rows = 0;
    for (const auto& l : lines) {
        std::string name = columns::name(l, 8);
        if (!ms_of.count(name)) continue;
        ++rows;
        double speed = columns::decimal(l, 35);
        EXPECT_NEAR(speed, 1.5 * 3600.0 * 1000.0 / ms_of[name], 0.0005) << l;
    }
    EXPECT_EQ(rows, std::size_t(field_size));
    double player_speed = columns::decimal(p.line, 35);
    // What the season manager derives from the player's slot and speed: the track length.
    EXPECT_NEAR(ms_of[player().short_name] * player_speed / 1000.0 / 3600.0, 1.5, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(all, sim_program_editions, ::testing::ValuesIn(all_editions()),
                         [](const auto& p) { return std::string(p.param.name); });

// In time form a header line holds "Time" and the player's lap stands at column 47, with two
// characters before the colon from a minute on; it gives back the slot's milliseconds.
TEST_F(sim_program, time_form_gives_the_players_lap_at_column_47) {
    for (const char* lap : {"29.5", "64.5"}) {
        d.control(control_text("veltdos", "qualify", "form = time\nlap = " + std::string(lap)));
        ASSERT_EQ(d.run(), 0) << lap;
        std::uint32_t ms = u32_at(d.read("tracks/tst/racesave.bin"), 314);
        player_line p = find_player(text_lines(d.read("05qual.stn")), player().short_name);
        ASSERT_TRUE(p.found && p.time_form) << lap;
        std::string_view text = columns::rest(p.line, 47);
        if (ms >= 60000) {
            ASSERT_EQ(text.find(':'), 2u) << text;
        } else {
            EXPECT_EQ(text.find(':'), std::string_view::npos) << text;
        }
        EXPECT_EQ(std::llround(columns::time_text(text) * 1000.0), ms) << text;
    }
}

// The race starts from the lap times in the saved game (as the season manager patched them)
// and its results hold one row per truck at the columns the standings read.
TEST_F(sim_program, race_lines_up_by_the_saved_game_and_writes_rows_at_the_columns) {
    d.control(control_text("veltwin", "qualify"));
    ASSERT_EQ(d.run(), 0);
    // A grid of our own: the player on pole, then the trucks in reverse entry order; truck 3
    // without a time starts last.
    std::string game = d.read("tracks/tst/truksave.biw");
    std::vector<std::uint32_t> grid = {30000, 31700, 31600, 0, 31400, 31300, 31200, 31100};
    for (std::size_t k = 0; k < grid.size(); ++k) put_u32_at(game, 36 + 4 * k, grid[k]);
    d.ws.write("sim/tracks/tst/truksave.biw", game);
    d.control(control_text("veltwin", "race", "laps = 60\n"));
    ASSERT_EQ(d.run(), 0);

    std::string results = d.read("05race.stn");
    auto rows = result_rows(results, 40);
    ASSERT_EQ(rows.size(), std::size_t(field_size));
    std::map<int, int> expected_start = {{99, 1}, {7, 2}, {6, 3}, {5, 4},
                                         {4, 5},  {2, 6}, {1, 7}, {3, 8}};
    std::set<int> numbers;
    int led = 0, last_laps = 60;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string& r = rows[i];
        EXPECT_EQ(columns::number(r, 0), std::int64_t(i + 1)) << r;
        int number = int(columns::number(r, 8));
        numbers.insert(number);
        EXPECT_EQ(columns::number(r, 3), expected_start[number]) << r;
        auto t = std::find_if(d.field.begin(), d.field.end(),
                              [&](const truck& x) { return x.number == number; });
        ASSERT_NE(t, d.field.end()) << r;
        EXPECT_EQ(columns::name(r, 13), t->full_name) << r;
        int laps = int(columns::number(r, 40));
        EXPECT_LE(laps, last_laps) << r;
        last_laps = laps;
        led += int(columns::number(r, 44));
    }
    EXPECT_EQ(numbers.size(), std::size_t(field_size));
    EXPECT_EQ(columns::number(rows.front(), 40), 60);
    EXPECT_EQ(led, 60);  // every lap has one leader
    // Exactly five header lines of its own, none of them empty.
    auto lines = text_lines(results);
    ASSERT_EQ(lines.size(), std::size_t(5 + field_size));
    for (std::size_t i = 0; i < 5; ++i) EXPECT_FALSE(lines[i].empty()) << i;
}

// The conditions of race.cfg reach the session: the race results tell them, and a stronger
// field of real trucks qualifies faster while the player's lap stays as it was.
TEST_F(sim_program, races_in_the_conditions_of_race_cfg) {
    d.options.strength = 110;
    d.options.temperature = 812;
    d.options.wind_dir = 160;
    d.options.wind_speed = 123;
    d.write_options();
    d.control(control_text("veltwin", "qualify"));
    ASSERT_EQ(d.run(), 0);
    std::string strong = d.read("tracks/tst/truksave.biw");
    d.control(control_text("veltwin", "race"));
    ASSERT_EQ(d.run(), 0);
    auto lines = text_lines(d.read("05race.stn"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[1].find("8 trucks, strength 110, temperature 81.2, wind 12.3 from SW"),
              std::string::npos)
        << lines[1];

    d.options.strength = 90;
    d.write_options();
    d.control(control_text("veltwin", "qualify"));
    ASSERT_EQ(d.run(), 0);
    std::string weak = d.read("tracks/tst/truksave.biw");
    EXPECT_EQ(u32_at(strong, 36), u32_at(weak, 36));  // the player
    for (std::uint32_t k = 1; k < field_size; ++k)
        EXPECT_LT(u32_at(strong, 36 + 4 * k), u32_at(weak, 36 + 4 * k)) << k;
}

// One seed, one session: the same bytes again; another seed, other lap times.
TEST_F(sim_program, a_seed_repeats_its_sessions_byte_for_byte) {
    sim_dir again{field_size};
    for (sim_dir* s : {&d, &again}) {
        s->control(control_text("corvel_t", "qualify"));
        ASSERT_EQ(s->run({"one", "two"}), 0);
        s->control(control_text("corvel_t", "race"));
        ASSERT_EQ(s->run({"one", "two"}), 0);
    }
    for (const char* f : {"tracks/tst/truksave.bin", "05qual.stn", "05race.stn"})
        EXPECT_EQ(d.read(f), again.read(f)) << f;
    std::string first = d.read("05qual.stn");
    d.control(control_text("corvel_t", "qualify", "seed = 8\n"));
    ASSERT_EQ(d.run(), 0);
    EXPECT_NE(d.read("05qual.stn"), first);
}

// The player's row is the first that holds the player's short name even when a faster truck's
// name holds it too, and no line up to it holds "Time" in speed form.
TEST_F(sim_program, the_players_row_comes_first_among_names_that_hold_it) {
    sim_dir s{4};
    s.field[1].short_name = "XP.Player";  // strongest truck, contains the player's name
    s.field[2].short_name = "B.Timers";
    for (auto& t : s.field) s.ws.car_file(t);
    s.control(control_text("veltwin", "qualify"));
    ASSERT_EQ(s.run(), 0);
    player_line p = find_player(text_lines(s.read("05qual.stn")), "P.Player");
    ASSERT_TRUE(p.found);
    EXPECT_EQ(columns::name(p.line, 8), "P.Player");
    EXPECT_FALSE(p.time_form);
}

struct save_case {
    const char* session;
    const char* save;
    std::vector<std::string> written;
};

class sim_program_saves : public sim_program, public ::testing::WithParamInterface<save_case> {};

// What to save or leave out; files a session does not save stay as an earlier run left them.
TEST_P(sim_program_saves, saves_what_the_control_file_asks) {
    const save_case& c = GetParam();
    if (std::string(c.session) == "race") {
        d.control(control_text("veltwin", "qualify", "save = game\n"));
        ASSERT_EQ(d.run(), 0);
    }
    d.ws.write("sim/05qual.stn", "earlier");
    d.control(control_text("veltwin", c.session, "save = " + std::string(c.save) + "\n"));
    auto before = d.files();
    std::string game_before =
        d.exists("tracks/tst/truksave.biw") ? d.read("tracks/tst/truksave.biw") : std::string();
    ASSERT_EQ(d.run(), 0);
    auto after = d.files();
    std::set<std::string> changed;
    for (const auto& f : after)
        if (!before.count(f)) changed.insert(f);
    if (d.read("05qual.stn") != "earlier") changed.insert("05qual.stn");
    if (before.count("tracks/tst/truksave.biw") && d.read("tracks/tst/truksave.biw") != game_before)
        changed.insert("tracks/tst/truksave.biw");
    EXPECT_EQ(changed, std::set<std::string>(c.written.begin(), c.written.end()));
}

INSTANTIATE_TEST_SUITE_P(
    all, sim_program_saves,
    ::testing::Values(save_case{"qualify", "all", {"tracks/tst/truksave.biw", "05qual.stn"}},
                      save_case{"qualify", "game", {"tracks/tst/truksave.biw"}},
                      save_case{"qualify", "results", {"05qual.stn"}},
                      save_case{"qualify", "none", {}},
                      save_case{"qualify", "broken", {"tracks/tst/truksave.biw", "05qual.stn"}},
                      save_case{"race", "all", {"05race.stn"}},
                      save_case{"race", "results", {"05race.stn"}}, save_case{"race", "game", {}},
                      save_case{"race", "none", {}}, save_case{"race", "broken", {"05race.stn"}}),
    [](const auto& p) { return std::string(p.param.session) + "_" + std::string(p.param.save); });

// A broken save: the saved game ends before its first slot, the qualifying results lack the
// player's line, the race results end inside their header.
TEST_F(sim_program, a_broken_save_leaves_damaged_files) {
    d.control(control_text("veltdos", "qualify", "save = broken\n"));
    ASSERT_EQ(d.run(), 0);
    EXPECT_EQ(d.read("tracks/tst/racesave.bin").size(), 314u);
    EXPECT_FALSE(find_player(text_lines(d.read("05qual.stn")), player().short_name).found);
    d.control(control_text("veltdos", "qualify", "save = game\n"));
    ASSERT_EQ(d.run(), 0);
    d.control(control_text("veltdos", "race", "save = broken\n"));
    ASSERT_EQ(d.run(), 0);
    EXPECT_EQ(text_lines(d.read("05race.stn")).size(), 3u);
    EXPECT_TRUE(result_rows(d.read("05race.stn"), 40).empty());
}

struct refusal_case {
    const char* name;
    int status;
    void (*spoil)(sim_dir&);
};

class sim_program_refuses : public sim_program,
                            public ::testing::WithParamInterface<refusal_case> {};

// What the stand-in cannot race with: it says why, ends with a non-zero status and writes
// nothing at all.
TEST_P(sim_program_refuses, refuses_and_writes_nothing) {
    d.control(control_text("veltwin", "qualify", "log = velsim.log\n"));
    GetParam().spoil(d);
    auto before = d.files();
    EXPECT_EQ(d.run(), GetParam().status);
    auto after = d.files();
    after.erase("velsim.log");
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    all, sim_program_refuses,
    ::testing::Values(
        refusal_case{"another_carset", 2,
                     [](sim_dir& s) {
                         s.options.carset = "ct1999";
                         s.write_options();
                     }},
        refusal_case{"options_missing", 2, [](sim_dir& s) { s.ws.remove("sim/race.cfg"); }},
        refusal_case{"options_short", 2,
                     [](sim_dir& s) {
                         s.options.size = 80;
                         s.write_options();
                     }},
        refusal_case{"no_trucks_asked", 2,
                     [](sim_dir& s) {
                         s.options.field = 0;
                         s.write_options();
                     }},
        refusal_case{"car_file_missing", 2, [](sim_dir& s) { s.ws.remove("sim/trucks/tr03.trk"); }},
        refusal_case{"car_file_short", 2,
                     [](sim_dir& s) { s.ws.write("sim/trucks/tr02.trk", std::string(50, 'x')); }},
        refusal_case{"entry_list_missing", 2,
                     [](sim_dir& s) { s.ws.remove("sim/trucks/veltora.lst"); }},
        refusal_case{"control_missing", 3, [](sim_dir& s) { s.ws.remove("sim/velsim.ctl"); }},
        refusal_case{"control_wrong", 3,
                     [](sim_dir& s) { s.control("edition = veltwin\nsession = practice\n"); }},
        refusal_case{"track_missing", 5,
                     [](sim_dir& s) {
                         s.control("edition = veltwin\ntrack = oth\nsession = qualify\nrace = 5\n");
                     }},
        refusal_case{"race_without_saved_game", 5,
                     [](sim_dir& s) { s.control(control_text("veltwin", "race")); }}),
    [](const auto& p) { return std::string(p.param.name); });

// Only the field size's first trucks race; the DOS edition's two typed arguments are taken and
// logged, empty ones too.
TEST_F(sim_program, races_the_field_size_and_logs_the_arguments) {
    d.options.field = 5;
    d.write_options();
    d.control(control_text("corvel_t", "qualify", "log = velsim.log\n"));
    ASSERT_EQ(d.run({"", ""}), 0);
    std::string game = d.read("tracks/tst/truksave.bin");
    EXPECT_NE(u32_at(game, 314 + 4 * 4), 0u);
    EXPECT_EQ(u32_at(game, 314 + 4 * 5), 0u);
    std::string log = dos_text_decode(d.read("velsim.log"));
    EXPECT_NE(log.find(" [] []"), std::string::npos) << log;
    EXPECT_NE(log.find("exit status 0"), std::string::npos) << log;
}

// A skill in the control file moves the player's slot alone; without one the files are those of
// every other run.
TEST_F(sim_program, a_skill_moves_only_the_players_qualifying_lap) {
    d.control(control_text("veltwin", "qualify"));
    ASSERT_EQ(d.run(), 0);
    std::string plain = d.read("tracks/tst/truksave.biw");
    d.control(control_text("veltwin", "qualify", "skill = 100\n"));
    ASSERT_EQ(d.run(), 0);
    std::string skilled = d.read("tracks/tst/truksave.biw");
    constexpr std::size_t slot_base = 36;
    EXPECT_NE(u32_at(skilled, slot_base), u32_at(plain, slot_base));
    for (std::size_t k = 1; k < slot_count; ++k)
        EXPECT_EQ(u32_at(skilled, slot_base + 4 * k), u32_at(plain, slot_base + 4 * k)) << k;
}

}  // namespace

// The automatic mode takes the session the interactive mode would offer: qualifying for the
// first race not yet qualified, then, with the race's values in the car files, its race, then
// with the trucks' own values back the next race's qualifying.
TEST_F(sim_program, the_automatic_mode_runs_the_offered_session) {
    d.control(
        "mode = automatic\nedition = veltwin\nseed = 3\nseason = 1 tst speed 1.5\nseason = 2 "
        "tst time 1.5\n");
    ASSERT_EQ(d.run(), 0);
    EXPECT_TRUE(d.exists("01qual.stn"));
    EXPECT_TRUE(d.exists("tracks/tst/truksave.biw"));
    EXPECT_FALSE(d.exists("01race.stn"));
    d.race_values(true);
    ASSERT_EQ(d.run(), 0);
    EXPECT_TRUE(d.exists("01race.stn"));
    EXPECT_FALSE(d.exists("02qual.stn"));
    d.race_values(false);
    ASSERT_EQ(d.run(), 0);
    EXPECT_TRUE(d.exists("02qual.stn"));
}

namespace {

// One start of the stand-in in its automatic mode, and what the season manager left before it:
// the race's values in the car files (or the trucks' own), its grid in the saved game.
struct prepared_step {
    bool race_values;
    const char* session;  // the session that must run, as its line begins
};

struct prepared_case {
    const char* name;
    std::vector<prepared_step> steps;
};

constexpr const char* qualifying_1 = "Qualifying at tst, race 01";
constexpr const char* race_1 = "Race at tst, race 01";
constexpr const char* qualifying_2 = "Qualifying at oval, race 02";

class sim_prepared
    : public sim_program,
      public ::testing::WithParamInterface<std::tuple<prepared_case, velt::edition>> {};

// The stand-in plays the session the season manager prepared: another qualifying with the
// trucks' own values (the grid written after the first one notwithstanding), the race of the
// last qualifying with the race's values, again after it was raced, and the next race's
// qualifying once the trucks have their own values back.
TEST_P(sim_prepared, plays_the_session_the_season_manager_prepared) {
    const auto& [c, ed] = GetParam();
    d.ws.track("oval");
    d.control("mode = automatic\nedition = " + std::string(ed.name) +
              "\nseed = 3\nlog = velsim.log\nseason = 1 tst speed 1.5\n"
              "season = 2 oval time 0.5 20.0\n");
    std::string game = "tracks/tst/" + std::string(ed.saved_game);
    for (const prepared_step& s : c.steps) {
        if (d.exists(game)) {
            // The grid the season manager writes into the slots after evaluating a qualifying.
            std::string g = d.read(game);
            for (std::uint32_t k = 0; k < field_size; ++k)
                put_u32_at(g, ed.slot_base + 4 * k, 30000 + 100 * k);
            d.ws.write("sim/" + game, g);
        }
        d.race_values(s.race_values);
        std::size_t before = d.exists("velsim.log") ? d.read("velsim.log").size() : 0;
        ASSERT_EQ(d.run(), 0);
        std::string log = dos_text_decode(d.read("velsim.log").substr(before));
        EXPECT_NE(log.find(std::string("\n") + s.session), std::string::npos) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(
    all, sim_prepared,
    ::testing::Combine(
        ::testing::Values(
            prepared_case{"qualifying_again",
                          {{false, qualifying_1}, {false, qualifying_1}, {false, qualifying_1}}},
            prepared_case{"race_again", {{false, qualifying_1}, {true, race_1}, {true, race_1}}},
            prepared_case{"first_qualifying_of_the_next_race",
                          {{false, qualifying_1}, {true, race_1}, {false, qualifying_2}}}),
        ::testing::ValuesIn(all_editions())),
    [](const auto& p) {
        return std::string(std::get<0>(p.param).name) + "_" +
               std::string(std::get<1>(p.param).name);
    });

}  // namespace
