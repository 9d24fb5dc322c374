/*
 * Builds the files a race weekend starts from, then stands in for the simulator by writing what
 * its qualifying and race sessions leave behind. All three functions ask for a field of the same
 * size and refer to trucks by index, with index 0 as the player.
 */
#include "weekend_workspace.hpp"

#include "result_files.hpp"

namespace velt::test {

void weekend_workspace(workspace& ws) {
    auto trucks = workspace::field(weekend_trucks);
    race_entry r;
    r.event = weekend_event;
    r.track = weekend_track;
    ws.standard(weekend_race, trucks, r);
    ws.race_file(weekend_race, "grid.txt", "grid\n");
    std::vector<std::string> real;
    std::vector<std::string> settings;
    // Starts at 1 because truck 0 is the player, whose lap comes from simulator_saves_qualifying.
    for (int i = 1; i < weekend_trucks; ++i) {
        char speed[16];
        // Speeds fall by 0.5 per truck: i = 1 gives 149.500, i = 5 gives 147.500.
        std::snprintf(speed, sizeof speed, "%.3f", 150.0 - 0.5 * i);
        real.push_back(real_qual_line(i, two_digits(trucks[std::size_t(i)].number),
                                      trucks[std::size_t(i)].full_name, speed));
        settings.push_back(
            workspace::settings_line(trucks[std::size_t(i)].number, trucks[std::size_t(i)].values));
    }
    real_qual(ws, weekend_race, real);
    ws.settings_file(weekend_race, settings);
}

void simulator_saves_qualifying(workspace& ws, const std::string& player_speed) {
    saved_game(ws, weekend_track, std::vector<std::uint32_t>(weekend_trucks, 0));
    auto trucks = workspace::field(weekend_trucks);
    std::vector<qual_result> rows{{trucks[0].short_name, player_speed}};
    for (int i = 1; i < weekend_trucks; ++i)
        rows.push_back({trucks[std::size_t(i)].short_name, "140.000"});
    qual_results(ws, weekend_race, rows, false);
}

void simulator_saves_race(workspace& ws) {
    auto trucks = workspace::field(weekend_trucks);
    std::string text = "Race Results\nTest 200 at tst\n100 laps\nP  St   No   Driver\n--\n";
    for (int i = 0; i < weekend_trucks; ++i) {
        const truck& t = trucks[std::size_t(i)];
        // Position and start are both i + 1, so each truck finishes where it started; only the
        // first row ends in 100.
        text +=
            result_row_line({i + 1, i + 1, t.number, t.full_name, 100, i == 0 ? 100 : 0}) + "\n";
    }
    ws.write_text("sim/" + two_digits(weekend_race) + "race.stn", text);
}

}  // namespace velt::test
