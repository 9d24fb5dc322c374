// The control file, velsim.ctl in the simulator directory: what the stand-in is to do beyond
// what race.cfg tells it. One setting a line, "key = value"; "#" starts a comment; blank lines
// are skipped; keys and words are lower case.
//
//   mode       = scripted | interactive | automatic
//                                         scripted follows this file and asks nothing (tests);
//                                         interactive offers the season's races (the demo);
//                                         automatic runs, without asking, the session that
//                                         interactive would offer, saving as `save` says (the
//                                         demo played by a script)
//   edition    = veltwin | veltdos | corvel_t
//                                         the saved game: truksave.biw from byte 36 (veltwin),
//                                         racesave.bin from 314 (veltdos), truksave.bin from 314
//                                         (corvel_t)
//   saved_game = NAME                     optional: another saved game name in the track directory
//   slot_base  = N                        optional: another first lap-time slot
//   track      = T                        scripted: the track, tracks\T\ in the simulator dir
//   session    = qualify | race           scripted: which session runs
//   race       = N                        scripted: the race number, NN of NNqual.stn/NNrace.stn
//   form       = speed | time             scripted: how NNqual.stn gives the lap
//   length     = MILES                    optional: the track's length (default from its name)
//   lap        = SECONDS                  optional: an average truck's qualifying lap
//                                         (default: the length at 150 an hour)
//   laps       = N                        optional: race length in laps, 1 to 999 (default: 150
//                                         miles' worth, at least 20)
//   save       = all | game | results | none | broken
//                                         what the session saves (see save_choice)
//   seed       = N                        the generator's seed (unsigned, default 1)
//   log        = NAME                     optional: a log file in the simulator dir (appended)
//   skill      = 0 ... 100                optional: the player's driving in qualifying (the
//                                         demo's setting), from 3 % slower than an average
//                                         truck at 0 to 3 % faster at 100; without it the
//                                         player's lap comes from the car file
//   season     = N T speed|time [MILES [SECONDS]]
//                                         interactive: one line per race of the season, in order
//
// In scripted mode track, session and race are required; in interactive mode at least one
// season line is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velt::sim {

inline constexpr std::string_view control_file_name = "velsim.ctl";

enum class run_mode { scripted, interactive, automatic };
enum class session_kind { qualify, race };
enum class lap_form { speed, time };

// What a session saves. Qualifying: all = the saved game and NNqual.stn; game = only the saved
// game; results = only NNqual.stn; none = nothing; broken = a saved game cut before its first
// slot and an NNqual.stn without the player's line. Race: all and results = NNrace.stn; game
// and none = nothing (a race left unfinished); broken = NNrace.stn cut inside its header.
enum class save_choice { all, game, results, none, broken };

// The simulator edition the stand-in plays: where its saved game lies and where the lap-time
// slots begin.
struct game_file {
    std::string name;
    std::uint32_t slot_base = 0;
};
std::optional<game_file> edition_game_file(std::string_view edition);

// A track's measures; zero means "from the track's name" (see pace.hpp).
struct track_info {
    std::string name;
    double length = 0;  // miles
    double lap = 0;     // seconds, an average truck's qualifying lap
};

struct season_race {
    int number = 0;
    track_info track;
    lap_form form = lap_form::speed;
};

struct control {
    run_mode mode = run_mode::scripted;
    game_file game;  // from edition, saved_game, slot_base
    bool has_edition = false;
    track_info track;
    std::optional<session_kind> session;
    int race = 0;
    lap_form form = lap_form::speed;
    int laps = 0;  // 0: from the track
    save_choice save = save_choice::all;
    std::uint64_t seed = 1;
    std::string log;
    std::optional<int> skill;
    std::vector<season_race> season;
};

struct control_result {
    std::optional<control> value;
    std::string error;  // "velsim.ctl line 3: ..." when value is empty
};

// Parses the text of a control file (line ends "\n" or "\r\n").
control_result parse_control(std::string_view text);

std::string_view save_choice_name(save_choice s);
std::string_view form_name(lap_form f);

}  // namespace velt::sim
