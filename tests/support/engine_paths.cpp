/*
 * Builds an engine's state straight from a test's values. preset_paths sets the workspace part
 * first, because enter_race derives the paths from it, and then adds the two paths that depend on
 * the track. field_of and field_part fill in the trucks and the qualifying order separately.
 */
#include "engine_paths.hpp"

namespace velt::test {

workspace_state workspace_part(const workspace& w) {
    workspace_state s;
    // Keeps the letter case given, while the three names below are lowered.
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
    // Moved in before the paths are made, as they take their number from e.current; r is spent
    // after this.
    e.current = std::move(r);
    e.paths = race_paths_of(e.ws, e.current.race_number);
}

void preset_paths(engine& e, const workspace& w, race_state race) {
    e.ws = workspace_part(w);
    enter_race(e, std::move(race));
    // Without a track, the paths stay as race_paths_of made them.
    if (e.current.track_file.empty()) return;
    const std::string track_folder =
        e.ws.simulator_folder() + "tracks\\" + engine::lower(e.current.track_file) + "\\";
    e.paths.bin_path = track_folder + std::string(e.ed.saved_game);
    e.paths.track_data = track_folder + engine::lower(e.current.track_file) + ".dat";
}

void preset_paths(engine& e, const workspace& w, int race, std::uint32_t number_of_cars) {
    preset_paths(e, w, race_part(race, number_of_cars));
}

void field_of(engine& e, const std::vector<truck>& trucks) {
    for (std::size_t i = 0; i < trucks.size(); ++i) {
        drivers& d = e.scores.drivers_data[i];
        d.driver_name = trucks[i].full_name;
        d.short_name = trucks[i].short_name;
        d.driver_number = trucks[i].number;
    }
    e.current.number_of_cars = std::uint32_t(trucks.size());
    e.lineup.counter = std::int32_t(trucks.size());
}

field_state field_part(const std::vector<drivers>& order, std::string user_name,
                       std::uint8_t time_speed) {
    field_state f;
    // Stops at the shorter of the two, so slots past a short order keep their defaults.
    for (std::size_t i = 0; i < order.size() && i < f.qual_order.size(); ++i)
        f.qual_order[i] = order[i];
    f.counter = std::int32_t(order.size());
    f.user_name = std::move(user_name);
    f.time_speed = time_speed;
    return f;
}

}  // namespace velt::test
