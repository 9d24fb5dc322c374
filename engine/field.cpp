// The field of the current race: the entry list in the TRUCKS directory names one car file per
// truck, entry 0 the player's. check_cars tells which of them are missing, read_drivers2 loads
// the field into `car` and `drivers_data`, and the missing-trucks report tells the user.
#include <algorithm>
#include <optional>

#include "engine.hpp"
#include "formats/ascii.hpp"
#include "formats/car_file.hpp"
#include "formats/entry_list.hpp"
#include "notices/field_notices.hpp"
#include "text_file.hpp"
#include "trust/path_safety.hpp"

namespace velt {

std::string engine::trucks_dir() const {
    // The entry list's own name ends the path; a folder of the same name above it is no cut.
    return paths.drivers_path.substr(0, paths.drivers_path.rfind(entry_list::file_name));
}

namespace {

// Whether the car file at `path` counts as there: check_cars' test. A name that could reach
// outside TRUCKS, or that no simulator car file could have, never reaches the file system and
// counts as a missing truck; so does a car file that is a link leading out of TRUCKS.
// One look at the name tells all but a link: only a link is followed to see where it leads.
bool truck_present(host& h, const std::optional<std::string>& path) {
    if (!path) return false;
    switch (h.kind_of(*path)) {
        case entry_kind::missing:
            return false;
        case entry_kind::link:
            return h.exists(*path) && !h.link_outside(*path);
        default:
            return true;
    }
}

void add_missing(std::string& missing, const std::string& name) {
    if (!missing.empty()) missing += ", ";
    missing += ascii::upper(name);
}

}  // namespace

int engine::check_cars() {
    lineup.missing_cars.clear();
    file_id f = hs.open(paths.drivers_path, open_mode::read_write);
    if (f == no_file) return 0;
    // The list comes from a downloaded race update and its names become paths that the race
    // settings write into (see truck_present).
    entry_list_io::entry_reader entries(hs, f);
    std::string dir = trucks_dir();
    std::string name;
    for (std::uint32_t i = 0; i < current.number_of_cars; ++i) {
        if (!entries.next(name)) break;
        if (name.empty()) continue;  // names no file
        if (!truck_present(hs, path_safety::child(dir, name)))
            add_missing(lineup.missing_cars, name);
    }
    hs.close(f);
    return lineup.missing_cars.empty() ? 0 : 1;
}

void engine::close_open_cars() {
    for (file_id f : open_cars) hs.close(f);
    open_cars.clear();
}

int engine::read_drivers2(bool keep_open) {
    hs.operation_starts();  // the qualifying evaluation begins here
    close_open_cars();
    lineup.missing_cars.clear();
    file_id f = hs.open(paths.drivers_path, open_mode::read_write);
    if (f == no_file) {
        current.number_of_cars = 0;
        lineup.counter = 0;
        return 0;
    }
    // One pass over the list does check_cars' test and the read: a car file that opens is there
    // (the open refuses what the test refuses, a link leading out of TRUCKS), so only one that
    // does not open is tested, to tell a missing truck from one that is there but cannot be
    // used. Every missing truck is named, as check_cars names them, before any truck that cannot
    // be read is told.
    entry_list_io::entry_reader entries(hs, f);
    std::string dir = trucks_dir();
    // The field is read into a copy first: a truck file that cannot be read leaves the tables as
    // they were, as a missing truck does.
    std::vector<cars> field;
    std::vector<file_id> opened_files;
    std::string name;
    const std::uint32_t limit = std::min<std::uint32_t>(current.number_of_cars, max_field);
    bool ended = false;  // the field ends before `limit`: an empty entry or the list's end
    // The first truck that is there but cannot be used, and why; nothing more is read after it.
    std::optional<std::string> bad_path;
    bool bad_opened = false;
    std::string bad_reason;
    for (std::uint32_t i = 0; i < current.number_of_cars; ++i) {
        if (!entries.next(name)) {
            if (i < limit) ended = true;
            break;
        }
        const bool reading = i < limit && !ended && !bad_path;
        if (name.empty()) {
            if (i < limit) ended = true;
            continue;  // names no file
        }
        auto path = path_safety::child(dir, name);
        if (!reading || !path) {
            if (!truck_present(hs, path)) add_missing(lineup.missing_cars, name);
            continue;
        }
        cars c;
        c.CAR_name = name;
        file_id car = hs.open(*path, open_mode::read_write);
        if (car == no_file) {
            const std::string reason = hs.last_error();
            if (!truck_present(hs, path)) {
                add_missing(lineup.missing_cars, name);
                continue;
            }
            bad_path = *path;
            bad_reason = reason;
            continue;
        }
        if (!car_file_io::read_open(hs, car, ed, c)) {
            hs.close(car);
            bad_path = *path;
            bad_opened = true;
            continue;
        }
        opened_files.push_back(car);
        field.push_back(c);
    }
    hs.close(f);
    if (!lineup.missing_cars.empty() || bad_path || !keep_open) {
        for (file_id car : opened_files) hs.close(car);
        opened_files.clear();
    }
    if (!lineup.missing_cars.empty()) return 1;
    if (bad_path) {
        // The truck is there: the one notice names the file and why it cannot be used, and it is
        // no missing truck (the missing-trucks report and missing.txt stay silent).
        if (bad_opened)
            show(fill_row(field_notices::unreadable_truck, {*bad_path}));
        else
            show(field_notices::unopenable_truck(*bad_path, bad_reason));
        return 1;
    }
    open_cars = std::move(opened_files);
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
