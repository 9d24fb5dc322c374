// The race car settings: before the race the real trucks get the performance ranges of the
// event's update (NN.set in the race directory); car_backup keeps the values they had, which
// restore_values writes back after the race.
#include <algorithm>
#include <optional>

#include "engine.hpp"
#include "formats/car_file.hpp"
#include "formats/columns.hpp"
#include "race_settings.hpp"
#include "text_file.hpp"
#include "trust/path_safety.hpp"

namespace velt {
namespace race_settings {
namespace {

// The columns of a line.
namespace settings_file {
constexpr std::size_t truck_number = 0;
constexpr std::size_t agression_min = 3;
constexpr std::size_t agression_max = 7;
constexpr std::size_t drag_min = 11;
constexpr std::size_t drag_max = 15;
constexpr std::size_t traction_min = 19;
constexpr std::size_t traction_max = 23;
constexpr std::size_t power_min = 27;
constexpr std::size_t power_max = 31;
constexpr std::string_view name_mark = "qual";  // of NNqual.txt, the file it lies beside
constexpr std::string_view extension = ".set";
}  // namespace settings_file

std::uint32_t value_at(std::string_view line, std::size_t col) {
    return std::uint32_t(columns::number(line, col));
}

}  // namespace

std::string settings_path(const std::string& qual_path) {
    std::size_t name_at = qual_path.rfind('\\');
    name_at = name_at == std::string::npos ? 0 : name_at + 1;
    std::size_t cut = qual_path.find(settings_file::name_mark, name_at);
    if (cut == std::string::npos) return {};
    return qual_path.substr(0, cut) + std::string(settings_file::extension);
}

std::int64_t truck_number(std::string_view line) {
    return columns::number(line, settings_file::truck_number);
}

void take_values(cars& match, std::string_view line) {
    match.agression_min = value_at(line, settings_file::agression_min);
    match.agression_max = value_at(line, settings_file::agression_max);
    match.drag_min = value_at(line, settings_file::drag_min);
    match.drag_max = value_at(line, settings_file::drag_max);
    match.traction_min = value_at(line, settings_file::traction_min);
    match.traction_max = value_at(line, settings_file::traction_max);
    match.power_min = value_at(line, settings_file::power_min);
    match.power_max = value_at(line, settings_file::power_max);
}

}  // namespace race_settings

int engine::randomize_grid() {
    journal::cars_record record;
    if (int r = race_values(record); r != 0) return r;
    if (files.journal_append(journal::encode(record)) != 0) {
        close_open_cars();
        return outcome_write_failed;
    }
    return write_race_values();
}

int engine::race_values(journal::cars_record& record) {
    // The car files stay open from their read to the race's write: what the journal keeps as
    // each truck's own values is what the file held right before the race's values go in.
    if (read_drivers2(true) == 1) return 1;
    std::size_t n = std::min<std::size_t>(current.number_of_cars, max_field);
    std::copy_n(lineup.car.begin(), n, lineup.car_backup.begin());
    const std::string dir = trucks_dir();
    take_backup_from_journal(n);

    // A missing settings file reads as an empty one: every car keeps its values.
    std::string path = race_settings::settings_path(paths.qual_path);
    text_reader settings(hs, path);
    std::string line;
    while (!path.empty() && settings.next_line(line, race_settings::line_chars)) {
        std::int64_t number = race_settings::truck_number(line);
        // The player (entry 0) never takes a line; of two entries with one number, the first.
        std::size_t i = 1;
        while (i < n && std::int64_t(lineup.car[i].car_number) != number) ++i;
        if (i >= n) continue;
        race_settings::take_values(lineup.car[i], line);
    }

    // The trucks' own values and the race's go into the journal before any car file changes.
    record = journal::cars_record{dir, {}};
    for (std::size_t i = 0; i < n; ++i)
        record.entries.push_back({lineup.car[i].CAR_name,
                                  car_file_io::stored_values(lineup.car_backup[i]),
                                  car_file_io::stored_values(lineup.car[i])});
    // This record holds from now on (the later of two): no rewrite may take it for one whose
    // values are back.
    lineup.cars_put_back = false;
    return 0;
}

int engine::write_race_values() {
    std::size_t n = std::min<std::size_t>(current.number_of_cars, max_field);
    const std::string dir = trucks_dir();
    // The files race_values read are written through their opens; without them (a field read
    // otherwise) each is opened again.
    std::vector<file_id> opened = std::move(open_cars);
    open_cars.clear();
    if (opened.size() != n) {
        for (file_id f : opened) hs.close(f);
        opened.clear();
    }
    for (std::size_t i = 0; i < n; ++i) {
        car_file_io::write_result written =
            opened.empty() ? car_file_io::write_values(
                                 hs, path_safety::child(dir, lineup.car[i].CAR_name), lineup.car[i])
                           : car_file_io::write_values_open(hs, opened[i], lineup.car[i]);
        if (!car_file_io::write_failed(written)) continue;
        int r = files.write_failed(dir + lineup.car[i].CAR_name);
        for (file_id f : opened) hs.close(f);
        // The trucks written so far get their own values back where the disk lets them; the
        // journal keeps them for the next start otherwise. A truck that refused the open was not
        // changed, one whose write failed may have been.
        restore_cars(written == car_file_io::write_result::refused ? i : i + 1);
        return r;
    }
    for (file_id f : opened) hs.close(f);
    return 0;
}

void engine::take_backup_from_journal(std::size_t n) {
    // A race left unfinished leaves the race's values in the car files, and read_drivers2 has
    // just read them as the trucks' own: the journal knows the real ones. A car file that someone
    // else changed since is taken as it is.
    std::optional<journal::cars_record> earlier = files.journal_read().cars;
    if (!earlier || earlier->trucks_dir != trucks_dir()) return;
    for (std::size_t i = 0; i < n; ++i) {
        auto path = path_safety::child(trucks_dir(), lineup.car[i].CAR_name);
        if (!path) continue;
        for (const journal::car_entry& e : earlier->entries) {
            if (e.name != lineup.car[i].CAR_name) continue;
            journal::car_values now{};
            if (car_file_io::read_values(hs, *path, now) && journal::ours(now, e))
                car_file_io::take_values(lineup.car_backup[i], e.original);
            break;
        }
    }
}

bool engine::own_values_from_journal(const journal::cars_record& record, const std::string& dir,
                                     const std::function<bool(const std::string&)>& refused) {
    bool all = true;
    for (const journal::car_entry& e : record.entries) {
        auto path = path_safety::child(dir, e.name);
        journal::car_values now{};
        // A car file someone else changed since is taken as it is.
        if (!path || !car_file_io::read_values(hs, *path, now) || !journal::ours(now, e)) continue;
        cars own;
        car_file_io::take_values(own, e.original);
        if (car_file_io::write_failed(
                car_file_io::write_values(hs, path_safety::child(dir, e.name), own, true))) {
            all = false;
            if (!refused(*path)) return false;
        }
    }
    return all;
}

int engine::put_back_journaled_cars() {
    // A race cut off before its results leaves its values in the car files for the race to go
    // on; a qualifying session run again is the trucks' own, which only the journal keeps. Every
    // file goes back and is synced before the record goes: a cut in between leaves the record
    // over files that hold its originals, which put back the same again.
    std::optional<journal::cars_record> earlier = files.journal_read().cars;
    const std::string dir = trucks_dir();
    if (!earlier || earlier->trucks_dir != dir) return 0;
    std::string refused_path;
    if (!own_values_from_journal(*earlier, dir, [&](const std::string& path) {
            refused_path = path;
            return false;
        }))
        return files.write_failed(refused_path);
    return journal_drop(journal::record_kind::cars);
}

}  // namespace velt
