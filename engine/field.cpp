// The field of the current race: the entry list in the TRUCKS directory names one car file per
// truck, entry 0 the player's. check_cars tells which of them are missing, read_drivers2 loads
// the field into `car` and `drivers_data`, and the missing-trucks report tells the user.
#include <algorithm>

#include "engine.hpp"
#include "formats/ascii.hpp"
#include "formats/car_file.hpp"
#include "formats/entry_list.hpp"
#include "notices/field_notices.hpp"
#include "text_file.hpp"
#include "trust/path_safety.hpp"

namespace velt {
namespace {}  // namespace

std::string engine::trucks_dir() const {
    // The entry list's own name ends the path; a folder of the same name above it is no cut.
    return paths.drivers_path.substr(0, paths.drivers_path.rfind(entry_list::file_name));
}

int engine::check_cars() {
    lineup.missing_cars.clear();
    file_id f = hs.open(paths.drivers_path, open_mode::read_write);
    if (f == no_file) return 0;
    entry_list_io::entry_reader entries(hs, f, hs.length(f));
    std::string dir = trucks_dir();
    std::string name;
    for (std::uint32_t i = 0; i < current.number_of_cars; ++i) {
        if (!entries.next(name)) break;
        if (name.empty()) continue;  // names no file
        // The list comes from a downloaded race update and its names become paths that the race
        // settings write into: a name that could reach outside TRUCKS, or that no simulator car
        // file could have, never reaches the file system; it counts as a missing truck. So does a
        // car file that is a link leading out of TRUCKS.
        auto path = path_safety::child(dir, name);
        if (path && hs.exists(*path) && !hs.link_outside(*path)) continue;
        if (!lineup.missing_cars.empty()) lineup.missing_cars += ", ";
        lineup.missing_cars += ascii::upper(name);
    }
    hs.close(f);
    return lineup.missing_cars.empty() ? 0 : 1;
}

int engine::read_drivers2() {
    hs.operation_starts();  // the qualifying evaluation begins here
    if (check_cars() == 1) return 1;
    file_id f = hs.open(paths.drivers_path, open_mode::read_write);
    if (f == no_file) {
        current.number_of_cars = 0;
        lineup.counter = 0;
        return 0;
    }
    entry_list_io::entry_reader entries(hs, f, hs.length(f));
    std::string dir = trucks_dir();
    // The field is read into a copy first: a truck file that cannot be read leaves the tables as
    // they were, as a missing truck does.
    std::vector<cars> field;
    std::string name;
    std::uint32_t limit = std::min<std::uint32_t>(current.number_of_cars, max_field);
    bool ended = false;
    for (std::uint32_t i = 0; i < limit; ++i) {
        if (!entries.next(name) || name.empty()) {
            ended = true;
            break;
        }
        cars c;
        c.CAR_name = name;
        std::string path = path_safety::child(dir, name).value_or(dir + name);
        bool opened = false;
        if (!car_file_io::read(hs, path, ed, c, &opened)) {
            // The truck is there: the one notice names the file and why it cannot be used, and
            // it is no missing truck (the missing-trucks report and missing.txt stay silent).
            const std::string reason = opened ? std::string() : hs.last_error();
            hs.close(f);
            lineup.missing_cars.clear();
            if (opened)
                show(fill_row(field_notices::unreadable_truck, {path}));
            else
                show(field_notices::unopenable_truck(path, reason));
            return 1;
        }
        field.push_back(c);
    }
    hs.close(f);
    for (std::size_t i = 0; i < field.size(); ++i) {
        lineup.car[i] = field[i];
        drivers& d = scores.drivers_data[i];
        d.driver_number = ed.record_int(lineup.car[i].car_number);
        d.driver_name = lineup.car[i].full_name.substr(0, driver_name_chars);
        d.short_name = lineup.car[i].name.substr(0, short_name_chars);
    }
    if (ended) current.number_of_cars = std::uint32_t(field.size());
    lineup.counter = ed.record_int(std::int64_t(field.size()));
    return 0;
}

int engine::report_missing_trucks(missing_occasion occasion) {
    // A truck that is there but cannot be read has been told by read_drivers2 already.
    if (lineup.missing_cars.empty()) return 0;
    show(fill_row(field_notices::missing_trucks(occasion), {lineup.missing_cars}));
    // The DOS edition's message window has no room for the names: they go to a file in the util
    // directory, which the user reads after leaving the program.
    if (!ed.dos_frontend) return 0;
    return files.replace_file(
        util_file(field_notices::missing_file_name),
        dos_text_encode(fill(field_notices::missing_file_text, {lineup.missing_cars})));
}

int engine::check_field_size() {
    if (current.number_of_cars <= max_field) return 0;
    race_start_told.push_back(season_problem::too_many_trucks);
    show(fill_row(field_notices::too_many_trucks,
                  {std::to_string(current.number_of_cars), std::to_string(max_field)}));
    return 1;
}

}  // namespace velt
