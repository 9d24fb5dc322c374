// How an operation the front-ends call ended. Every outcome but `done` has been told to the user
// by the engine; after `unsuccessful` and `no_race_report` the front-ends add a notice in their
// own words.
#pragma once

#include <cstdint>
#include <string_view>

namespace velt {

enum class outcome : std::uint8_t {
    done,
    // What the operation needs is not there or not allowed as the season stands (another program
    // holds the season, a start-up check failed, a season tool has nothing to do); told.
    refused,
    // The simulator run left no results to go on with; told. The user may run the session again.
    unsuccessful,
    // Trucks of the entry list are missing or cannot be read; the missing-trucks report given.
    missing_trucks,
    // The qualifying results name no result of the player's, or a truck the field does not hold;
    // told. The grid is not written.
    results_unmatched,
    // The race's grid, qualifying or points file is missing (each told).
    missing_race_files,
    // The standings were asked for before the race report was filed.
    no_race_report,
    // The season file is there but cannot be read (told).
    season_unreadable,
    // A write failed (told): the journal makes the files whole at the next start. Front-ends stop
    // the handler without a further notice and leave their session flags as they are.
    write_failed,
    // After the simulator run the front-end can show nothing more (the DOS edition's graphics
    // mode did not come back): the session ends there, with the simulator's files put back.
    screen_lost,
};

// The steps inside the engine still answer with codes: 0 done, 3 a failed write, and 1 and 2
// for what each step's own comment names. This is the one place a code becomes an outcome:
// `one` and `two` say what 1 and 2 stand for in the step at hand.
constexpr outcome outcome_of(int code, outcome one, outcome two = outcome::refused) {
    switch (code) {
        case 0:
            return outcome::done;
        case 1:
            return one;
        case 2:
            return two;
        default:
            return outcome::write_failed;
    }
}

// The outcome's name, as tests and the benchmarks print it.
constexpr std::string_view name_of(outcome o) {
    switch (o) {
        case outcome::done:
            return "done";
        case outcome::refused:
            return "refused";
        case outcome::unsuccessful:
            return "unsuccessful";
        case outcome::missing_trucks:
            return "missing_trucks";
        case outcome::results_unmatched:
            return "results_unmatched";
        case outcome::missing_race_files:
            return "missing_race_files";
        case outcome::no_race_report:
            return "no_race_report";
        case outcome::season_unreadable:
            return "season_unreadable";
        case outcome::write_failed:
            return "write_failed";
        case outcome::screen_lost:
            return "screen_lost";
    }
    return "?";
}

}  // namespace velt
