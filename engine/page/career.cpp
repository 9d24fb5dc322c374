// Reads the seasons of the career from their own files, adds each driver's seasons up, and
// writes the career page and its CSV file.
#include "page/career.hpp"
#include "formats/dos_join.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <numeric>
#include <unordered_map>

#include "formats/columns.hpp"
#include "formats/records.hpp"
#include "formats/season_file.hpp"
#include "notices/trust_notices.hpp"
#include "page/season_page.hpp"
#include "page/season_reports.hpp"
#include "page/season_tools.hpp"
#include "page/web_text.hpp"

namespace velt::career {
namespace {

inline constexpr std::string_view race_suffix = "race.stn";
inline constexpr std::string_view qual_suffix = "qual_r.stn";
inline constexpr std::string_view stand_suffix = "stand.stn";

// A season file's line holds every count up to the last one's two columns ("%-2d").
inline constexpr std::size_t count_columns = 2;
inline constexpr std::size_t shortest_line = season_file::column::worst + count_columns;

// A CSV row's length, about: the name and thirteen fields.
inline constexpr std::size_t csv_row_chars = 96;

bool holds_control(std::string_view line) {
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The season file's lines into `s` (standings order is made after); the reason when the file is
// not a whole season file. No season file is a season without races: the one under way before
// its first standings, or one archived with every race's standings taken back.
std::string read_lines(host& h, const edition& ed, season_record& s) {
    const std::string path = dos_join(s.dir, season_file::name);
    const std::string file(season_file::name);
    if (h.kind_of(path) == entry_kind::missing) {
        if (s.races == 0) {
            s.text = std::make_unique<std::string>();
            return {};
        }
        return file + " is missing";
    }
    std::string bytes;
    switch (read_whole_file(h, path, bytes, season_file::max_file_size)) {
        case whole_read::done:
            break;
        case whole_read::too_large:
            return file + " cannot be read: " + trust_notice::too_large(season_file::max_file_size);
        case whole_read::failed:
            return file + " cannot be read: " + h.last_error();
    }
    s.text = std::make_unique<std::string>(dos_text_decode(bytes));
    const std::string_view text = *s.text;
    std::size_t pos = 0;
    std::string_view line;
    int number = 0;
    while (season_file::next_line(text, pos, line, season_file::load_line_chars)) {
        ++number;
        const std::string where = file + " line " + std::to_string(number);
        if (line.back() != '\n')
            return pos == text.size() ? where + " is cut short" : where + " is too long";
        line.remove_suffix(1);
        // A blank line names no driver: the merge drops it.
        if (line.empty()) continue;
        if (line.size() < shortest_line) return where + " is cut short";
        if (holds_control(line)) return where + " is damaged";
        const std::string_view name =
            season_file::compared_name(columns::name_view(line, season_file::column::driver_name));
        if (name.empty()) return where + " names no driver";
        drivers d;
        season_file::load_line(d, line, ed);
        season_line& l = s.lines.emplace_back();
        l.name = name;
        l.points = d.points;
        l.starts = d.starts;
        l.wins = d.wins;
        l.poles = d.poles;
        l.top_5 = d.top_5;
        l.top_10 = d.top_10;
        l.laps_completed = d.laps_completed;
        l.laps_led = d.laps_led;
    }
    if (s.races > 0 && s.lines.empty()) return file + " holds no driver";
    return {};
}

// The season's standings as the standings make them: the season file's order sorted by points,
// greater first, equal totals in the file's order.
void standings_order(season_record& s) {
    std::stable_sort(
        s.lines.begin(), s.lines.end(),
        [](const season_line& a, const season_line& b) { return a.points > b.points; });
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        s.lines[i].position = int(i) + 1;
        s.lines[i].tied = (i > 0 && s.lines[i - 1].points == s.lines[i].points) ||
                          (i + 1 < s.lines.size() && s.lines[i + 1].points == s.lines[i].points);
    }
}

using line_index = std::unordered_map<std::string_view, std::uint32_t>;

// The season's lines by name, the first of each name.
line_index lines_by_name(const season_record& s) {
    line_index by_name;
    by_name.reserve(s.lines.size());
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        by_name.try_emplace(s.lines[i].name, std::uint32_t(i));
    return by_name;
}

// One result row's places added to its driver's line: a start below 1 is none.
void add_places(season_line& l, int start, int finish) {
    if (start >= 1) {
        l.start_sum += start;
        ++l.start_count;
    }
    l.finish_sum += finish;
    ++l.finish_count;
}

// Each race's starting and finishing places, added to the season lines of the report's rows.
std::string read_races(host& h, season_record& s) {
    const line_index by_name = lines_by_name(s);
    for (int race = 1; race <= s.races; ++race) {
        const std::string name = season::report_name(race, race_suffix);
        const std::string path = dos_join(s.dir, name);
        season::race_report r = season::read_race_report(h, path);
        if (!r.found)
            return h.kind_of(path) == entry_kind::missing ? name + " is missing"
                                                          : name + " cannot be read";
        if (r.rows.empty()) return name + " holds no result";
        // A row without its starting place takes the place of the qualifying order, read only
        // when a row needs it.
        std::optional<season::qual_report> qual;
        for (const season::race_row& row : r.rows) {
            auto at = by_name.find(season_file::compared_name(row.name));
            if (at == by_name.end()) continue;
            season_line& l = s.lines[at->second];
            int start = row.start;
            if (start < 1) {
                if (!qual)
                    qual = season::read_qual_report(
                        h, dos_join(s.dir, season::report_name(race, qual_suffix)));
                const season::qual_row* q = season::find_row(*qual, row.key());
                start = q ? q->position : 0;
            }
            add_places(l, start, row.finish);
        }
    }
    return {};
}

// The season under way's starting and finishing places from the races its page has just read,
// as read_races adds them from the reports (the qualifying order the view holds serves a row
// without its start). False, and nothing added, when the view is not of the season's races or
// a race has no result: the reports then say why.
bool races_of_view(const season::season_view& v, season_record& s) {
    if (v.last_race != s.races || v.races.size() != std::size_t(std::max(s.races, 0))) return false;
    for (const season::race_reports& r : v.races)
        if (!r.result.found || r.result.rows.empty()) return false;
    const line_index by_name = lines_by_name(s);
    for (const season::race_reports& r : v.races)
        for (const season::race_row& row : r.result.rows) {
            auto at = by_name.find(season_file::compared_name(row.name));
            if (at == by_name.end()) continue;
            int start = row.start;
            if (start < 1) {
                const season::qual_row* q = season::find_row(r.qual, row.key());
                start = q ? q->position : 0;
            }
            add_places(s.lines[at->second], start, row.finish);
        }
    return true;
}

// The races an archived season scored: its standings reports from race 1 on.
int archived_races(host& h, std::string_view dir) {
    int races = 0;
    while (races < season_tools::max_race &&
           h.kind_of(dos_join(dir, season::report_name(races + 1, stand_suffix))) !=
               entry_kind::missing)
        ++races;
    return races;
}

void read_season(host& h, const edition& ed, season_record& s,
                 const season::season_view* view = nullptr) {
    // The season under way has its page from its first standings on (which make it just before
    // or after the career); an archived one has the page it took along.
    s.has_page = s.current ? s.races > 0
                           : h.kind_of(dos_join(s.dir, season::page_name)) == entry_kind::regular;
    if (s.problem = read_lines(h, ed, s); !s.problem.empty()) return;
    standings_order(s);
    if (view != nullptr && races_of_view(*view, s)) return;
    s.problem = read_races(h, s);
}

void add_season(driver_record& d, const season_record& s, const season_line& l) {
    d.starts += l.starts;
    d.wins += l.wins;
    d.poles += l.poles;
    d.top_5 += l.top_5;
    d.top_10 += l.top_10;
    d.points += l.points;
    d.laps_completed += l.laps_completed;
    d.laps_led += l.laps_led;
    d.start_sum += l.start_sum;
    d.start_count += l.start_count;
    d.finish_sum += l.finish_sum;
    d.finish_count += l.finish_count;
    if (d.best_finish == 0 || l.position < d.best_finish) d.best_finish = l.position;
    if (s.decided() && l.position == 1) ++d.titles;
}

// The drivers in the career table's order: the standings of the latest season each ran, the
// latest season's drivers first. Each season's lines are gone through once.
void gather_drivers(career_view& c) {
    std::unordered_map<std::string_view, std::uint32_t> by_name;
    for (std::size_t k = c.seasons.size(); k-- > 0;) {
        const season_record& s = c.seasons[k];
        if (!s.readable()) continue;
        by_name.reserve(by_name.size() + s.lines.size());
        for (std::size_t i = 0; i < s.lines.size(); ++i) {
            const season_line& l = s.lines[i];
            auto [at, added] = by_name.try_emplace(l.name, std::uint32_t(c.drivers.size()));
            if (added) c.drivers.emplace_back().name = l.name;
            driver_record& d = c.drivers[at->second];
            // A name on two lines of one season (a hand-edited file) counts the first.
            if (!d.seasons.empty() && d.seasons.back().first == k) continue;
            d.seasons.emplace_back(std::uint32_t(k), std::uint32_t(i));
            add_season(d, s, l);
        }
    }
    for (driver_record& d : c.drivers) std::reverse(d.seasons.begin(), d.seasons.end());
}

void append_number(std::string& out, std::int64_t v) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end);
}

}  // namespace

std::string average_text(std::int64_t sum, std::int64_t count) {
    if (count <= 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(sum) / double(count));
    return text;
}

career_view read_career(host& h, std::string_view util_dir, const edition& ed, int current_races,
                        int calendar_races, std::string_view player,
                        const season::season_view* current) {
    career_view c;
    c.player = std::string(season_file::compared_name(season::name_key_view(player)));
    const std::string seasons_dir = dos_join(util_dir, season_tools::archive_dir);
    // What a link in place of the seasons folder leads to is not this season's archive.
    const entry_kind seasons_kind = h.kind_of(seasons_dir);
    for (int k = 1; k <= season_tools::max_archives; ++k) {
        const std::string dir = season_tools::archive_path(util_dir, k);
        const entry_kind kind = h.kind_of(dir);
        if (kind == entry_kind::missing) break;
        season_record& s = c.seasons.emplace_back();
        s.number = k;
        s.dir = dir;
        if (seasons_kind != entry_kind::directory)
            s.problem = std::string(season_tools::archive_dir) + " is a link or not a folder";
        else if (kind != entry_kind::directory)
            s.problem = "its folder is a link or not a folder";
        else {
            s.races = archived_races(h, dir);
            read_season(h, ed, s);
        }
    }
    season_record& now = c.seasons.emplace_back();
    now.number = int(c.seasons.size());
    now.current = true;
    now.dir = std::string(util_dir);
    now.races = std::max(current_races, 0);
    now.calendar_races = calendar_races;
    read_season(h, ed, now, current);
    gather_drivers(c);
    return c;
}

std::string career_csv(const career_view& c) {
    std::string out =
        "driver,seasons,titles,starts,wins,poles,top_5,top_10,points,laps_led,best_finish,"
        "avg_start,avg_finish\r\n";
    out.reserve(out.size() + c.drivers.size() * csv_row_chars);
    std::string name_field;  // a name that needs quoting, quoted
    for (const driver_record& d : c.drivers) {
        out += web_text::csv_view(d.name, name_field);
        for (std::int64_t v :
             {std::int64_t(d.seasons.size()), std::int64_t(d.titles), d.starts, d.wins, d.poles,
              d.top_5, d.top_10, d.points, d.laps_led, std::int64_t(d.best_finish)}) {
            out += ',';
            append_number(out, v);
        }
        out += ',';
        out += average_text(d.start_sum, d.start_count);
        out += ',';
        out += average_text(d.finish_sum, d.finish_count);
        out += "\r\n";
    }
    return out;
}

namespace {

bool write_texts(host& h, std::string_view util_dir, const std::string& csv,
                 const std::string& html, std::string* failed_path, name_sync names) {
    // Either file is whole under its old or its new name; the one directory sync is the last
    // rename's.
    bool csv_ok = replace_whole_file(h, dos_join(util_dir, csv_name),
                                     dos_join(util_dir, csv_temp_name), csv, name_sync::later);
    if (!csv_ok && failed_path != nullptr) *failed_path = dos_join(util_dir, csv_name);
    bool page_ok = replace_whole_file(h, dos_join(util_dir, page_name),
                                      dos_join(util_dir, page_temp_name), html, names);
    if (!page_ok && csv_ok && failed_path != nullptr) *failed_path = dos_join(util_dir, page_name);
    return csv_ok && page_ok;
}

}  // namespace

bool write_career_files(host& h, std::string_view util_dir, const career_view& c,
                        std::string* failed_path, name_sync names) {
    return write_texts(h, util_dir, career_csv(c), career_html(c), failed_path, names);
}

career_build::career_build(host& h, std::string_view util_dir, const edition& ed, int current_races,
                           int calendar_races, std::string_view trucks_dir,
                           std::size_t own_thread_lines, const season::season_view* current)
    : util_dir_(util_dir) {
    const std::string player =
        season::player_name(h, util_dir, std::max(current_races, 1), trucks_dir);
    career_ = std::make_unique<career_view>(
        read_career(h, util_dir, ed, current_races, calendar_races, player, current));
    std::size_t lines = 0;
    for (const season_record& s : career_->seasons) lines += s.lines.size();
    texts_ = background<texts>(
        [c = career_.get()] {
            return texts{career_csv(*c), career_html(*c)};
        },
        lines >= own_thread_lines);
}

career_build::~career_build() = default;

bool career_build::write(host& h, std::string* failed_path, name_sync names) {
    if (!texts_.valid()) return false;
    const texts t = texts_.get();
    return write_texts(h, util_dir_, t.csv, t.html, failed_path, names);
}

}  // namespace velt::career
