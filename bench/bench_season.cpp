#include "bench_season.hpp"
#include "formats/trucks_dir.hpp"
#include "page/season_page.hpp"

#include <cstdio>
#include <filesystem>

#include "formats/formats.hpp"
#include "formats/qual_report.hpp"
#include "formats/race_report.hpp"
#include "formats/standings_report.hpp"
#include "result_files.hpp"

namespace velt::bench {
namespace {

constexpr int real_laps = 200;
constexpr double base_speed = 152.0;  // mph of the fastest real qualifier
constexpr double speed_step = 0.05;
constexpr std::uint32_t base_lap_ms = 35000;
constexpr std::uint32_t lap_step_ms = 20;
constexpr int season_points_range = 50;  // totals of the extra drivers: few values, many ties
// A season whose earlier races are written drives this many first (earlier_races::written).
constexpr int written_from_races = benchmark_race - 1;

// The finishing order of race `race`: a rotation of the field, so that every race has another
// winner and the season totals differ.
int finisher(int race, int place) {
    return (place + 7 * race) % field_size;
}

std::string simulator_race_results(const edition& ed, int race,
                                   const std::vector<test::truck>& trucks) {
    std::vector<test::result_row> rows;
    for (int place = 0; place < field_size; ++place) {
        const test::truck& t = trucks[std::size_t(finisher(race, place))];
        rows.push_back({.finish = place + 1,
                        .start = (place + race) % field_size + 1,
                        .car = t.number,
                        .name = t.full_name,
                        .laps = real_laps - place / 4,
                        .led = place < 3 ? 60 - 10 * place : (place % 9 == 0 ? 2 : 0)});
    }
    // The race report is the simulator's results behind two title lines: the results alone
    // are what the simulator saved.
    std::string report = test::race_report_bytes(ed, race, rows);
    return report.substr(report.find("\n\r") + 2);
}

}  // namespace

int silent_frontend::message(const notice& n) {
    if (n.icon == notice_icon::error) ++errors;
    return answer_ok;
}

season_workspace::season_workspace(const edition& ed, int benchmarked, int drivers,
                                   earlier_races earlier)
    : ws(ed), race(benchmarked) {
    // With the earlier races written, the first few are driven and the rest copy their reports.
    const int driven =
        earlier == earlier_races::driven ? race - 1 : std::min(race - 1, written_from_races);
    auto has_files = [&](int each) { return each <= driven || each >= race; };
    // The calendar goes on after the benchmarked race, as a season in its middle does.
    const int calendar_races = std::max(races_in_calendar, race + 1);
    trucks = test::workspace::field(field_size);
    test::race_entry entry{.event = "Bench 300", .track = track_name, .qual_stat = 1};
    ws.standard(1, trucks, entry);
    entry.cars = field_size;
    ws.calendar(std::vector<test::race_entry>(std::size_t(calendar_races), entry));

    std::vector<std::string> names;
    for (const auto& t : trucks) names.push_back(t.file);
    std::vector<test::qual_result> sim_qual;
    std::vector<std::uint32_t> slots;
    for (int i = 0; i < field_size; ++i) {
        const test::truck& t = trucks[std::size_t(i)];
        char speed[16];
        std::snprintf(speed, sizeof speed, "%.3f", base_speed - speed_step * (i + 3));
        sim_qual.push_back({t.short_name, speed});
        slots.push_back(base_lap_ms + lap_step_ms * std::uint32_t(i));
    }
    test::saved_game(ws, track_name, slots);
    for (int each = 1; each <= calendar_races; ++each) {
        if (!has_files(each)) continue;  // a race never started needs none of its files
        ws.race_entry_list(each, names);
        std::vector<std::string> real, settings;
        for (int i = 1; i < field_size; ++i) {
            const test::truck& t = trucks[std::size_t(i)];
            char speed[16];
            std::snprintf(speed, sizeof speed, "%.3f", base_speed - speed_step * ((i + each) % 39));
            real.push_back(test::real_qual_line(i, test::two_digits(t.number), t.full_name, speed));
        }
        for (int i = 0; i < field_size; ++i) {
            test::car_values v;
            for (std::uint32_t k = 0; k < 8; ++k)
                v.v[k] = 100 + 10 * std::uint32_t(i) + k + std::uint32_t(each);
            settings.push_back(test::workspace::settings_line(trucks[std::size_t(i)].number, v));
        }
        test::real_qual(ws, each, real);
        ws.settings_file(each, settings);
        ws.race_file(each, "grid.txt", "grid\n");
        test::qual_results(ws, each, sim_qual, false);
        ws.write("sim/" + test::two_digits(each) + "race.stn",
                 simulator_race_results(ed, each, trucks));
    }

    // The races before, as the user drove them.
    ws.enter();
    if (drivers > 0) season_of(drivers);
    for (int each = 1; each <= driven; ++each) {
        silent_frontend f;
        engine e(ed, f, native_host());
        if (weekend(e) != 0 || f.errors != 0)
            throw std::runtime_error("race " + std::to_string(each) +
                                     " of the bench season failed");
    }
    if (driven < race - 1) write_earlier_races(driven);
    // The races of a real season have fields of their own: TRUCKS holds the race before's list
    // (here the same trucks in another order), and the benchmarked start, the race's first, puts
    // the race's own list in place.
    ws.entry_list(std::vector<std::string>(names.rbegin(), names.rend()));
    state_bytes_ = ws.read("util/" + std::string(ed.state_file));
    season_bytes_ = ws.read("util/veltora.pts");
    if (ws.exists("util/season.dig")) digest_bytes_ = ws.read("util/season.dig");
    saved_game_bytes_ = test::saved_game_bytes(ws, track_name);
    trucks_list_bytes_ = ws.read(trucks_list);
    grid_bytes_ = ws.read("util/veltora.grd");
}

void season_workspace::write_earlier_races(int driven) {
    // The reports of races driven + 1 to race - 1: those of the driven races in turn, each
    // under its own race's name and title (the reports name their race after "Race No "), as
    // the engine wrote them. The season file stays as the last driven race left it: its drivers
    // have fewer starts than races were run, which no step checks against.
    constexpr std::string_view title = "Race No ";
    // Each race has its entry list, whose first truck names the player the page and its digest
    // mark: without it the digest's races would be another player's, and never taken.
    std::vector<std::string> names;
    for (const auto& t : trucks) names.push_back(t.file);
    for (int each = driven + 1; each < race; ++each) {
        ws.race_entry_list(each, names);
        const int from = (each - 1) % driven + 1;
        for (std::string_view ending :
             {qual_report::file_ending, race_report::file_ending, standings_report::file_ending}) {
            std::string bytes = ws.read("util/" + test::two_digits(from) + std::string(ending));
            const std::string was = std::string(title) + test::two_digits(from);
            if (std::size_t at = bytes.find(was); at != std::string::npos)
                bytes.replace(at, was.size(), std::string(title) + test::two_digits(each));
            ws.write("util/" + test::two_digits(each) + std::string(ending), bytes);
        }
    }
    // The state file says the race: its first byte, biased (formats.hpp).
    const std::string state = "util/" + std::string(ws.ed.state_file);
    std::string bytes = ws.read(state);
    bytes[state_file::race_number] = char(std::uint8_t(race + state_file::race_bias));
    ws.write(state, bytes);
    // The standings of a real season leave the digest of every race before: made here from the
    // written reports, as the engine's page makes it, so that the benchmarked standings find it
    // whole and read no earlier race, as they would in the user's season.
    season::page_build page(native_host(), ws.util_dos, race - 1, trucks_dir_of(ws.sim_dos),
                            nullptr, true);
    page.write(native_host(), nullptr, name_sync::now);
}

void season_workspace::reset() {
    // What a weekend leaves in the util directory goes too: a whole-file replacement looks for the
    // file it replaces, so every run must find the same files there.
    const std::string nn = test::two_digits(race);
    for (const std::string& made :
         {nn + "qual_r.stn", nn + "race.stn", nn + "stand.stn", nn + "undo.pts",
          std::string("season.html"), std::string("season.csv"), std::string("career.html"),
          std::string("career.csv")})
        ws.remove("util/" + made);
    // The journal is kept in place from race to race, empty between operations: a season past
    // its first weekend has it.
    ws.write("util/veltora.jnl", "");
    ws.write("util/" + std::string(ws.ed.state_file), state_bytes_);
    ws.write("util/veltora.pts", season_bytes_);
    // The standings read the digest and write it anew.
    if (digest_bytes_)
        ws.write("util/season.dig", *digest_bytes_);
    else
        ws.remove("util/season.dig");
    ws.write(trucks_list, trucks_list_bytes_);
    ws.write("util/veltora.grd", grid_bytes_);
    ws.write("sim/tracks/" + std::string(track_name) + "/" + std::string(ws.ed.saved_game),
             saved_game_bytes_);
}

void season_workspace::long_results(int lines) {
    const std::string nn = test::two_digits(race);
    for (const std::string& name : {"sim/" + nn + "qual.stn", "sim/" + nn + "race.stn"}) {
        std::string bytes = ws.read(name);
        for (int k = 0; k < lines; ++k) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "lap %6d  caution flag  %-40s\r\n", k, "no incident");
            bytes += buf;
        }
        ws.write(name, bytes);
    }
}

void season_workspace::season_of(int drivers) {
    // Lines as the standings write them; the race's drivers at every (drivers / 40)th line.
    const int spacing = std::max(1, drivers / field_size);
    std::string text;
    int others = 0;
    for (int line = 0, raced = 0; line < drivers; ++line) {
        char buf[128];
        bool race_driver = raced < field_size && line % spacing == 0;
        std::string name = race_driver ? trucks[std::size_t(raced)].full_name
                                       : "Season Driver " + std::to_string(++others);
        int number = race_driver ? trucks[std::size_t(raced++)].number : 1 + line % 99;
        int points = 500 + 10 * (line * 7919 % season_points_range);
        std::snprintf(buf, sizeof buf,
                      "%-4d %-2d %-25s %-5d %-5d %-2d %-2d %-2d %-2d %-2d %-2d %-2d\n", points,
                      number, name.c_str(), 800, line % 30, 4, line % 2, line % 3, line % 4, 3,
                      1 + line % 20, 20 + line % 20);
        text += buf;
    }
    ws.write_text("util/veltora.pts", text);
    season_bytes_ = ws.read("util/veltora.pts");
    if (ws.exists("util/season.dig")) digest_bytes_ = ws.read("util/season.dig");
}

void season_workspace::archived_seasons(int seasons, int drivers) {
    std::filesystem::remove_all(ws.root / "util" / "seasons");
    for (int k = 1; k <= seasons; ++k) {
        const std::string dir = "util/seasons/" + std::to_string(k) + "/";
        std::string text;
        for (int line = 0; line < drivers; ++line) {
            char buf[128];
            const int points = 1000 + 10 * ((line * 7919 + k * 104729) % season_points_range);
            std::snprintf(buf, sizeof buf,
                          "%-4d %-2d Career Driver %05d       %-5d %-5d %-2d %-2d %-2d %-2d %-2d "
                          "%-2d %-2d\n",
                          points, 1 + line % 99, line, 1200, line % 30, races_in_calendar, line % 2,
                          line % 3, line % 4, 5, 1 + line % 20, 20 + line % 20);
            text += buf;
        }
        ws.write_text(dir + "veltora.pts", text);
        for (int each = 1; each <= races_in_calendar; ++each) {
            std::vector<test::result_row> rows;
            for (int place = 0; place < field_size; ++place) {
                char name[32];
                std::snprintf(name, sizeof name, "Career Driver %05d",
                              (place * (drivers / field_size) + each + k) % drivers);
                rows.push_back({.finish = place + 1,
                                .start = (place + each) % field_size + 1,
                                .car = 1 + place,
                                .name = name,
                                .laps = real_laps - place / 4,
                                .led = place < 3 ? 60 - 10 * place : 0});
            }
            ws.write(dir + test::two_digits(each) + "race.stn",
                     test::race_report_bytes(ws.ed, each, rows));
            ws.write_text(dir + test::two_digits(each) + "stand.stn", "standings\n");
        }
        ws.write_text(dir + "season.html", "<!DOCTYPE html>\n");
    }
}

int start(engine& e) {
    if (int rc = code(e.load_state())) return rc;
    if (int rc = code(e.check_race_start())) return rc;
    return code(e.make_car_patches());
}

int evaluation(engine& e) {
    if (int rc = e.read_drivers2()) return rc;
    e.read_player_speed();
    if (int rc = e.get_qualify_times()) return rc;
    e.write_grid();
    return 0;
}

int qualifying(engine& e) {
    if (int rc = e.qualify()) return rc;
    return evaluation(e);
}

int weekend(engine& e, const std::function<void()>& between) {
    auto next = [&] {
        if (between) between();
    };
    if (int rc = code(e.load_state())) return rc;
    next();
    if (int rc = code(e.recover())) return rc;
    next();
    if (int rc = code(e.check_race_start())) return rc;
    next();
    if (int rc = code(e.make_car_patches())) return rc;
    next();
    if (int rc = e.qualify()) return rc;
    next();
    if (int rc = evaluation(e)) return rc;
    next();
    if (int rc = e.race()) return rc;
    next();
    e.copy_file(e.paths.stn_race_path);
    next();
    if (int rc = e.standings()) return rc;
    next();
    e.store_next_race();
    return 0;
}

}  // namespace velt::bench
