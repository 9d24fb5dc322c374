// The stand-in's logic in process: the control file, the season view of the interactive mode
// and its terminal dialogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "host.hpp"
#include "sim/console_dialog.hpp"
#include "sim/control.hpp"
#include "sim/inputs.hpp"
#include "sim/qualifying.hpp"
#include "sim/season_view.hpp"
#include "sim/session_memory.hpp"
#include "sim_fixture.hpp"

using namespace velt;
using namespace velt::sim;
using velt::test::sim_dir;

namespace {

TEST(sim_control, reads_every_setting) {
    auto r = parse_control(
        "# a comment line\r\n"
        "mode = interactive   # trailing comment\r\n"
        "edition = corvel_t\n"
        "slot_base = 400\n"
        "track = tst\nsession = race\nrace = 12\nform = time\nlength = 1.25\nlap = 31.5\n"
        "laps = 80\nsave = broken\nseed = 18446744073709551615\nlog = velsim.log\n"
        "skill = 65\n"
        "season = 1 daytona speed\n"
        "season = 2  tst   time 1.5 36.25\n");
    ASSERT_TRUE(r.value) << r.error;
    const control& c = *r.value;
    EXPECT_EQ(c.mode, run_mode::interactive);
    EXPECT_EQ(c.game.name, "truksave.bin");
    EXPECT_EQ(c.game.slot_base, 400u);  // the override wins over the edition, in any order
    EXPECT_EQ(c.track.name, "tst");
    EXPECT_EQ(c.session, session_kind::race);
    EXPECT_EQ(c.race, 12);
    EXPECT_EQ(c.form, lap_form::time);
    EXPECT_DOUBLE_EQ(c.track.length, 1.25);
    EXPECT_DOUBLE_EQ(c.track.lap, 31.5);
    EXPECT_EQ(c.laps, 80);
    EXPECT_EQ(c.save, save_choice::broken);
    EXPECT_EQ(c.seed, 18446744073709551615ull);
    EXPECT_EQ(c.log, "velsim.log");
    EXPECT_EQ(c.skill, 65);
    ASSERT_EQ(c.season.size(), 2u);
    EXPECT_EQ(c.season[0].track.name, "daytona");
    EXPECT_EQ(c.season[0].form, lap_form::speed);
    EXPECT_EQ(c.season[1].number, 2);
    EXPECT_EQ(c.season[1].form, lap_form::time);
    EXPECT_DOUBLE_EQ(c.season[1].track.length, 1.5);
    EXPECT_DOUBLE_EQ(c.season[1].track.lap, 36.25);
}

TEST(sim_control, each_edition_names_its_saved_game_and_slot_base) {
    for (const auto& ed : all_editions()) {
        auto r = parse_control("edition = " + std::string(ed.name) +
                               "\ntrack = t\nsession = qualify\nrace = 1\n");
        ASSERT_TRUE(r.value) << r.error;
        EXPECT_EQ(r.value->game.name, ed.saved_game);
        EXPECT_EQ(r.value->game.slot_base, ed.slot_base);
    }
}

struct bad_control {
    const char* text;
    const char* error;
};

class sim_control_errors : public ::testing::TestWithParam<bad_control> {};

// A wrong control file names the line and the setting; nothing is guessed.
TEST_P(sim_control_errors, are_named_with_their_line) {
    auto r = parse_control(GetParam().text);
    EXPECT_FALSE(r.value);
    EXPECT_EQ(r.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    all, sim_control_errors,
    ::testing::Values(
        bad_control{"edition = veltwin\ncolour = red\n",
                    "velsim.ctl line 2: unknown setting 'colour'"},
        bad_control{"edition = nascar\n",
                    "velsim.ctl line 1: bad edition 'nascar' (veltwin, veltdos or corvel_t)"},
        bad_control{"\n\ntrack\n", "velsim.ctl line 3: expected 'key = value'"},
        bad_control{"track =\n", "velsim.ctl line 1: no value for 'track'"},
        bad_control{"track = ..\\x\n",
                    "velsim.ctl line 1: bad track '..\\x' (a track name of at most 8 characters)"},
        bad_control{"race = 0\n", "velsim.ctl line 1: bad race '0' (1 to 255)"},
        bad_control{"seed = 18446744073709551616\n",
                    "velsim.ctl line 1: bad seed '18446744073709551616' (an unsigned number)"},
        bad_control{"laps = 1000\n", "velsim.ctl line 1: bad laps '1000' (1 to 999)"},
        bad_control{"skill = 101\n", "velsim.ctl line 1: bad skill '101' (0 to 100)"},
        bad_control{"lap = -3\n",
                    "velsim.ctl line 1: bad lap '-3' (seconds, above 0 and at most 3600)"},
        bad_control{"season = 1 a speed\nseason = 1 b time\n",
                    "velsim.ctl line 2: bad season '1 b time' (race listed twice)"},
        bad_control{"track = t\nsession = qualify\nrace = 1\n",
                    "velsim.ctl: no edition (or saved_game and slot_base)"},
        bad_control{"edition = veltwin\nsession = qualify\nrace = 1\n", "velsim.ctl: no track"},
        bad_control{"edition = veltwin\nmode = interactive\n",
                    "velsim.ctl: no season lines for the interactive and automatic modes"}));

class sim_season : public ::testing::Test {
  protected:
    sim_dir d{6};
    control c = *parse_control(
                     "mode = interactive\nedition = veltwin\nseed = 3\nlength = 1.5\n"
                     "season = 1 tst speed\nseason = 2 oval time 0.5 20.0\nseason = 3 tst speed\n")
                     .value;
    host& h = native_host();
    void SetUp() override { d.ws.track("oval"); }
    inputs in() { return read_inputs(h, d.ws.sim_dos).value; }
    int dialog(const std::string& keys, std::string& screen) {
        std::istringstream k(keys);
        std::ostringstream s;
        int status = console_dialog(h, d.ws.sim_dos, c, in(), k, s);
        screen = s.str();
        return status;
    }
};

// The next race offered is the first whose race results are not in the simulator directory,
// and it is offered for qualifying until its results and saved game are both there.
TEST_F(sim_season, offers_the_first_race_not_yet_raced) {
    auto s = season_state(h, d.ws.sim_dos, c);
    EXPECT_EQ(next_race(s), 0u);
    d.ws.write("sim/01race.stn", "x");
    d.ws.write("sim/02qual.stn", "x");
    s = season_state(h, d.ws.sim_dos, c);
    EXPECT_EQ(next_race(s), 1u);
    EXPECT_EQ(offered_session(s[1]), session_kind::qualify);  // no saved game yet
    d.ws.write("sim/tracks/oval/truksave.biw", "x");
    s = season_state(h, d.ws.sim_dos, c);
    EXPECT_EQ(offered_session(s[1]), session_kind::race);
    EXPECT_EQ(season_line(s[0]), "  1  tst       speed  raced");
    EXPECT_EQ(season_line(s[1]), "  2  oval      time   qualified");
    for (const char* f : {"sim/02race.stn", "sim/03race.stn"}) d.ws.write(f, "x");
    EXPECT_EQ(next_race(season_state(h, d.ws.sim_dos, c)), 2u);  // all raced: the last
}

// Enter, Enter, Enter: the offered race is qualified and everything saved; then, with the
// race's values in the car files, Enter twice runs its race and saves the results.
TEST_F(sim_season, enter_keys_run_the_offered_sessions_and_save) {
    std::string screen;
    ASSERT_EQ(dialog("\n\n\n", screen), 0);
    EXPECT_NE(screen.find(" > " + std::string("  1  tst")), std::string::npos) << screen;
    EXPECT_NE(screen.find("Saved tracks\\tst\\truksave.biw"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Saved 01qual.stn"), std::string::npos) << screen;
    EXPECT_TRUE(d.exists("01qual.stn"));
    d.race_values(true);
    ASSERT_EQ(dialog("\n\n\n", screen), 0);
    EXPECT_NE(screen.find("[r]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Saved 01race.stn"), std::string::npos) << screen;
    d.race_values(false);
    ASSERT_EQ(dialog("\n\n\n", screen), 0);  // race 2 comes next
    EXPECT_NE(screen.find(" >   2  oval"), std::string::npos) << screen;
    EXPECT_TRUE(d.exists("02qual.stn"));
}

// Leaving, at any prompt or at the end of the input, saves nothing; a race without a saved game
// is told and asked again.
TEST_F(sim_season, leaving_saves_nothing) {
    auto before = d.files();
    std::string screen;
    for (const char* keys : {"x\n", "\nx\n", "", "\nq\nn\n", "3\nr\n", "\nr\nx\n"}) {
        EXPECT_EQ(dialog(keys, screen), 0) << keys;
        EXPECT_EQ(d.files(), before) << keys << screen;
    }
    EXPECT_NE(screen.find("Cannot run: no saved game tracks\\tst\\truksave.biw"), std::string::npos)
        << screen;
}

// Qualifying with "g" keeps only the saved game; an unknown race number is asked again.
TEST_F(sim_season, qualifying_can_save_only_the_game) {
    std::string screen;
    ASSERT_EQ(dialog("7\n3\nq\ng\n", screen), 0);
    EXPECT_NE(screen.find("No race 7 in this season."), std::string::npos) << screen;
    EXPECT_TRUE(d.exists("tracks/tst/truksave.biw"));
    EXPECT_FALSE(d.exists("03qual.stn"));
}

// Qualifying twice from the season manager's menu: the second start, with the trucks' own
// values in the car files, offers qualifying again, not the race.
TEST_F(sim_season, offers_qualifying_again_while_the_trucks_have_their_own_values) {
    std::string screen;
    ASSERT_EQ(dialog("\n\n\n", screen), 0);
    ASSERT_TRUE(d.exists("01qual.stn"));
    ASSERT_EQ(dialog("\n\n\n", screen), 0);
    EXPECT_NE(screen.find("[q]"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Saved 01qual.stn"), std::string::npos) << screen;
    EXPECT_FALSE(d.exists("01race.stn"));
}

// A memory the stand-in cannot read is no memory: the season's files alone decide, as before
// the first qualifying it remembers.
TEST_F(sim_season, a_damaged_memory_leaves_the_offer_to_the_files) {
    std::string screen;
    ASSERT_EQ(dialog("\n\n\n", screen), 0);
    for (const std::string& bytes :
         {std::string("race = 1\ncar = x.trk 1 2\n"), std::string(5000, 'z'), std::string()}) {
        d.ws.write("sim/velsim.ses", bytes);
        auto in_now = in();
        auto told = season_state(h, d.ws.sim_dos, c, &in_now);
        EXPECT_EQ(next_race(told), 0u);
        EXPECT_EQ(offered_session(told[0]), session_kind::race);
        EXPECT_FALSE(told[0].prepared);
    }
}

TEST(sim_memory, keeps_the_field_values_and_tells_the_race_values) {
    sim_dir d{4};
    host& h = native_host();
    inputs in = read_inputs(h, d.ws.sim_dos).value;
    ASSERT_TRUE(write_memory(h, d.ws.sim_dos, 7, in));
    auto m = read_memory(h, d.ws.sim_dos);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->race, 7);
    ASSERT_EQ(m->cars.size(), 4u);
    EXPECT_FALSE(race_values_written(*m, in));
    d.race_values(true);
    EXPECT_TRUE(race_values_written(*m, read_inputs(h, d.ws.sim_dos).value));
    // A truck the memory does not know tells nothing.
    m->cars.erase(m->cars.begin() + 1);
    EXPECT_FALSE(race_values_written(*m, read_inputs(h, d.ws.sim_dos).value));
}

// The skill sets the player's qualifying lap and nothing else: every other truck laps as
// without it, and over many days a skilled player qualifies further up, not always in one place.
TEST(sim_skill, moves_the_players_lap_only) {
    sim_dir d{32};
    inputs in = read_inputs(native_host(), d.ws.sim_dos).value;
    track_info t{"tst", 1.5, 36.0};
    auto position = [](const qualifying& q) {
        return int(std::find(q.order.begin(), q.order.end(), std::size_t(0)) - q.order.begin()) + 1;
    };
    std::set<int> skilled_places;
    int skilled_sum = 0, unskilled_sum = 0;
    constexpr int days = 40;
    for (std::uint64_t seed = 1; seed <= days; ++seed) {
        rng a(seed), b(seed), e(seed);
        qualifying plain = run_qualifying(in, t, a);
        qualifying skilled = run_qualifying(in, t, b, 85);
        qualifying unskilled = run_qualifying(in, t, e, 10);
        for (std::size_t i = 1; i < in.field.size(); ++i)
            ASSERT_EQ(skilled.lap_ms[i], plain.lap_ms[i]) << seed << " " << i;
        skilled_places.insert(position(skilled));
        skilled_sum += position(skilled);
        unskilled_sum += position(unskilled);
    }
    EXPECT_GT(skilled_places.size(), 3u);
    EXPECT_LE(*skilled_places.begin(), 4);  // sometimes on the front rows
    EXPECT_LT(skilled_sum, unskilled_sum);
}

}  // namespace
