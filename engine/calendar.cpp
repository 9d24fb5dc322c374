// The race-start checks: the season can go on with the current race only when the simulator's
// carset, the entry list, the calendar, the track and the race's update files are all in place.
#include <algorithm>
#include <array>
#include <optional>

#include "engine.hpp"
#include "formats/columns.hpp"
#include "formats/entry_list.hpp"
#include "formats/qual_files.hpp"
#include "formats/qual_report.hpp"
#include "formats/race_report.hpp"
#include "formats/race_text.hpp"
#include "formats/standings_report.hpp"
#include "formats/trucks_dir.hpp"
#include "notices/calendar_notices.hpp"
#include "page/season_tools.hpp"
#include "text_file.hpp"
#include "trust/path_safety.hpp"

namespace velt {
namespace {

// Columns of a calendar race line.
namespace race_line {
inline constexpr std::size_t event_name = 4;
inline constexpr std::size_t event_width = 20;
inline constexpr std::size_t track = 25;
inline constexpr std::size_t track_width = 10;
inline constexpr std::size_t number_of_cars = 37;
inline constexpr std::size_t ai_factor = 43;
inline constexpr std::size_t ai_strength = 50;
inline constexpr std::size_t qual_stat = 58;
inline constexpr std::size_t temperature = 65;
inline constexpr std::size_t wind_speed = 71;
inline constexpr std::size_t wind_dir = 77;
inline constexpr std::size_t wind_width = 3;
}  // namespace race_line

// Characters of a calendar line before its line end; a longer line reads as several.
inline constexpr std::size_t calendar_line_chars = 249;
inline constexpr std::uint32_t tenfold = 10;

// Compass points in counter-clockwise order from east, 32 apart. Two-letter names come first so
// that "N" matches only what NE and NW do not.
struct wind_name {
    std::string_view name;
    std::uint8_t value;
};
inline constexpr std::array<wind_name, 8> wind_names = {{{"NE", 32},
                                                         {"NW", 96},
                                                         {"SW", 160},
                                                         {"SE", 224},
                                                         {"E", 0},
                                                         {"N", 64},
                                                         {"W", 128},
                                                         {"S", 192}}};

std::uint8_t wind_direction(std::string_view line) {
    std::string_view text = columns::field(line, race_line::wind_dir, race_line::wind_width);
    std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos) text = text.substr(0, lf);
    for (const auto& w : wind_names)
        if (text.substr(0, w.name.size()) == w.name) return w.value;
    return 0;
}

}  // namespace

std::optional<std::string> engine::calendar_track(int race) {
    text_reader cal(hs, util_file("veltora.cal"));
    std::string line;
    // The count line, the column header, then one line per race.
    for (int i = 0; i < race + 2; ++i)
        if (!cal.next_line(line, calendar_line_chars)) return std::nullopt;
    std::string_view track_column = columns::field(line, race_line::track, race_line::track_width);
    std::size_t pair = track_column.find("  ");
    if (pair == std::string_view::npos) return std::nullopt;
    std::string track(track_column.substr(0, pair));
    if (!path_safety::plain_name(track, path_safety::name_kind::directory)) return std::nullopt;
    return track;
}

race_paths race_paths_of(const workspace_state& ws, std::uint8_t race) {
    const std::string simulator_folder = ws.simulator_folder();
    const std::string nn = race_text(race);
    race_paths p;
    // The entry list goes beside the base carset, in the simulator's own trucks folder (one such
    // as c:\games\ct1999sim keeps its name).
    const std::string trucks = trucks_dir_of(ws.simulator_dir);
    p.nascar_path = trucks + "ct1999.lst";
    p.drivers_path = trucks + std::string(entry_list::file_name);
    p.stn_qual_path = simulator_folder + nn + std::string(qual_files::results::file_ending);
    p.stn_race_path = simulator_folder + nn + std::string(race_report::file_ending);
    p.gameopts_path = ws.simulator_dir + "\\race.cfg";
    const std::string race_dir = ws.start_path + engine::lower("\\races\\" + nn + "\\" + nn);
    p.grid_path = race_dir + "grid.txt";
    p.qual_path = race_dir + "qual.txt";
    p.new_path = ws.util_file(nn + std::string(race_report::file_ending));
    p.standing_res = nn + std::string(standings_report::file_ending);
    p.qual_r2 = nn + std::string(qual_report::file_ending);
    return p;
}

int engine::calendar_races() {
    text_reader cal(hs, util_file("veltora.cal"));
    std::string line;
    if (!cal.next_line(line, calendar_line_chars)) return 0;
    // The count is held in eight bits: unsigned in the Windows editions, signed in the DOS one.
    std::uint8_t count_byte = std::uint8_t(columns::number(line, 0));
    return std::max(ed.dos_frontend ? int(std::int8_t(count_byte)) : int(count_byte), 0);
}

outcome engine::check_race_start() {
    int r = check_simulator_carset();
    if (r == 0) r = check_race_line();
    return outcome_of(r, outcome::refused, outcome::missing_race_files);
}

int engine::check_simulator_carset() {
    race_start_told.clear();
    auto end_with = [this](season_problem kind, const notice_text& n) {
        race_start_told.push_back(kind);
        show(n);
        close_state_file();
        return 1;
    };
    // Each check makes the race's paths afresh from the workspace: none is left of a check before.
    paths = race_paths_of(ws, current.race_number);
    if (!hs.exists(paths.nascar_path))
        return end_with(season_problem::carset_missing, calendar_notice::carset_missing());
    if (!hs.exists(paths.drivers_path))
        return end_with(season_problem::entry_list_missing, calendar_notice::entry_list_missing());
    return 0;
}

int engine::check_race_line() {
    race_start_told.clear();
    auto end_with = [this](season_problem kind, const notice_text& n) {
        race_start_told.push_back(kind);
        show(n);
        close_state_file();
        return 1;
    };

    paths = race_paths_of(ws, current.race_number);
    change_path(ws.current_dir);
    const std::string calendar = util_file("veltora.cal");
    // A calendar that is there but is no file to read (a folder, a pipe, a link leading out of
    // the util directory) is told as such, not as a calendar without races: only a calendar
    // that does not open is looked for.
    text_reader cal(hs, calendar);
    if (!cal.is_open()) {
        const std::string reason = hs.last_error();
        if (!hs.exists(calendar))
            return end_with(season_problem::calendar_missing, calendar_notice::calendar_missing());
        return end_with(season_problem::calendar_not_read,
                        calendar_notice::calendar_not_read(calendar, reason));
    }
    std::string line;
    cal.next_line(line, calendar_line_chars);
    // The count is held in eight bits: unsigned in the Windows editions, signed in the DOS one.
    std::uint8_t count_byte = std::uint8_t(columns::number(line, 0));
    int races = ed.dos_frontend ? int(std::int8_t(count_byte)) : int(count_byte);
    // The column header, then one line per race: the current race's line is kept as it goes
    // by, so that the calendar is read once.
    std::string this_race;
    for (int i = 0; i < races + 1; ++i) {
        if (!cal.next_line(line, calendar_line_chars))
            return end_with(season_problem::not_enough_races, calendar_notice::not_enough_races());
        if (i == int(current.race_number)) this_race = line;
    }

    if (int(current.race_number) > races)
        return end_with(season_problem::season_over, calendar_notice::season_over());
    line = std::move(this_race);

    current.event_name =
        std::string(columns::field(line, race_line::event_name, race_line::event_width));
    if (std::size_t cut = current.event_name.find("  "); cut != std::string::npos)
        current.event_name.resize(cut);
    if (std::size_t lf = current.event_name.find('\n'); lf != std::string::npos)
        current.event_name.resize(lf);

    std::string_view track_column = columns::field(line, race_line::track, race_line::track_width);
    std::size_t pair = track_column.find("  ");
    if (pair == std::string_view::npos) {
        if (track_column.find('\n') != std::string_view::npos)
            return end_with(season_problem::no_data_for_race,
                            calendar_notice::no_data_for_current_race());
        return end_with(season_problem::unknown_track_name, calendar_notice::unknown_track_name());
    }
    current.track_file = std::string(track_column.substr(0, pair));
    // A track name names a directory of the simulator's tracks directory: anything that could
    // lead elsewhere, or open a device, is an unknown name.
    std::optional<std::string> track_dir = path_safety::child(
        ws.simulator_folder() + "tracks\\", current.track_file, path_safety::name_kind::directory);
    if (!track_dir)
        return end_with(season_problem::unknown_track_name, calendar_notice::unknown_track_name());

    const std::string track_folder = lower(*track_dir + "\\");
    paths.bin_path = track_folder + std::string(ed.saved_game);
    paths.track_data = lower(track_folder + current.track_file + ".dat");
    if (!hs.exists(paths.track_data))
        return end_with(season_problem::track_missing,
                        calendar_notice::track_missing(current.track_file));

    current.number_of_cars = std::uint32_t(columns::number(line, race_line::number_of_cars));
    current.calendar_cars = current.number_of_cars;
    current.AI_factor = ed.record_int(columns::number(line, race_line::ai_factor));
    current.AI_strength = std::uint32_t(columns::number(line, race_line::ai_strength));
    current.qual_stat = ed.record_int(columns::number(line, race_line::qual_stat));
    current.temperature = std::uint32_t(columns::number(line, race_line::temperature)) * tenfold;
    current.wind_speed = std::uint32_t(columns::number(line, race_line::wind_speed)) * tenfold;
    current.wind_dir = wind_direction(line);
    // The field's tables hold 40 trucks; a larger race cannot be run.
    if (check_field_size() == 1) {
        close_state_file();
        return 1;
    }

    bool missing = false;
    auto report = [&](season_problem kind, const notice_text& n) {
        race_start_told.push_back(kind);
        show(n);
        missing = true;
    };
    if (current.qual_stat == 1 && !hs.exists(paths.grid_path))
        report(season_problem::grid_file_missing,
               calendar_notice::race_file_missing_grid(paths.grid_path));
    if ((current.qual_stat == 0 || current.qual_stat == 1) && !hs.exists(paths.qual_path))
        report(season_problem::qual_file_missing,
               calendar_notice::race_file_missing_qual(paths.qual_path));
    if (current.qual_stat == 2 && !hs.exists(util_file("veltora.pts")))
        report(season_problem::points_file_missing, calendar_notice::points_file_missing());
    close_state_file();
    if (missing) return 2;
    make_race_number_text();
    return 0;
}

}  // namespace velt
