// The standings: the race report is scored with the points table and the lap-leader bonuses, the
// race is merged into the season points file, and the standings report is written.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#include "engine.hpp"
#include "formats/checksum.hpp"
#include "formats/columns.hpp"
#include "formats/race_points.hpp"
#include "formats/race_report.hpp"
#include "formats/season_file.hpp"
#include "formats/standings_report.hpp"
#include "notices/standings_notices.hpp"
#include "notices/trust_notices.hpp"
#include "page/background.hpp"
#include "page/career.hpp"
#include "page/season_page.hpp"
#include "text_file.hpp"

namespace velt {
namespace {

using race_points::lap_leader_bonus;
using race_points::most_laps_bonus;
constexpr std::int32_t top_5 = 5;
constexpr std::int32_t top_10 = 10;

// The radix sort of the standings' keys: 32-bit ranks, a byte a pass.
constexpr std::uint32_t sign_bit = 0x80000000u;
constexpr unsigned rank_bits = 32;
constexpr unsigned byte_bits = 8;
constexpr std::size_t byte_values = 256;
constexpr std::uint32_t byte_mask = 0xff;

// A season file's line as the standings write it, its line end included: the lines a season
// file's length stands for, about.
constexpr std::size_t written_line_bytes = 68;

// The season's lines are about half as long as the longest a merge reads.
constexpr std::size_t line_reserve_factor = 2;

int flag(bool b) {
    return b ? 1 : 0;
}

// Where each line of the merged season stands in it and how long its name field is, as the
// merge wrote them. When every line is whole (it ends in its line feed within load_line_chars),
// loading the season from here gives what splitting it into lines again gives, without the
// split and without scanning each name a second time.
struct merged_lines {
    struct line {
        std::size_t at = 0, size = 0, name_size = 0;
    };
    std::vector<line> lines;
    bool whole = true;

    void add(const std::string& season, std::size_t at, std::string_view name_field) {
        const std::size_t size = season.size() - at;
        whole = whole && season.back() == '\n' && size <= season_file::load_line_chars;
        lines.push_back({at, size, name_field.size()});
    }
    // A line written for a driver at the season's end, its name field found in it. The line is
    // put together in the season itself: no string of its own to allocate and copy.
    void add_written(std::string& season, const drivers& d) {
        const std::size_t at = season.size();
        season_file::append_line(season, d);
        add(season, at,
            columns::name_view(std::string_view(season).substr(at),
                               season_file::column::driver_name));
    }
};

// A first look at a line's name before the table of the race's drivers is asked: its length
// and its first and last characters, which few of a long season's other names share with one
// of the race's drivers. A name it passes is looked up; one it stops is none of theirs.
class name_filter {
  public:
    void add(std::string_view name) { bits_.set(place(name)); }
    bool may_hold(std::string_view name) const { return bits_.test(place(name)); }

  private:
    static constexpr std::size_t bits = 4096;
    static constexpr std::size_t size_factor = 31, first_factor = 7;
    static std::size_t place(std::string_view name) {
        if (name.empty()) return 0;
        return (name.size() * size_factor + std::uint8_t(name.front()) * first_factor +
                std::uint8_t(name.back())) %
               bits;
    }
    std::bitset<bits> bits_;
};

// The new season file: each old line of `old_season` (its decoded text) updated with this race
// of its driver or copied unchanged, then the lines of the drivers who start their season here.
// The old text is gone through once: a race driver is known when some line of it names him,
// which the same pass finds out.
std::string merge_season(std::string_view old_season, std::vector<drivers>& drivers_data,
                         std::size_t race_count, const edition& ed, merged_lines& merged) {
    std::string season;
    // Room for the old lines and a new line for each race driver, at once.
    season.reserve(old_season.size() + race_count * season_file::merge_line_chars);
    std::vector<bool> known(race_count, false);
    // The race's drivers by name, as same_driver compares them: each line finds its drivers at
    // once, however long the season file.
    std::unordered_map<std::string_view, std::vector<std::size_t>> by_name;
    name_filter filter;
    for (std::size_t j = 0; j < race_count; ++j) {
        const std::string_view name = season_file::compared_name(drivers_data[j].driver_name);
        by_name[name].push_back(j);
        filter.add(name);
    }
    // A line for each line of the old season, about, and one for each race driver.
    merged.lines.reserve(old_season.size() / season_file::merge_line_chars * line_reserve_factor +
                         race_count);
    std::size_t pos = 0;
    std::string_view line;
    while (season_file::next_line(old_season, pos, line, season_file::merge_line_chars)) {
        const std::string_view name_field =
            columns::name_view(line, season_file::column::driver_name);
        const std::string_view name = season_file::compared_name(name_field);
        auto found = filter.may_hold(name) ? by_name.find(name) : by_name.end();
        if (found != by_name.end())
            for (std::size_t j : found->second) known[j] = true;
        // A blank line names no driver; it is dropped rather than loaded as an empty one.
        if (columns::empty_line(line)) continue;
        if (found == by_name.end()) {
            const std::size_t at = season.size();
            season += line;
            merged.add(season, at, name_field);
            continue;
        }
        drivers& d = drivers_data[found->second.front()];
        season_file::add_line(d, line, ed);
        merged.add_written(season, d);
    }
    // A last line without its line end would run into the first new driver's line.
    if (!season.empty() && season.back() != '\n') season += '\n';

    for (std::size_t j = 0; j < race_count; ++j)
        if (!known[j]) merged.add_written(season, drivers_data[j]);
    return season;
}

// The merged season into drivers_data; the table grows when the season has more drivers, at once
// to `expected_lines` records (the lines the merge wrote) rather than step by step.
std::int32_t load_season(std::string_view season, std::vector<drivers>& drivers_data,
                         const edition& ed, std::size_t expected_lines = 0) {
    if (expected_lines > drivers_data.size()) drivers_data.reserve(expected_lines);
    std::int32_t counter = 0;
    std::size_t pos = 0;
    std::string_view line;
    while (season_file::next_line(season, pos, line, season_file::load_line_chars)) {
        if (std::size_t(counter) == drivers_data.size()) drivers_data.emplace_back();
        season_file::load_line(drivers_data[std::size_t(counter++)], line, ed);
    }
    return counter;
}

// The same from the merge's own account of its lines, when they are all whole.
std::int32_t load_merged(std::string_view season, const merged_lines& merged,
                         std::vector<drivers>& drivers_data, const edition& ed) {
    if (!merged.whole) return load_season(season, drivers_data, ed, merged.lines.size());
    if (merged.lines.size() > drivers_data.size()) drivers_data.resize(merged.lines.size());
    std::int32_t counter = 0;
    for (const merged_lines::line& l : merged.lines) {
        const std::string_view line = season.substr(l.at, l.size);
        const std::string_view name_field =
            line.substr(std::min(line.size(), season_file::column::driver_name), l.name_size);
        season_file::load_line(drivers_data[std::size_t(counter++)], line, name_field, ed);
    }
    return counter;
}

// Reads the season file whole; the reason, for the user, when it cannot be read or is longer
// than a season file of the most drivers.
std::optional<std::string> read_season(host& h, const std::string& path, std::string& bytes) {
    switch (read_whole_file(h, path, bytes, season_file::max_file_size)) {
        case whole_read::done:
            return std::nullopt;
        case whole_read::too_large:
            return trust_notice::too_large(season_file::max_file_size);
        case whole_read::failed:
            break;
    }
    return h.last_error();
}

}  // namespace

int engine::standings() {
    hs.operation_starts();
    lineup.counter = 0;
    const std::string race_report_name = current.no + std::string(race_report::file_ending);
    std::vector<race_report::row> rows;
    // The rows scored are those of the race's trucks as the calendar gives them, in every run:
    // the field that the sessions of this run cut number_of_cars to is not known to a later run
    // (a restart, the standings again after an undo), which must score the same report alike.
    const std::uint32_t race_cars = std::max(current.calendar_cars, current.number_of_cars);
    const std::size_t max_rows = std::min(
        {std::size_t(race_cars), season_records::points_table.size(), scores.drivers_data.size()});
    if (!race_report::read_rows(hs, paths.new_path, max_rows, ed, rows)) {
        show(standings_notice::race_report_missing(race_report_name));
        return outcome_no_race_report;
    }

    // Points by the row's place in the results, not by the position number it carries.
    for (const race_report::row& r : rows) {
        drivers d;
        d.finish_pos = r.finish_pos;
        d.driver_number = r.car_number;
        d.driver_name = r.driver_name;
        d.laps_completed = r.laps_completed;
        d.laps_led = r.laps_led;
        d.points = ed.record_int(season_records::points_table[std::size_t(lineup.counter)] +
                                 (r.laps_led > 0 ? lap_leader_bonus : 0));
        d.wins = flag(r.finish_pos == 1);
        d.poles = flag(r.start_pos == 1);
        d.starts = 1;
        d.top_5 = flag(r.finish_pos >= 1 && r.finish_pos <= top_5);
        d.top_10 = flag(r.finish_pos >= 1 && r.finish_pos <= top_10);
        d.best = r.finish_pos;
        d.worst = r.finish_pos;
        scores.drivers_data[std::size_t(lineup.counter++)] = std::move(d);
    }

    // The most laps led: the first record after the sort gets the bonus even when nobody led a
    // lap, and so does everyone tied with it.
    sort_laps_led(0, lineup.counter);
    for (std::size_t j = 0; j < std::size_t(lineup.counter); ++j) {
        if (j == 0 || scores.drivers_data[j].laps_led == scores.drivers_data[0].laps_led)
            scores.drivers_data[j].points =
                ed.record_int(scores.drivers_data[j].points + most_laps_bonus);
    }
    sort_points(0, lineup.counter);

    // The report's bytes, of the first `counter` records as they stand when it runs. Its texts
    // are copies, so that it may run in the background (below).
    auto report_bytes = [this, no = current.no, event = current.event_name,
                         track = current.track_file] {
        std::span<const drivers> table(scores.drivers_data.data(), std::size_t(lineup.counter));
        return dos_text_encode(standings_report::text(ed, no, event, track, table));
    };
    auto write_report = [this](const std::string& bytes, name_sync names) {
        return files.replace_file(util_file(paths.standing_res), bytes, names);
    };
    const std::string pts_path = util_file(season_file::name);
    std::string season;
    if (race_in_season(files.journal_read())) {
        // The race was merged already (a later write of the standings failed): the season file
        // holds it, and merging it again would count it twice. The report is made from it.
        std::string bytes;
        if (auto why = read_season(hs, pts_path, bytes)) {
            show(standings_notice::season_not_read(pts_path, *why));
            return 2;
        }
        lineup.counter = load_season(dos_text_decode(bytes), scores.drivers_data, ed);
        sort_points(0, lineup.counter);
        if (int r = write_report(report_bytes(), name_sync::now); r != 0) return r;
        season_page();
        return 0;
    }
    // The season file as this merge finds it: read once, for the merge and for undo. A season
    // file read only in part would lose the drivers of the rest.
    std::string season_before;
    bool kept_before_merge = false;  // what undo needs is kept (keep_season_before_merge)
    const bool had_season = hs.exists(pts_path);
    if (!had_season) {
        for (std::size_t j = 0; j < std::size_t(lineup.counter); ++j)
            season_file::append_line(season, scores.drivers_data[j]);
    } else {
        if (auto why = read_season(hs, pts_path, season_before)) {
            show(standings_notice::season_not_read(pts_path, *why));
            return 2;
        }
        // The merge needs the CPU and the copy of the season for undo (below) the disk: a long
        // season is merged on a thread of its own while the copy is written (background.hpp).
        // The copy reads only season_before, which the merge leaves as it is.
        merged_lines merged;
        background<std::int32_t> merging(
            [this, &season, &season_before, &merged] {
                season = merge_season(dos_text_decode(season_before), scores.drivers_data,
                                      std::size_t(lineup.counter), ed, merged);
                const std::int32_t lines = load_merged(season, merged, scores.drivers_data, ed);
                sort_points(0, lines);
                return lines;
            },
            season_before.size() / written_line_bytes >= scores.background_rows);
        const int kept = keep_season_before_merge(season_before, had_season);
        lineup.counter = merging.get();
        if (kept != 0) return kept;
        kept_before_merge = true;
    }

    // A long season's report, season file and page take milliseconds of CPU to put together:
    // they are made in the background while the disk takes the files before them
    // (background.hpp). drivers_data and `season` stay as they are from here on.
    const bool long_season = std::size_t(lineup.counter) >= scores.background_rows;
    background<std::string> report(report_bytes, long_season);
    struct encoded_season {
        std::string bytes;
        std::uint32_t crc = 0;
    };
    background<encoded_season> season_out(
        [&season] {
            encoded_season out{dos_text_encode(season)};
            out.crc = crc32(out.bytes);
            return out;
        },
        long_season);
    std::unique_ptr<season::page_build> page = start_season_page(true);

    // What undo needs, before the season file changes: the season file as this merge found it
    // (without one, that there was none).
    if (!kept_before_merge)
        if (int r = keep_season_before_merge(season_before, had_season); r != 0) return r;
    season_before = std::string();
    // The report goes before the season file, which goes last: until the season file is replaced
    // as a whole, a failure leaves the season as it was and the standings can be made again.
    // Their names go to the disk with the merge mark's, before the season file changes.
    const std::string report_text = report.get();
    if (int r = write_report(report_text, name_sync::later); r != 0) return r;
    // The merge mark names the new season file by its checksum: once the replacement below has
    // happened, the next start knows this race is in the season even if the program ends before
    // store_next_race, and never merges it twice.
    const encoded_season out = season_out.get();
    const std::string& season_bytes = out.bytes;
    // The career of these standings is put together from here on, while the mark, the season
    // file and the page go to the disk: it takes the season file's bytes from here, not from the
    // file, and the races the page has read.
    std::unique_ptr<career::career_build> career =
        start_career(current.race_number, page ? page->season() : nullptr, &season_bytes);
    journal::merge_record mark{current.race_number, std::uint32_t(season_bytes.size()), out.crc};
    if (int r = files.journal_append(journal::encode(mark), true); r != 0) return r;
    if (int r = files.replace_file(pts_path, season_bytes, name_sync::later); r != 0) {
        // The old season file stands: the mark names a file that is not there and is harmless.
        return r;
    }
    // The season at a glance; it never changes the season files, and a failure to write it is
    // silent.
    finish_season_page(std::move(page), name_sync::later, report_text, std::move(career));
    // One sync of the util directory puts the new season file's name on the disk, and the page's
    // with it, before store_next_race moves the race number on (it is made whether or not the
    // page could be written). Until then a cut leaves the old season file or the new one, each
    // whole, with the merge mark: the race is merged once, by the standings again or by the
    // next start.
    if (hs.sync_directory(ws.current_dir) != 0) return files.write_failed(pts_path);
    return 0;
}

bool engine::race_in_season(const journal::contents& j) {
    if (!j.merge || j.merge->race != current.race_number) return false;
    // A season file longer than the one the mark names is not it, and is not read beyond that.
    std::string season;
    return read_whole_file(hs, util_file(season_file::name), season, j.merge->season_size) ==
               whole_read::done &&
           season.size() == j.merge->season_size && crc32(season) == j.merge->season_crc;
}

namespace {

// A stable sort of records [start, count) by one key, greater first. The keys are sorted with
// the records' places by a radix sort of one byte a pass, which keeps equal keys in their order
// and costs the same however the keys lie; the records are then moved to their places: a long
// season's records are not moved about by the sort itself.
template <class Key>
void sort_by(std::vector<drivers>& table, int start, int count, Key key) {
    if (count - start < 2) return;
    const std::size_t n = std::size_t(count - start);
    // (rank, place): the greater key has the smaller rank.
    using ranked = std::pair<std::uint32_t, std::uint32_t>;
    std::vector<ranked> order(n), passed(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = {~(std::uint32_t(key(table[std::size_t(start) + i])) ^ sign_bit),
                    std::uint32_t(i)};
    for (unsigned shift = 0; shift < rank_bits; shift += byte_bits) {
        std::array<std::size_t, byte_values> at{};
        for (const ranked& o : order) ++at[(o.first >> shift) & byte_mask];
        // A byte that every rank shares orders nothing.
        if (at[(order[0].first >> shift) & byte_mask] == n) continue;
        std::size_t sum = 0;
        for (std::size_t& a : at) sum += std::exchange(a, sum);
        for (const ranked& o : order) passed[at[(o.first >> shift) & byte_mask]++] = o;
        order.swap(passed);
    }
    // The records gathered in order into a second table: the places to read from are known
    // ahead, so a long season's reads from all over the table overlap instead of each waiting
    // for the one before (as following the order's cycles in place would make them).
    drivers* const records = table.data() + start;
    std::vector<drivers> sorted;
    sorted.reserve(n);
    for (const ranked& o : order) sorted.push_back(std::move(records[o.second]));
    if (start == 0 && n == table.size())
        table.swap(sorted);
    else
        std::move(sorted.begin(), sorted.end(), records);
}

}  // namespace

// Both sorts keep equal keys in their order, as exchanging neighbours only when the later one is
// strictly ahead does, without the exchange sort's quadratic cost over a long season file.
void engine::sort_laps_led(int start, int count) {
    sort_by(scores.drivers_data, start, count, [](const drivers& d) { return d.laps_led; });
}

void engine::sort_points(int start, int count) {
    sort_by(scores.drivers_data, start, count, [](const drivers& d) { return d.points; });
}

}  // namespace velt
