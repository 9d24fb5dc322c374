#include "engine_paths.hpp"

namespace velt::test {

workspace_state workspace_part(const workspace& w) {
    workspace_state s;
    s.start_path = w.util_dos;
    s.current_dir = engine::lower(w.util_dos);
    s.simulator_dir = engine::lower(w.sim_dos);
    s.game_exe = engine::lower(w.exe_name);
    return s;
}

race_state race_part(int race, std::uint32_t number_of_cars, std::string event_name,
                     std::string track_file) {
    race_state r;
    r.race_number = std::uint8_t(race);
    r.no = two_digits(race);
    r.event_name = std::move(event_name);
    r.track_file = std::move(track_file);
    r.number_of_cars = number_of_cars;
    return r;
}

void enter_race(engine& e, race_state r) {
    e.current = std::move(r);
    e.paths = race_paths_of(e.ws, e.current.race_number);
}

void preset_paths(engine& e, const workspace& w, race_state race) {
    e.ws = workspace_part(w);
    enter_race(e, std::move(race));
    if (e.current.track_file.empty()) return;
    const std::string track_folder =
        e.ws.simulator_folder() + "tracks\\" + engine::lower(e.current.track_file) + "\\";
    e.paths.bin_path = track_folder + std::string(e.ed.saved_game);
    e.paths.track_data = track_folder + engine::lower(e.current.track_file) + ".dat";
}

void preset_paths(engine& e, const workspace& w, int race, std::uint32_t number_of_cars) {
    preset_paths(e, w, race_part(race, number_of_cars));
}

void field_of(engine& e, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
        e.scores.drivers_data[k].driver_number = std::int32_t(k + 1);
        e.scores.drivers_data[k].driver_name = "Driver " + two_digits(int(k + 1));
    }
    e.lineup.counter = std::int32_t(n);
}

}  // namespace velt::test
