// What the front-ends show of the season's current race: the titles and what the results
// screens need. A view into the engine, valid while it lives and until its next operation.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "formats/records.hpp"

namespace velt {

struct session_view {
    std::uint8_t race_number = 0;
    std::string_view race_text;  // the race number as the titles and file names give it ("05")
    std::string_view event_name;
    std::string_view track_file;
    // The qualifying order of the last qualifying session, one entry per truck of the field.
    std::span<const drivers> qualifying_order;
    // Whether qualifying is timed by speed (else by lap time).
    bool by_speed = false;
    std::string_view user_name;  // the player's name from the player file (DOS screens)
    // The util directory and the simulator's, as the season's files are found by them: views
    // that list files name them by their place there.
    std::string_view util_dir;
    std::string_view simulator_dir;
};

}  // namespace velt
