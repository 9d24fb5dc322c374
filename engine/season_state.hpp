// The engine's state, one part per concern: where the season lives, which race is current, the
// paths of that race, the field read for it, the options patch of a session and the season's
// table. Each field keeps one meaning for its whole life; a part is replaced whole when what it
// describes changes (the race-start check makes the race's paths afresh).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/formats.hpp"
#include "formats/records.hpp"
#include "host.hpp"
#include "trust/season_lock.hpp"

namespace velt {

// The folders and files of the season and of its simulator (state.cpp).
struct workspace_state {
    std::string start_path;         // current directory at start-up, case as reported
    std::string current_dir;        // util directory, case as reported: files are found by it
    std::string simulator_dir;      // directory of the simulator, without a closing "\"
    std::string game_exe;           // the simulator's file name
    file_id ini_file = no_file;     // the state file, open from load_state to the race-start check
    std::string parameters;         // DOS edition: the typed simulator parameter line
    season_lock::hold season_hold;  // the util folder's lock, from hold_season on

    // The simulator directory with its closing "\", as the simulator's own files are named.
    std::string simulator_folder() const { return simulator_dir + "\\"; }
    std::string util_file(std::string_view name) const;  // a file in the util directory
};

// The current race: its number from the state file, its line of the calendar (calendar.cpp).
struct race_state {
    std::uint8_t race_number = 0;
    std::string no;  // race number text, at least two digits
    std::uint8_t bgnsep = 0;
    std::string event_name;
    std::string track_file;
    std::uint32_t number_of_cars = 0;
    // number_of_cars as the calendar line gives it: read_drivers2 lowers number_of_cars to the
    // field it finds, this stays.
    std::uint32_t calendar_cars = 0;
    std::int32_t AI_factor = 0;
    std::uint32_t AI_strength = 0;
    std::int32_t qual_stat = 0;
    std::uint32_t temperature = 0;
    std::uint32_t wind_speed = 0;
    std::uint8_t wind_dir = 0;

    bool operator==(const race_state&) const = default;
};

// The files of the current race, made whole by the race-start check from the workspace and the
// race (calendar.cpp); a later check makes them afresh.
struct race_paths {
    std::string nascar_path;    // trucks\ct1999.lst
    std::string drivers_path;   // trucks\veltora.lst
    std::string stn_qual_path;  // the simulator's qualifying results, NNqual.stn
    std::string stn_race_path;  // the simulator's race results, NNrace.stn
    std::string track_data;     // the track's data file, tracks\T\T.dat
    std::string bin_path;       // the saved game in the track's folder
    std::string grid_path;      // the race update's grid.txt
    std::string qual_path;      // the race update's qual.txt
    std::string gameopts_path;  // the simulator's options file
    std::string new_path;       // the race report in the util directory
    std::string standing_res;   // the standings report's file name
    std::string qual_r2;        // the qualifying report's file name

    bool operator==(const race_paths&) const = default;
};

// The paths of race `race` in the workspace `ws` but the two the track names (bin_path and
// track_data, which the race-start check adds once it has found the track).
race_paths race_paths_of(const workspace_state& ws, std::uint8_t race);

// The field read for the race and what the sessions change in its car files (field.cpp, grid.cpp,
// race_settings.cpp).
struct field_state {
    std::array<drivers, max_field> qual_order{};
    drivers temporary{};
    std::array<cars, max_field> car{};
    std::array<cars, max_field> car_backup{};
    std::int32_t counter = 0;
    std::string missing_cars;
    std::string user_name;  // the player
    std::uint8_t time_speed = 1;
    // Whether the last read_player_speed found the player's line in the qualifying results.
    bool player_result_found = false;
    // The trucks' own values are back and synced: the car record goes with the next rewrite of
    // the journal (the options record's, right after the race), not in a rewrite of its own.
    bool cars_put_back = false;
};

// The simulator's options as a session patches them and puts them back (carset.cpp).
struct options_patch {
    std::array<std::uint8_t, options_file::image_size> g_opts{};
    std::array<std::uint8_t, options_file::image_size> old_g_opts{};
    std::size_t old_g_opts_size = 0;  // bytes of old_g_opts the options file really held
    bool options_journaled = false;   // the options record of the running session is written
};

// The season's table of driver records and how the standings score and merge it
// (standings.cpp, the season tools).
struct season_records {
    static constexpr std::array<std::int32_t, max_field> points_table = {
        175, 170, 165, 160, 155, 150, 146, 142, 138, 134, 130, 127, 124, 121,
        118, 115, 112, 109, 106, 103, 100, 97,  94,  91,  88,  85,  82,  79,
        76,  73,  70,  67,  64,  61,  58,  55,  52,  49,  46,  43};

    std::vector<drivers> drivers_data = std::vector<drivers>(season_table);
    // The fewest season records whose report, season file and page the standings put together
    // on threads of their own: at 40 records a thread cost more than it saved, at 1,000 the two
    // ways took the same. Tests move it to take either way.
    std::size_t background_rows = 1000;
    // An undo or an archive that could not be completed was told and the season put back.
    bool season_step_dropped = false;
};

}  // namespace velt
