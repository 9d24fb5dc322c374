// Outcomes in tests: printed by name when an expectation fails, and as the codes the scripted
// runs report (a run's status names the step that stopped it by a code of its own).
#pragma once

#include <ostream>

#include "outcome.hpp"

namespace velt {

inline void PrintTo(outcome o, std::ostream* os) {
    *os << name_of(o);
}

namespace test {

// The code of an outcome as the engine's steps give it (outcome_of read backwards): 0 done,
// 1 refused or unsuccessful or no race report, 2 missing files or an unreadable season file,
// 3 a failed write, 4 the screen lost.
constexpr int code_of(outcome o) {
    switch (o) {
        case outcome::done:
            return 0;
        case outcome::refused:
        case outcome::unsuccessful:
        case outcome::results_unmatched:
        case outcome::no_race_report:
            return 1;
        case outcome::missing_trucks:
        case outcome::missing_race_files:
        case outcome::season_unreadable:
            return 2;
        case outcome::write_failed:
            return 3;
        case outcome::screen_lost:
            return 4;
    }
    return -1;
}

}  // namespace test
}  // namespace velt
