#include "weekend_script.hpp"

#include <fstream>

#include "engine.hpp"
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

int play_weekend(host& h, scripted_frontend& fe, const edition& ed, const weekend_tree& t,
                 int race) {
    native_host().change_directory(t.util_dos());
    engine e(ed, fe, h);
    auto stop = [&e](int code) {
        e.close_state_file();
        return code;
    };
    if (int r = e.load_state(); r != 0) return stop(100 + r);
    if (int r = e.recover(); r != 0) return stop(r);
    if (e.race_number != race) return stop(0);
    if (int r = e.check_race_start(); r != 0) return stop(200 + r);
    if (int r = e.make_car_patches(); r != 0) return r;

    const fs::path util = t.root / "util";
    const std::string nn = two_digits(race);
    if (!fs::exists(util / (nn + "qual_r.stn"))) {
        stand_in_control(t, ed, race, "qualify");
        if (int r = e.qualify(); r != 0) return r;
        if (int r = e.read_drivers2(); r != 0) return 300 + r;
        e.read_player_speed();
        if (int r = e.get_qualify_times(); r != 0) return 400 + r;
        if (int r = e.write_grid(); r != 0) return r;
    }
    if (!fs::exists(util / (nn + "race.stn"))) {
        stand_in_control(t, ed, race, "race");
        if (int r = e.race(); r != 0) return r;
        if (int r = e.copy_file(e.stn_race_path); r != 0) return r;
    }
    if (int r = e.standings(); r != 0) return r;
    return e.store_next_race();
}

}  // namespace velt::test
