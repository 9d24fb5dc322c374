// The interactive mode's view of the season: the races of the control file, which of them the
// simulator directory shows as raced (its NNrace.stn exists) or qualified (its NNqual.stn and
// the saved game exist), and what to offer first: the session the season manager prepared
// (session_memory.hpp) when the stand-in remembers its last qualifying, the race of that
// qualifying when the car files hold other values than it had, and otherwise qualifying for the
// first race not yet raced. Without a memory: the first race not yet raced, and qualifying
// unless that race is qualified.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control.hpp"
#include "host.hpp"
#include "inputs.hpp"
#include "session.hpp"

namespace velt::sim {

struct race_status {
    season_race race;
    bool qualified = false;
    bool raced = false;
    // The session the season manager prepared for this race, told by the car files against the
    // memory of the last qualifying; on one race at most.
    std::optional<session_kind> prepared;
};

// With the field `in`, the session prepared is told too.
std::vector<race_status> season_state(host& h, std::string_view sim_dir, const control& c,
                                      const inputs* in = nullptr);

// Index of the race to offer: the one prepared; else the first not raced, the last when all are.
std::size_t next_race(const std::vector<race_status>& season);
session_kind offered_session(const race_status& r);

// One line of the season list: "  3  tst       speed  qualified".
std::string season_line(const race_status& r);
// The conditions and the player, for the top of the window or screen.
std::string conditions_line(const inputs& in);

session_request interactive_request(const control& c, const season_race& r, session_kind kind,
                                    save_choice save);

}  // namespace velt::sim
