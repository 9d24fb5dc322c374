#include "engine_paths.hpp"

namespace velt::test {

void preset_paths(engine& e, const workspace& w, int race, std::uint32_t number_of_cars) {
    std::string sim = engine::lower(w.sim_dos);
    std::string nn = two_digits(race);
    e.start_path = w.util_dos;
    e.current_dir = engine::lower(w.util_dos);
    e.simulator_dir = sim;
    e.game_path = sim + "\\";
    e.game_exe = engine::lower(w.exe_name);
    e.stn_qual_path = sim + "\\";
    e.stn_race_path = sim + "\\";
    e.nascar_path = sim + "\\trucks\\ct1999.lst";
    e.drivers_path = sim + "\\trucks\\veltora.lst";
    e.gameopts_path = sim + "\\race.cfg";
    e.race_number = std::uint8_t(race);
    e.no = nn;
    std::string race_dir = e.current_dir + "\\races\\" + nn + "\\" + nn;
    e.qual_path = race_dir + "qual.txt";
    e.grid_path = race_dir + "grid.txt";
    e.number_of_cars = number_of_cars;
}

}  // namespace velt::test
