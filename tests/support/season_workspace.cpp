/*
 * Fills a workspace with a small season on top of `workspace::standard`, puts a given program in
 * the simulator's place and composes its control text. `install_stand_in` must come after
 * `two_race_season`, which writes a dummy executable under the same name.
 */
#include "season_workspace.hpp"

#include <filesystem>
#include <sstream>

#include "result_files.hpp"

namespace fs = std::filesystem;

namespace velt::test {

std::vector<truck> two_race_season(workspace& ws, int count) {
    std::vector<truck> trucks = workspace::field(count);
    race_entry speed_race{.event = "Dust Bowl 200", .track = season_tracks[0], .qual_stat = 0};
    race_entry time_race{.event = "Lakeside 150", .track = season_tracks[1], .qual_stat = 0};
    ws.standard(1, trucks, speed_race);
    // `standard` set the number of cars only in its own copy of the entry, and its calendar held
    // one race; the calendar written here replaces it.
    speed_race.cars = time_race.cars = count;
    ws.calendar({speed_race, time_race});
    ws.track(season_tracks[1]);
    std::vector<std::string> names;
    for (const auto& t : trucks) names.push_back(t.file);
    ws.race_entry_list(2, names);
    for (int race : {1, 2}) {
        std::vector<std::string> lines;
        // Starts at 1 because truck 0 is the player, who gets no real qualifying line.
        for (int i = 1; i < count; ++i) {
            const auto& t = trucks[std::size_t(i)];
            std::ostringstream value;
            // Both lists run from fastest to slowest: 152.1, 151.7 and so on in race 1, and 35.3,
            // 35.4 and so on in race 2.
            if (race == 1)
                value << 152.5 - 0.4 * i;  // speeds near the stand-in's pace
            else
                value << 35.2 + 0.1 * i;  // lap times on a 1.5 mile track
            lines.push_back(real_qual_line(i, two_digits(t.number), t.full_name, value.str()));
        }
        real_qual(ws, race, lines);
        ws.race_file(race, ".set", "03 10  20  30  40  50  60  70  80\n");
    }
    return trucks;
}

void install_stand_in(workspace& ws, const std::string& program) {
    fs::copy_file(program, ws.sim / ws.exe_name, fs::copy_options::overwrite_existing);
    fs::permissions(ws.sim / ws.exe_name, fs::perms::owner_all, fs::perm_options::add);
}

std::string stand_in_control(const edition& ed, int race, const std::string& session,
                             const std::string& save, int seed) {
    // Race 1 gives dust and the speed form, any other number lakes and the time form, to match the
    // qualifying files above.
    return "mode = scripted\nedition = " + std::string(ed.name) +
           "\ntrack = " + season_tracks[race == 1 ? 0 : 1] + "\nsession = " + session +
           "\nrace = " + std::to_string(race) + "\nform = " + (race == 1 ? "speed" : "time") +
           "\nlength = 1.5\nseed = " + std::to_string(seed) + "\nsave = " + save + "\n";
}

}  // namespace velt::test
