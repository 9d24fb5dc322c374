// One session of the stand-in, qualifying or race, from what the season manager gave the
// simulator to the files the player saves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control.hpp"
#include "host.hpp"
#include "inputs.hpp"

namespace velt::sim {

struct session_request {
    game_file game;
    track_info track;
    session_kind kind = session_kind::qualify;
    int race = 1;
    lap_form form = lap_form::speed;
    save_choice save = save_choice::all;
    std::uint64_t seed = 1;
    int laps = 0;
    std::optional<int> skill;  // the player's qualifying from the skill setting (control.hpp)
    bool remember = false;     // a qualifying that saves keeps its memory (session_memory.hpp)
};

session_request scripted_request(const control& c);

struct session_report {
    bool ran = false;   // the session ran (its track directory or saved game was there)
    bool ok = false;    // it ran and saved what it was asked to
    std::string error;  // why the session did not run or could not save
    std::vector<std::string> saved;  // files written, relative to the simulator directory
    std::vector<std::string> lines;  // what happened, in the user's words
};

// Runs the session in the simulator directory `sim_dir` (DOS path). Nothing is written when the
// track directory (qualifying) or the saved game (race) is missing. Files of earlier sessions
// that this one does not save are left as they are.
session_report run_session(host& h, std::string_view sim_dir, const inputs& in,
                           const session_request& req);

// Paths below the simulator directory.
std::string track_dir(const session_request& req);        // tracks\T
std::string saved_game_path(const session_request& req);  // tracks\T\<saved game>
std::string qual_results_name(int race);                  // NNqual.stn
std::string race_results_name(int race);                  // NNrace.stn

// "1st", "2nd", "12th".
std::string ordinal(int n);

}  // namespace velt::sim
