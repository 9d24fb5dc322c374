// One run of the program over a weekend, as a front-end drives the engine: start (with the
// journal's recovery), then the sessions the disk says are still to do, then the standings.
// Used for the uninterrupted run, the runs that are broken at a write point and the runs that
// finish the weekend after them.
#pragma once

#include <filesystem>
#include <string>

#include "formats/edition.hpp"
#include "host.hpp"
#include "scripted_frontend.hpp"

namespace velt::test {

// A copy of a weekend's util and simulator directories, always at the same place (so that the
// paths stored in the state file and the journal are the same in every run).
struct weekend_tree {
    std::filesystem::path root;  // holds util/ and sim/
    std::string util_dos() const;
    std::string sim_dos() const;
};

// Writes sim/velsim.ctl for the session of `race`.
void stand_in_control(const weekend_tree& t, const edition& ed, int race,
                      const std::string& session);

// Plays what is left of the weekend of `race`: 0 when the weekend is done (also when the start
// finds the season already past it), else the outcome of the step that stopped it (a code of
// 100 and more names a step that no write can fail).
int play_weekend(host& h, scripted_frontend& fe, const edition& ed, const weekend_tree& t,
                 int race);

// The same, except that a handler that ends with a failed write (3) is run again once in the same
// run, as a user clicks the button again: what it returns then decides the run.
int play_weekend_clicking_again(host& h, scripted_frontend& fe, const edition& ed,
                                const weekend_tree& t, int race);

}  // namespace velt::test
