#include "weekend_script.hpp"

#include <fstream>

#include "engine.hpp"
#include "outcome_codes.hpp"
#include "text_file.hpp"
#include "workspace.hpp"

namespace fs = std::filesystem;

namespace velt::test {

std::string weekend_tree::util_dos() const {
    return dos_path_from_native((root / "util").string());
}
std::string weekend_tree::sim_dos() const {
    return dos_path_from_native((root / "sim").string());
}

void stand_in_control(const weekend_tree& t, const edition& ed, int race,
                      const std::string& session) {
    std::string text = "mode = scripted\nedition = " + std::string(ed.name) +
                       "\ntrack = " + (race % 2 == 1 ? "dust" : "lakes") +
                       "\nsession = " + session + "\nrace = " + std::to_string(race) +
                       "\nform = " + (race % 2 == 1 ? "speed" : "time") +
                       "\nlength = 1.5\nseed = " + std::to_string(10 + race) + "\nsave = all\n";
    std::ofstream(t.root / "sim" / "velsim.ctl", std::ios::binary) << dos_text_encode(text);
}

namespace {

// One run of the program over a weekend: its start, then the handlers of the front-ends as the
// user clicks them, each as a front-end runs it (the standings handler refuses a second run once
// it has tried to advance the season, as the front-ends' flags do).
class weekend_run {
  public:
    weekend_run(host& h, scripted_frontend& fe, const edition& ed, const weekend_tree& t, int race)
        : e_(ed, fe, h), ed_(ed), t_(t), race_(race) {
        native_host().change_directory(t.util_dos());
    }
    ~weekend_run() { e_.close_state_file(); }

    // 0: the weekend goes on; 1: nothing is left to do (the season is past this race); else the
    // outcome that ended the run.
    int start() {
        if (int r = code_of(e_.hold_season(ed_.name)); r != 0) return r;
        if (int r = code_of(e_.load_state()); r != 0) return 100 + r;
        if (int r = code_of(e_.recover()); r != 0) return r;
        if (e_.current.race_number != race_) return 1;
        if (int r = code_of(e_.check_race_start()); r != 0) return 200 + r;
        if (int r = code_of(e_.make_car_patches()); r != 0) return r;
        return 0;
    }
    bool qualified() const { return fs::exists(t_.root / "util" / (nn() + "qual_r.stn")); }
    bool raced() const { return fs::exists(t_.root / "util" / (nn() + "race.stn")); }
    int qualification() {
        stand_in_control(t_, ed_, race_, "qualify");
        if (int r = e_.qualify(); r != 0) return r;
        if (int r = e_.read_drivers2(); r != 0) return 300 + r;
        e_.read_player_speed();
        if (int r = e_.get_qualify_times(); r != 0) return 400 + r;
        return e_.write_grid();
    }
    int race_session() {
        stand_in_control(t_, ed_, race_, "race");
        if (int r = e_.race(); r != 0) return r;
        return e_.copy_file(e_.paths.stn_race_path);
    }
    int standings() {
        if (standings_done_) return 0;
        if (int r = e_.standings(); r != 0) return r;
        int r = code_of(e_.store_next_race());
        standings_done_ = true;
        return r;
    }

  private:
    std::string nn() const { return two_digits(race_); }
    engine e_;
    const edition& ed_;
    const weekend_tree& t_;
    int race_;
    bool standings_done_ = false;
};

int play(host& h, scripted_frontend& fe, const edition& ed, const weekend_tree& t, int race,
         bool again) {
    weekend_run run(h, fe, ed, t, race);
    if (int r = run.start(); r != 0) return r == 1 ? 0 : r;
    // A handler that ended with a failed write is clicked again once in the same run.
    auto click = [again](auto handler) {
        int r = handler();
        if (again && r == outcome_write_failed) r = handler();
        return r;
    };
    if (!run.qualified())
        if (int r = click([&] { return run.qualification(); }); r != 0) return r;
    if (!run.raced())
        if (int r = click([&] { return run.race_session(); }); r != 0) return r;
    int r = click([&] { return run.standings(); });
    return r;
}

}  // namespace

int play_weekend(host& h, scripted_frontend& fe, const edition& ed, const weekend_tree& t,
                 int race) {
    return play(h, fe, ed, t, race, false);
}

int play_weekend_clicking_again(host& h, scripted_frontend& fe, const edition& ed,
                                const weekend_tree& t, int race) {
    return play(h, fe, ed, t, race, true);
}

}  // namespace velt::test
