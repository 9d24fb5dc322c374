// The engine as the main window sees it: the operations its handlers call, in the engine's own
// names, and the few values it shows. The programs use engine_season (engine_season.hpp), a thin
// pass-through to the season engine; tests may put a scripted season in its place to reach
// every outcome.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/edition.hpp"
#include "host.hpp"
#include "notices/frontend.hpp"
#include "outcome.hpp"
#include "session_view.hpp"

namespace velt::win {

class season {
  public:
    virtual ~season() = default;

    // The util folder's lock for the window's whole run, before anything is written: done, or
    // another program holds the season or the lock cannot be taken (told). Seasons without a
    // disk of their own have nothing to hold.
    virtual outcome hold_season() { return outcome::done; }
    virtual outcome load_state() = 0;
    // What a process crash inside a session left behind is put back (the journal).
    virtual outcome recover() = 0;
    virtual outcome check_race_start() = 0;
    virtual outcome make_car_patches() = 0;
    // The three sessions, each whole (engine::qualifying_session and the others): the
    // missing-trucks report is the engine's, the "try again?" after an unsuccessful run the
    // window's.
    virtual outcome qualifying_session() = 0;
    virtual outcome race_session() = 0;
    virtual outcome standings_session() = 0;
    // The advance to the next race, once the standings have been told.
    virtual outcome store_next_race() = 0;

    // The season tools of the menu "Season".
    // The season check: one line per problem, then the summary.
    virtual std::vector<std::string> check_season() = 0;
    virtual outcome undo_standings() = 0;
    virtual outcome new_season() = 0;
    // The race whose standings undo would take back (0: none), and its event.
    virtual int last_scored_race() = 0;
    virtual std::string standings_event(int race) = 0;
    // Where a new season would archive this one (seasons\K\ in the util directory).
    virtual std::string next_archive_dir() = 0;

    // What the titles show of the current race (engine::view).
    virtual session_view view() const = 0;
    // A path as the notices show it: the util folder's part in lower case (engine::shown).
    virtual std::string shown(const std::string& path) const = 0;
    // The lines of a report in the util directory for a results view (engine::report_lines).
    virtual std::optional<std::vector<std::string>> report_lines(const std::string& name,
                                                                 std::size_t max_chars) = 0;
    // The disk, for the menus that ask whether a report or the season page is there.
    virtual host& disk() = 0;
};

// Makes the season once the window (the front-end) exists.
using season_maker = std::function<std::unique_ptr<season>(frontend&)>;

}  // namespace velt::win
