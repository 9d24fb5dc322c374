// Gathers the season's reports, finds the player, and writes the season page and its CSV file.
#include "season_page.hpp"

#include <cstdint>
#include <cstdio>

#include "engine.hpp"
#include "formats.hpp"
#include "le.hpp"
#include "text_file.hpp"
#include "web_text.hpp"

namespace velt::season {
namespace {

inline constexpr std::string_view qual_suffix = "qual_r.stn";
inline constexpr std::string_view race_suffix = "race.stn";
inline constexpr std::string_view stand_suffix = "stand.stn";
inline constexpr std::string_view entry_list_name = "veltora.lst";
inline constexpr std::size_t entry_name_chars = 12;  // an 8.3 file name

// A directory and a name joined with one "\" (a root such as "z:\" already ends with one).
std::string join(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (out.empty() || out.back() != '\\') out += '\\';
    out += name;
    return out;
}

std::span<const std::uint8_t> as_bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Entry 0 of an entry list: a 4-byte length and that many bytes of a car file name.
std::string first_entry(const std::string& list) {
    if (list.size() < entry_list::length_size) return {};
    std::uint32_t length = le::get_u32(as_bytes(list), 0);
    if (length == 0 || length > entry_name_chars || list.size() < entry_list::length_size + length)
        return {};
    return list.substr(entry_list::length_size, length);
}

// The full name of a car file: its length at byte 63, the name from byte 67 on.
std::string full_name(const std::string& car) {
    if (car.size() < car_file::full_name) return {};
    std::uint32_t length = le::get_u32(as_bytes(car), car_file::full_name_len);
    if (length == 0 || car.size() - car_file::full_name < length) return {};
    return car.substr(car_file::full_name, length);
}

}  // namespace

std::string report_name(int race, std::string_view suffix) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", race);
    return std::string(digits) + std::string(suffix);
}

season_view read_season(host& h, std::string_view util_dir, int last_race, std::string player) {
    season_view s;
    s.last_race = last_race;
    s.player = std::move(player);
    for (int race = 1; race <= last_race; ++race) {
        race_reports r;
        r.race = race;
        r.qual = read_qual_report(h, join(util_dir, report_name(race, qual_suffix)));
        r.result = read_race_report(h, join(util_dir, report_name(race, race_suffix)));
        r.stand = read_stand_report(h, join(util_dir, report_name(race, stand_suffix)));
        s.races.push_back(std::move(r));
    }
    return s;
}

std::string player_name(host& h, std::string_view util_dir, int race, std::string_view trucks_dir) {
    if (trucks_dir.empty()) return {};
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", race);
    std::string list;
    std::string list_path = join(join(join(util_dir, "races"), digits), entry_list_name);
    if (!read_whole_file(h, list_path, list)) return {};
    std::string entry = first_entry(list);
    // The entry names a file of the TRUCKS directory, never a path elsewhere.
    if (entry.empty() || entry.find_first_of("\\/:") != std::string::npos) return {};
    std::string car;
    if (!read_whole_file(h, std::string(trucks_dir) + entry, car)) return {};
    return full_name(car);
}

std::string season_csv(const stand_report& standings) {
    std::string out =
        "position,number,name,points,laps completed,laps led,starts,wins,poles,top 5,top 10,"
        "best,worst\r\n";
    for (const stand_row& r : standings.rows) {
        const int counts[] = {r.points, r.laps_completed, r.laps_led, r.starts, r.wins,
                              r.poles,  r.top_5,          r.top_10,   r.best,   r.worst};
        out += std::to_string(r.position) + "," + web_text::csv(r.number) + "," +
               web_text::csv(name_key(r.name));
        for (int c : counts) out += "," + std::to_string(c);
        out += "\r\n";
    }
    return out;
}

bool write_season_files(host& h, std::string_view util_dir, int last_race,
                        std::string_view trucks_dir) {
    if (last_race < 1) return false;
    std::string player = player_name(h, util_dir, last_race, trucks_dir);
    season_view s = read_season(h, util_dir, last_race, std::move(player));
    const stand_report& now = s.races.back().stand;
    if (!now.found || now.rows.empty()) return false;
    std::string csv = season_csv(now);
    std::string page = season_html(s);
    bool csv_ok =
        replace_whole_file(h, join(util_dir, csv_name), join(util_dir, csv_temp_name), csv);
    bool page_ok =
        replace_whole_file(h, join(util_dir, page_name), join(util_dir, page_temp_name), page);
    return csv_ok && page_ok;
}

}  // namespace velt::season

namespace velt {

void engine::season_page() {
    // The TRUCKS directory is the entry list's, as every car file of the field is found.
    std::size_t list = drivers_path.find("veltora.lst");
    std::string trucks = list == std::string::npos ? std::string() : drivers_path.substr(0, list);
    season::write_season_files(hs, current_dir, race_number, trucks);
}

}  // namespace velt
