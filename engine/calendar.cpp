// The race-start checks: the season can go on with the current race only when the simulator's
// carset, the entry list, the calendar, the track and the race's update files are all in place.
#include <algorithm>
#include <array>
#include <optional>

#include "engine.hpp"
#include "formats/columns.hpp"
#include "notices/calendar_notices.hpp"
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

int engine::calendar_races() {
    text_reader cal(hs, util_file("veltora.cal"));
    std::string line;
    if (!cal.next_line(line, calendar_line_chars)) return 0;
    // The count is held in eight bits: unsigned in the Windows editions, signed in the DOS one.
    std::uint8_t count_byte = std::uint8_t(columns::number(line, 0));
    return std::max(ed.dos_frontend ? int(std::int8_t(count_byte)) : int(count_byte), 0);
}

int engine::check_race_start() {
    if (int r = check_simulator_carset(); r != 0) return r;
    return check_race_line();
}

int engine::check_simulator_carset() {
    auto end_with = [this](const notice_text& n) {
        show(n);
        close_state_file();
        return 1;
    };
    if (!hs.exists(nascar_path)) return end_with(calendar_notice::carset_missing());

    // The entry list goes beside the base carset: the cut is made in the carset's file name, so
    // that a simulator folder such as c:\games\ct1999sim keeps its own trucks folder.
    std::size_t name_at = nascar_path.rfind('\\');
    name_at = name_at == std::string::npos ? 0 : name_at + 1;
    std::size_t carset_at = nascar_path.find("ct1999", name_at);
    drivers_path =
        nascar_path.substr(0, carset_at == std::string::npos ? name_at : carset_at) + "veltora.lst";
    if (!hs.exists(drivers_path)) return end_with(calendar_notice::entry_list_missing());
    return 0;
}

int engine::check_race_line() {
    auto end_with = [this](const notice_text& n) {
        show(n);
        close_state_file();
        return 1;
    };

    change_path(current_dir);
    const std::string calendar = util_file("veltora.cal");
    if (!hs.exists(calendar)) return end_with(calendar_notice::calendar_missing());

    // A calendar that is there but is no file to read (a folder, a pipe, a link leading out of
    // the util directory) is told as such, not as a calendar without races.
    text_reader cal(hs, calendar);
    if (!cal.is_open())
        return end_with(calendar_notice::calendar_not_read(calendar, hs.last_error()));
    std::string line;
    cal.next_line(line, calendar_line_chars);
    // The count is held in eight bits: unsigned in the Windows editions, signed in the DOS one.
    std::uint8_t count_byte = std::uint8_t(columns::number(line, 0));
    int races = ed.dos_frontend ? int(std::int8_t(count_byte)) : int(count_byte);
    for (int i = 0; i < races + 1; ++i)
        if (!cal.next_line(line, calendar_line_chars))
            return end_with(calendar_notice::not_enough_races());
    cal.rewind();
    cal.next_line(line, calendar_line_chars);

    if (int(race_number) > races) return end_with(calendar_notice::season_over());

    for (int i = 0; i < int(race_number) + 1; ++i) cal.next_line(line, calendar_line_chars);

    game_path += "tracks\\";
    event_name = std::string(columns::field(line, race_line::event_name, race_line::event_width));
    if (std::size_t cut = event_name.find("  "); cut != std::string::npos) event_name.resize(cut);
    if (std::size_t lf = event_name.find('\n'); lf != std::string::npos) event_name.resize(lf);

    std::string_view track_column = columns::field(line, race_line::track, race_line::track_width);
    std::size_t pair = track_column.find("  ");
    if (pair == std::string_view::npos) {
        if (track_column.find('\n') != std::string_view::npos)
            return end_with(calendar_notice::no_data_for_current_race());
        return end_with(calendar_notice::unknown_track_name());
    }
    track_file = std::string(track_column.substr(0, pair));
    // A track name names a directory of the simulator's tracks directory: anything that could
    // lead elsewhere, or open a device, is an unknown name.
    std::optional<std::string> track_dir =
        path_safety::child(game_path, track_file, path_safety::name_kind::directory);
    if (!track_dir) return end_with(calendar_notice::unknown_track_name());

    game_path = lower(*track_dir + "\\");
    bin_path = game_path;
    game_path = lower(game_path + track_file + ".dat");
    if (!hs.exists(game_path)) return end_with(calendar_notice::track_missing(track_file));

    number_of_cars = std::uint32_t(columns::number(line, race_line::number_of_cars));
    calendar_cars = number_of_cars;
    AI_factor = ed.record_int(columns::number(line, race_line::ai_factor));
    AI_strength = std::uint32_t(columns::number(line, race_line::ai_strength));
    qual_stat = ed.record_int(columns::number(line, race_line::qual_stat));
    temperature = std::uint32_t(columns::number(line, race_line::temperature)) * tenfold;
    wind_speed = std::uint32_t(columns::number(line, race_line::wind_speed)) * tenfold;
    wind_dir = wind_direction(line);
    // The field's tables hold 40 trucks; a larger race cannot be run.
    if (check_field_size() == 1) {
        close_state_file();
        return 1;
    }

    grid_path = add_name(race_number, "grid.txt");
    qual_path = add_name(race_number, "qual.txt");
    bool missing = false;
    auto report = [&](const notice_text& n) {
        show(n);
        missing = true;
    };
    if (qual_stat == 1 && !hs.exists(grid_path))
        report(calendar_notice::race_file_missing_grid(grid_path));
    if ((qual_stat == 0 || qual_stat == 1) && !hs.exists(qual_path))
        report(calendar_notice::race_file_missing_qual(qual_path));
    if (qual_stat == 2 && !hs.exists(util_file("veltora.pts")))
        report(calendar_notice::points_file_missing());
    close_state_file();
    if (missing) return 2;
    make_race_number_text();
    return 0;
}

}  // namespace velt
