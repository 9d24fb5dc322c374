// The season engine behind the main window: each operation passes straight to the engine.
#pragma once

#include "engine.hpp"
#include "season_interface.hpp"

namespace velt::win {

// Adapts the engine to the interface the main window works with. It adds no checks and enforces no
// order of calls: the window itself must hold the season, load the state and recover before it
// runs a session. The front-end and the host are only borrowed, so both must outlive this object.
class engine_season final : public season {
  public:
    engine_season(const edition& ed, frontend& fe, host& hs) : ed_(ed), hs_(hs), e_(ed, fe, hs) {}

    outcome hold_season() override { return e_.hold_season(ed_.name); }
    outcome load_state() override { return e_.load_state(); }
    outcome recover() override { return e_.recover(); }
    outcome check_race_start() override { return e_.check_race_start(); }
    outcome make_car_patches() override { return e_.make_car_patches(); }
    outcome qualifying_session() override { return e_.qualifying_session(); }
    outcome race_session() override { return e_.race_session(); }
    outcome standings_session() override { return e_.standings_session(); }
    outcome store_next_race() override { return e_.store_next_race(); }
    std::vector<std::string> check_season() override;
    outcome undo_standings() override { return e_.undo_standings(); }
    outcome new_season() override { return e_.new_season(); }
    // The view's race number is the race to be run next, so the last scored one is the number
    // before it: 5 gives 4. Both 1 and anything below give 0, which means no race has been scored.
    int last_scored_race() override {
        const int race = e_.view().race_number;
        return race > 0 ? race - 1 : 0;
    }
    std::string standings_event(int race) override { return e_.standings_event(race); }
    std::string next_archive_dir() override;
    session_view view() const override { return e_.view(); }
    std::string shown(const std::string& path) const override { return e_.shown(path); }
    std::optional<std::vector<std::string>> report_lines(const std::string& name,
                                                         std::size_t max_chars) override {
        return e_.report_lines(name, max_chars);
    }
    // Hands out the very host the engine was built with, so the window's file checks and the
    // engine work on the same disk.
    host& disk() override { return hs_; }

  private:
    const edition ed_;
    host& hs_;
    engine e_;
};

// The season of a program: the engine over this machine's disk.
season_maker engine_maker(const edition& ed, host& hs);

}  // namespace velt::win
