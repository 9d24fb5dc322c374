// The season check: for the current race and every later race of the calendar, the checks the
// race start will run and the ones the sessions will meet, done now and reading only, so that a
// race update that is incomplete is found before race night. Each problem is told in the words
// of the notice the program would give then, and is known by its kind, which never depends on
// those words.
#pragma once

#include <string>
#include <vector>

#include "formats/edition.hpp"
#include "host.hpp"
#include "season_problem.hpp"

namespace velt::season_check {

struct problem {
    season_problem kind{};  // what is wrong, whatever the words
    int race = 0;           // 0: the season as a whole (the state file)
    std::string file;       // DOS path of the file at fault
    std::string what;       // one line
};

struct result {
    int races_checked = 0;
    std::vector<problem> problems;
    bool season_over = false;  // the current race is past the calendar's last: none to check
};

// Checks the season of the util directory, which is the host's current directory, as `ed` would
// run it. Nothing on the disk changes: every write the engine would make is refused.
result check(host& h, const edition& ed);

// One problem as a line: "race 04: <file>: <what>" ("season: ..." for the state file).
std::string line(const problem& p);

// "6 races checked: 2 problems in race 04", "6 races checked: no problems"; after the season's
// last race "The season is over: no race is left to check".
std::string summary(const result& r);

}  // namespace velt::season_check
