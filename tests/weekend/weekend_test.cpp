#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine_test.hpp"
#include "result_files.hpp"
#include "season_workspace.hpp"
#include "text_file.hpp"

using namespace velt;
namespace fs = std::filesystem;

namespace {

constexpr int trucks_in_field = 8;

class weekend_test : public test::engine_test {
  protected:
    std::vector<test::truck> trucks;
    std::string options_before;
    std::vector<std::string> cars_before;
    std::string util_rel = "util";  // the folder the weekends run in, below the workspace root

    void SetUp() override {
        trucks = test::two_race_season(ws, trucks_in_field);
        test::install_stand_in(ws, VELTORA_SIM);
        options_before = ws.read("sim/race.cfg");
        for (const auto& t : trucks) cars_before.push_back(ws.read("sim/trucks/" + t.file));
        ws.enter();
    }

    void control(int race, const std::string& session) {
        ws.write_text("sim/velsim.ctl", test::stand_in_control(ed(), race, session));
    }

    // One run of the program for `race`: start, qualification, race and standings.
    void weekend(int race, const std::string& form) {
        SCOPED_TRACE("race " + std::to_string(race));
        test::scripted_frontend f;
        engine e(ed(), f, native_host());
        ASSERT_EQ(e.load_state(), outcome::done);
        ASSERT_EQ(e.check_race_start(), outcome::done);
        ASSERT_EQ(e.make_car_patches(), outcome::done);

        control(race, "qualify");
        ASSERT_EQ(e.qualify(), 0);
        ASSERT_EQ(e.read_drivers2(), 0);
        e.read_player_speed();
        EXPECT_EQ(e.lineup.time_speed, form == "speed" ? 1 : 0);
        ASSERT_EQ(e.get_qualify_times(), 0);
        e.write_grid();
        std::string nn = test::two_digits(race);
        std::string grid = ws.read(util_rel + "/" + nn + "qual_r.stn");
        EXPECT_NE(grid.find("Qualifying order in Race No " + nn), std::string::npos);
        EXPECT_NE(grid.find("Pat Player"), std::string::npos);

        control(race, "race");
        ASSERT_EQ(e.race(), 0);
        e.copy_file(e.paths.stn_race_path);
        std::string report = ws.read(util_rel + "/" + nn + "race.stn");
        EXPECT_NE(report.find("Race No " + nn + " at '"), std::string::npos);
        ASSERT_EQ(e.standings(), 0);
        e.store_next_race();

        for (const auto& n : f.notices) {
            EXPECT_NE(n.icon, notice_icon::error) << n.title << ": " << n.text;
        }
        // The simulator's own settings and the trucks' own values are back.
        EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
        for (std::size_t i = 0; i < trucks.size(); ++i)
            EXPECT_EQ(ws.read("sim/trucks/" + trucks[i].file), cars_before[i]) << trucks[i].file;
    }

    // Rows of veltora.pts: starts at column 46 per driver name at column 8.
    std::vector<std::pair<std::string, int>> season_starts() {
        std::istringstream in(ws.read(util_rel + "/veltora.pts"));
        std::vector<std::pair<std::string, int>> out;
        for (std::string line; std::getline(in, line);) {
            std::string name = line.substr(8, 25);
            name.erase(name.find_last_not_of(' ') + 1);
            out.emplace_back(name, std::stoi(line.substr(46, 2)));
        }
        return out;
    }
};

}  // namespace

TEST_P(weekend_test, a_season_of_two_races_with_the_stand_in) {
    weekend(1, "speed");
    auto first = season_starts();
    ASSERT_EQ(first.size(), std::size_t(trucks_in_field));
    for (const auto& [name, starts] : first) EXPECT_EQ(starts, 1) << name;
    EXPECT_TRUE(ws.exists("util/01stand.stn"));

    weekend(2, "time");
    auto second = season_starts();
    ASSERT_EQ(second.size(), std::size_t(trucks_in_field));
    for (const auto& [name, starts] : second) EXPECT_EQ(starts, 2) << name;
    std::string standings = ws.read("util/02stand.stn");
    EXPECT_NE(standings.find("Season standings after Race No 02"), std::string::npos);

    // The third start finds the season over.
    test::scripted_frontend f;
    engine e(ed(), f, native_host());
    ASSERT_EQ(e.load_state(), outcome::done);
    EXPECT_EQ(e.check_race_start(), outcome::refused);
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_EQ(f.notices[0].icon, notice_icon::warning);
    EXPECT_EQ(f.notices[0].title, ed().dos_frontend ? "Warning !!" : "Warning !");
}

#ifndef _WIN32
// Two util folders whose names differ only in letter case, side by side: the program works in the
// one it was started in, and the other stays byte for byte as it was.
TEST_P(weekend_test, a_weekend_in_one_of_two_folders_differing_in_case_leaves_the_other) {
    // The season as the workspace made it, in "Season"; "season" is a copy with a season file of
    // its own.
    const fs::path other = ws.root / "season";
    fs::rename(ws.util, ws.root / "Season");
    fs::copy(ws.root / "Season", other, fs::copy_options::recursive);
    ws.write("season/veltora.pts", "a season of its own\r\n");
    // Nor are the race files read from it: the other folder has none.
    fs::remove_all(other / "races");
    auto tree = [](const fs::path& dir) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            std::string rel = fs::relative(e.path(), dir).generic_string();
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            out[rel] = e.is_regular_file() ? bytes.str() : "(folder)";
        }
        return out;
    };
    const auto other_before = tree(other);
    ASSERT_EQ(native_host().change_directory(dos_path_from_native((ws.root / "Season").string())),
              0);
    util_rel = "Season";
    weekend(1, "speed");
    EXPECT_EQ(tree(other), other_before);
    EXPECT_TRUE(ws.exists("Season/01stand.stn"));
    auto first = season_starts();
    ASSERT_EQ(first.size(), std::size_t(trucks_in_field));
    for (const auto& [name, starts] : first) EXPECT_EQ(starts, 1) << name;
}
#endif

// The player qualifies again and saves nothing new: the qualifying results and the saved game of
// the first session count, and every evaluation of them, in the same run of the program or in
// the next, gives the grid and the saved game of the first. Race 1 is run in speed form, race 2
// in time form.
TEST_P(weekend_test, qualifying_again_without_a_new_save_gives_the_same_grid) {
    // A strength other than 100 scales the player's speed; the seed gives a player's time that
    // its single-precision reading takes as a millisecond less than the saved game holds.
    test::race_entry speed_race{.event = "Dust Bowl 200",
                                .track = test::season_tracks[0],
                                .cars = trucks_in_field,
                                .ai_factor = 90,
                                .qual_stat = 0};
    test::race_entry time_race = speed_race;
    time_race.event = "Lakeside 150";
    time_race.track = test::season_tracks[1];
    ws.calendar({speed_race, time_race});
    constexpr int seed = 3;
    for (int race : {1, 2}) {
        SCOPED_TRACE("race " + std::to_string(race));
        const std::string nn = test::two_digits(race);
        std::string grid, game;
        for (int run = 0; run < 2; ++run) {
            test::scripted_frontend f;
            engine e(ed(), f, native_host());
            ASSERT_EQ(e.load_state(), outcome::done);
            ASSERT_EQ(e.check_race_start(), outcome::done);
            ASSERT_EQ(e.make_car_patches(), outcome::done);
            for (int pass = 0; pass < 2; ++pass) {
                SCOPED_TRACE("run " + std::to_string(run) + ", pass " + std::to_string(pass));
                const bool first = run == 0 && pass == 0;
                ws.write_text(
                    "sim/velsim.ctl",
                    test::stand_in_control(ed(), race, "qualify", first ? "all" : "none", seed));
                ASSERT_EQ(e.qualify(), 0);
                ASSERT_EQ(e.read_drivers2(), 0);
                e.read_player_speed();
                ASSERT_EQ(e.get_qualify_times(), 0);
                ASSERT_EQ(e.write_grid(), 0);
                std::string saved;
                ASSERT_TRUE(read_whole_file(native_host(), e.paths.bin_path, saved));
                if (first) {
                    grid = ws.read("util/" + nn + "qual_r.stn");
                    game = saved;
                    continue;
                }
                EXPECT_EQ(ws.read("util/" + nn + "qual_r.stn"), grid);
                EXPECT_EQ(saved, game);
            }
        }
        if (race == 1) weekend(1, "speed");
    }
}

// A race left unfinished in the simulator leaves the race values in the car files, so that it can
// be continued; the simulator's options are back all the same.
TEST_P(weekend_test, an_unfinished_race_keeps_the_race_values) {
    test::scripted_frontend f;
    engine e(ed(), f, native_host());
    ASSERT_EQ(e.load_state(), outcome::done);
    ASSERT_EQ(e.check_race_start(), outcome::done);
    ASSERT_EQ(e.make_car_patches(), outcome::done);
    control(1, "qualify");
    ASSERT_EQ(e.qualify(), 0);
    ASSERT_EQ(e.read_drivers2(), 0);
    e.read_player_speed();
    ASSERT_EQ(e.get_qualify_times(), 0);
    e.write_grid();

    control(1, "race");
    ws.write_text("sim/velsim.ctl", ws.read("sim/velsim.ctl") + "save = none\n");
    EXPECT_EQ(e.race(), 1);
    EXPECT_NE(ws.read("sim/trucks/" + trucks[3].file), cars_before[3]);
    EXPECT_EQ(ws.read("sim/race.cfg"), options_before);
}

VELTORA_EDITIONS(weekend_test);
