// The race number as the season's files, folders and texts name it ("05" in 05race.stn and
// races\05\).
#pragma once

#include <string>

namespace velt {

// The race number as text of at least two digits, as "%02d" prints it.
inline std::string race_text(int race) {
    return race < 10 && race >= 0 ? "0" + std::to_string(race) : std::to_string(race);
}

}  // namespace velt
