// The workspace the benchmarks run on: a season of 40-truck races with everything the simulator
// leaves behind already in place (the qualifying results, the saved game, the race results), so
// that a session's simulator run can do nothing and the engine's own work is all that is timed.
// Races 1 to 4 are driven at construction, so race 5 starts with a season file, the reports of
// four races and a season page, as a weekend in the middle of a season does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine.hpp"
#include "formats/edition.hpp"
#include "host.hpp"
#include "notices/frontend.hpp"
#include "workspace.hpp"

namespace velt::bench {

inline constexpr int field_size = 40;
inline constexpr int races_in_calendar = 6;
inline constexpr int benchmark_race = 5;
inline constexpr const char* track_name = "tst";

// Answers every notice with OK and every prompt with nothing, and keeps nothing: a front-end
// that costs the engine nothing however often it runs.
class silent_frontend final : public notices_only_frontend {
  public:
    int message(const notice& n) override;
    int errors = 0;  // notices with the error icon: an operation that should not have failed
};

// How the races before the benchmarked one come about: each driven by the engine, or the first
// few driven and the others' reports written from theirs (a race late in a long season: driving
// 249 races, each standings reading every earlier race's reports, would take minutes).
enum class earlier_races { driven, written };

class season_workspace {
  public:
    // The season at the start of race `race` (races 1 to race - 1 driven); with `drivers` (at
    // least 40) the season file holds that many drivers from before race 1 (season_of), so that
    // the reports of every earlier race list them all.
    explicit season_workspace(const edition& ed, int race = benchmark_race, int drivers = 0,
                              earlier_races earlier = earlier_races::driven);

    test::workspace ws;
    std::vector<test::truck> trucks;

    const int race;  // the race the benchmarks run

    // Puts back the state file, the season file, the saved game and the list in TRUCKS as they
    // were before `race`, so that every run of a benchmark starts from the same files.
    void reset();
    // A season file of `drivers` lines (at least 40): the race's 40 drivers spread evenly among
    // others who did not start it, totals with many ties. It replaces the season file that
    // reset() puts back.
    void season_of(int drivers);
    // Results files of `race` (the simulator's qualifying and race results) of `lines` lines:
    // the rows, then lines that no step reads, as a long results file holds.
    void long_results(int lines);
    // `seasons` seasons archived below the util directory (seasons\1\ on), as the new season
    // leaves them, each of the same `drivers` drivers (at least 40) with races_in_calendar races
    // of 40 of them: the career page reads every one. Replaces the ones made before.
    void archived_seasons(int seasons, int drivers);

  private:
    void write_earlier_races(int driven);
    static constexpr const char* trucks_list = "sim/trucks/veltora.lst";
    std::string state_bytes_, season_bytes_, saved_game_bytes_, trucks_list_bytes_, grid_bytes_;
    std::optional<std::string> digest_bytes_;  // the season digest the earlier races left
};

// A weekend as the front-ends run it, without the two simulator runs: start, qualification and
// its evaluation, race, filing of the race report, standings and the next race. Returns the first
// outcome that was not 0 (a failing step), or 0.
// `between` (when given) is called between the engine's operations, so that a recording can
// tell its phases apart. The start includes recover(), which both front-ends call after
// load_state.
int weekend(engine& e, const std::function<void()>& between = {});

// An operation's outcome as the benchmarks count it: 0 when done, else 1.
inline int code(outcome o) {
    return o == outcome::done ? 0 : 1;
}

// The start: load_state and check_race_start; then make_car_patches.
int start(engine& e);
// qualify() and the evaluation that follows it.
int qualifying(engine& e);
int evaluation(engine& e);  // read_drivers2, read_player_speed, get_qualify_times, write_grid

}  // namespace velt::bench
