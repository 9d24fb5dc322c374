// The season engine behind the main window: each operation passes straight to the engine.
#pragma once

#include "engine.hpp"
#include "season.hpp"

namespace velt::win {

class engine_season final : public season {
  public:
    engine_season(const edition& ed, frontend& fe, host& hs) : e_(ed, fe, hs) {}

    int hold_season() override { return e_.hold_season(e_.ed.name); }
    int load_state() override { return e_.load_state(); }
    int recover() override { return e_.recover(); }
    int check_race_start() override { return e_.check_race_start(); }
    int make_car_patches() override { return e_.make_car_patches(); }
    int qualify() override { return e_.qualify(); }
    int read_drivers2() override { return e_.read_drivers2(); }
    void read_player_speed() override { e_.read_player_speed(); }
    int get_qualify_times() override { return e_.get_qualify_times(); }
    int write_grid() override { return e_.write_grid(); }
    int race() override { return e_.race(); }
    int copy_race_report() override { return e_.copy_file(e_.stn_race_path); }
    int standings() override { return e_.standings(); }
    int store_next_race() override { return e_.store_next_race(); }
    void report_missing_trucks(missing_occasion o) override { e_.report_missing_trucks(o); }
    std::vector<std::string> check_season() override;
    int undo_standings() override { return e_.undo_standings(); }
    int new_season() override { return e_.new_season(); }
    int last_scored_race() override { return e_.race_number > 0 ? e_.race_number - 1 : 0; }
    std::string standings_event(int race) override { return e_.standings_event(race); }
    std::string next_archive_dir() override;
    std::string no() const override { return e_.no; }
    std::string event_name() const override { return e_.event_name; }
    std::string track_file() const override { return e_.track_file; }
    std::string shown(const std::string& path) const override { return e_.shown(path); }
    std::optional<std::vector<std::string>> report_lines(const std::string& name,
                                                         std::size_t max_chars) override {
        return e_.report_lines(name, max_chars);
    }
    host& disk() override { return e_.hs; }

  private:
    engine e_;
};

// The season of a program: the engine over this machine's disk.
season_maker engine_maker(const edition& ed, host& hs);

}  // namespace velt::win
