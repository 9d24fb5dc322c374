// One engine on one workspace, with the paths the start-up would give it for race 5: the small
// fixture of the engine tests.
#pragma once

#include <string>
#include <vector>

#include "engine.hpp"
#include "engine_paths.hpp"
#include "host.hpp"
#include "scripted_frontend.hpp"
#include "workspace.hpp"

namespace velt::test {

// The car file of `t` with other performance values in bytes 31 to 62.
inline std::string with_values(const truck& t, const car_values& v) {
    truck changed = t;
    changed.values = v;
    return workspace::car_file_bytes(changed);
}

struct bench {
    static constexpr int race = 5;

    explicit bench(const edition& ed, host& h = native_host()) : w(ed), e(ed, fe, h) {
        preset_paths(e, w, race, 0);
    }

    workspace w;
    scripted_frontend fe;
    engine e;
    std::vector<truck> trucks;

    // `count` trucks (tr00.trk the player, tr01.trk ...) as car files and as the entry list in
    // TRUCKS; number_of_cars as the calendar would give it.
    void field(int count) {
        trucks = workspace::field(count);
        std::vector<std::string> names;
        for (const auto& t : trucks) {
            w.car_file(t);
            names.push_back(t.file);
        }
        w.entry_list(names);
        e.current.number_of_cars = std::uint32_t(count);
    }

    std::string truck_bytes(const std::string& file) const { return w.read("sim/trucks/" + file); }
    // The DOS path of a file in TRUCKS, as the engine builds it.
    std::string truck_path(const std::string& file) const {
        return engine::lower(w.sim_dos) + "\\trucks\\" + file;
    }
};

inline std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

}  // namespace velt::test
