// Gathers the season's reports, finds the player, and writes the season page and its CSV file.
#include "page/season_page.hpp"
#include "formats/dos_join.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <functional>

#include "formats/binary_field.hpp"
#include "formats/car_file.hpp"
#include "formats/columns.hpp"
#include "formats/formats.hpp"
#include "formats/qual_report.hpp"
#include "formats/race_report.hpp"
#include "formats/race_text.hpp"
#include "formats/standings_report.hpp"
#include "formats/text_format.hpp"
#include "page/season_digest.hpp"
#include "page/season_tools.hpp"
#include "page/web_text.hpp"
#include "text_file.hpp"

namespace velt::season {
namespace {

// The endings of a race's reports, after its number.
inline constexpr std::string_view qual_suffix = velt::qual_report::file_ending;
inline constexpr std::string_view race_suffix = velt::race_report::file_ending;
inline constexpr std::string_view stand_suffix = standings_report::file_ending;
inline constexpr std::size_t csv_row_chars = 64;  // a CSV row's length, about
// A long season's page in parts (season_html_pieces): the head and the races' tables, then the
// drivers' cards, a part's cards about this many and at most this many parts of them.
inline constexpr std::size_t page_parts_besides_cards = 2;
inline constexpr std::size_t drivers_per_part = 20000;
inline constexpr std::size_t max_card_parts = 4;
// A CSV row's characters besides its two texts: eleven numbers, their commas and the line end.
inline constexpr std::size_t csv_numbers = 11;
inline constexpr std::size_t csv_row_chars_besides_texts =
    csv_numbers * row_writer::number_chars + (csv_numbers + 1) + 2;

// Entry 0 of the entry list at `path`: the name of the player's car file, or empty when the list
// cannot be read or the name could not be a file of the TRUCKS directory.
std::string first_entry(host& h, const std::string& path) {
    file_id f = h.open(path, open_mode::read_write);
    if (f == no_file) return {};
    std::int64_t file_length = h.length(f);
    std::uint32_t length = 0;
    std::string name;
    bool ok = binary_field::read_u32(h, f, 0, length) && length > 0 &&
              length <= car_file_name_chars &&
              std::int64_t(entry_list::length_size + length) <= file_length &&
              binary_field::read_bytes(h, f, entry_list::length_size, length, name);
    h.close(f);
    if (!ok || name == "." || name == ".." || name.find_first_of("\\/:") != std::string::npos)
        return {};
    return name;
}

}  // namespace

std::string report_name(int race, std::string_view suffix) {
    return race_text(race) + std::string(suffix);
}

namespace {

// The season's reports of races 1 to last_race, but the standings of last_race. Of the
// standings after an earlier race the page shows only some drivers' points: the leaders and the
// player in the chart, the player's season, and the drivers of that race's result and the next
// one's (the points each scored are the difference of the standings around the race). Only
// their rows are kept, so a long season costs its reading alone. `leaders`: the keys of the
// first chart_drivers drivers of last_race's standings.
season_view read_season_before(host& h, std::string_view util_dir, int last_race,
                               std::string player, const std::vector<std::string_view>& leaders) {
    season_view s;
    s.last_race = last_race;
    s.player = std::move(player);
    if (last_race < 1) return s;
    for (int race = 1; race <= last_race; ++race) {
        race_reports& r = s.races.emplace_back();
        r.race = race;
        r.qual = read_qual_report(h, dos_join(util_dir, report_name(race, qual_suffix)));
        r.result = read_race_report(h, dos_join(util_dir, report_name(race, race_suffix)));
    }
    // The sets hold views of `leaders`, of the keys of the rows in `s` and of player_key.
    const std::string player_key = name_key(s.player);
    name_set wanted(leaders.begin(), leaders.end());
    if (!player_key.empty()) wanted.insert(player_key);
    for (int race = 1; race < last_race; ++race) {
        name_set these = wanted;
        for (int around : {race, race + 1})
            for (const race_row& row : s.races[std::size_t(around - 1)].result.rows)
                these.insert(row.key());
        s.races[std::size_t(race - 1)].stand =
            read_stand_report(h, dos_join(util_dir, report_name(race, stand_suffix)), &these);
    }
    s.archived = season_tools::archived_pages(h, util_dir);
    return s;
}

std::vector<std::string_view> leaders_of(const stand_report& now) {
    std::vector<std::string_view> keys;
    for (std::size_t i = 0; i < now.rows.size() && i < chart_drivers; ++i)
        keys.push_back(now.rows[i].key());
    return keys;
}

}  // namespace

season_view read_season(host& h, std::string_view util_dir, int last_race, std::string player,
                        stand_report* just_scored) {
    if (last_race < 1) return read_season_before(h, util_dir, last_race, std::move(player), {});
    stand_report now =
        just_scored != nullptr
            ? std::move(*just_scored)
            : read_stand_report(h, dos_join(util_dir, report_name(last_race, stand_suffix)));
    season_view s = read_season_before(h, util_dir, last_race, std::move(player), leaders_of(now));
    s.races.back().stand = std::move(now);
    return s;
}

stand_report scored_standings(std::span<const drivers> table, std::string_view event,
                              std::string_view track) {
    stand_report now;
    now.found = true;
    now.event = event;
    now.track = track;
    now.rows.reserve(table.size());
    int position = 0;
    for (const drivers& d : table) {
        stand_row& r = now.rows.emplace_back();
        r.position = ++position;
        r.number = standings_report::number_text(d.driver_number);
        r.name = columns::name_view(d.driver_name, 0);
        r.points = d.points;
        r.starts = d.starts;
        r.wins = d.wins;
        r.poles = d.poles;
        r.laps_completed = d.laps_completed;
        r.laps_led = d.laps_led;
        r.top_5 = d.top_5;
        r.top_10 = d.top_10;
        r.best = d.best;
        r.worst = d.worst;
    }
    index_name_fields(now);
    return now;
}

std::string player_name(host& h, std::string_view util_dir, int race, std::string_view trucks_dir) {
    if (trucks_dir.empty()) return {};
    std::string list = dos_join(dos_join(dos_join(util_dir, "races"), report_name(race, "")),
                                entry_list::file_name);
    std::string entry = first_entry(h, list);
    if (entry.empty()) return {};
    // Only the name is used: the car number, whose width differs by edition, plays no part.
    cars car;
    if (!car_file_io::read(h, std::string(trucks_dir) + entry, edition::veltwin(), car)) return {};
    return car.full_name;
}

std::string season_csv(const stand_report& standings) {
    std::string out =
        "position,number,name,points,laps completed,laps led,starts,wins,poles,top 5,top 10,"
        "best,worst\r\n";
    out.reserve(out.size() + standings.rows.size() * csv_row_chars);
    line_writer w(out);
    std::string number_field, name_field;  // a text that needs quoting, quoted
    for (const stand_row& r : standings.rows) {
        const std::string_view number = web_text::csv_view(r.number, number_field);
        const std::string_view name = web_text::csv_view(r.key(), name_field);
        w.row(csv_row_chars_besides_texts + number.size() + name.size(), [&](row_writer& rw) {
            rw.right(r.position);
            rw.text(",");
            rw.text(number);
            rw.text(",");
            rw.text(name);
            for (int c : {r.points, r.laps_completed, r.laps_led, r.starts, r.wins, r.poles,
                          r.top_5, r.top_10, r.best, r.worst}) {
                rw.text(",");
                rw.right(c);
            }
            rw.text("\r\n");
        });
    }
    w.out();
    return out;
}

page_build::page_build(host& h, std::string_view util_dir, int last_race,
                       std::string_view trucks_dir, stand_report* just_scored, bool with_digest)
    : util_dir_(util_dir) {
    if (last_race < 1) return;
    std::string player = player_name(h, util_dir, last_race, trucks_dir);
    if (with_digest && just_scored == nullptr) {
        digest_work_ptr w = make_digest_work();
        bool read = false;
        stand_report now = read_last_standings(h, util_dir, last_race, *w, read);
        if (read) {
            season_ = std::make_unique<season_view>();
            if (read_season_with_digest(h, util_dir, last_race, player, leaders_of(now), *season_,
                                        *w))
                digest_ = std::move(w);
            else
                *season_ =
                    read_season_before(h, util_dir, last_race, std::move(player), leaders_of(now));
            season_->races.back().stand = std::move(now);
        }
    }
    if (!season_)
        season_ = std::make_unique<season_view>(
            read_season(h, util_dir, last_race, std::move(player), just_scored));
    const stand_report& now = season_->races.back().stand;
    if (!now.found || now.rows.empty()) return;
    start({}, false);
}

page_build::page_build(host& h, std::string_view util_dir, int last_race,
                       std::string_view trucks_dir, std::span<const drivers> table,
                       std::string_view event, std::string_view track, bool own_thread,
                       bool with_digest)
    : util_dir_(util_dir) {
    if (last_race < 1 || table.empty()) return;
    std::string player = player_name(h, util_dir, last_race, trucks_dir);
    // The leaders' keys as the rows will have them: a name field's key is the field trimmed.
    std::vector<std::string_view> leaders;
    for (std::size_t i = 0; i < table.size() && i < chart_drivers; ++i)
        leaders.push_back(name_key_view(table[i].driver_name));
    season_ = std::make_unique<season_view>();
    if (digest_work_ptr w = with_digest ? make_digest_work() : nullptr;
        w && read_season_with_digest(h, util_dir, last_race, player, leaders, *season_, *w)) {
        start_digest(*w, table, event, track, own_thread);
        digest_ = std::move(w);
    } else
        *season_ = read_season_before(h, util_dir, last_race, std::move(player), leaders);
    std::string ev(event), tr(track);
    start([s = season_.get(), table, ev = std::move(ev),
           tr = std::move(tr)] { s->races.back().stand = scored_standings(table, ev, tr); },
          own_thread);
}

void page_build::start(std::function<void()> before, bool own_thread) {
    texts_ = background<texts>(
        [s = season_.get(), before = std::move(before), own_thread] {
            if (before) before();
            // A long season's CSV file and page are made side by side, the page in parts
            // (season_html_pieces) written one after the other.
            const stand_report& now = s->races.back().stand;
            background<std::string> csv([&now] { return season_csv(now); }, own_thread);
            const std::size_t pieces =
                own_thread ? page_parts_besides_cards +
                                 std::clamp<std::size_t>(now.rows.size() / drivers_per_part, 1,
                                                         max_card_parts)
                           : 1;
            std::vector<std::string> html = season_html_pieces(*s, pieces);
            return texts{csv.get(), std::move(html)};
        },
        own_thread);
}

page_build::~page_build() = default;

bool page_build::write(host& h, std::string* failed_path, name_sync names,
                       std::string_view scored_report) {
    if (!texts_.valid()) return false;
    // The digest first: the page's last rename stays the last of the util directory's. Nothing
    // the digest meets keeps the page from being written. It is written while the page's texts
    // are still being put together: it reads nothing of the season view, and changes nothing
    // that view holds.
    if (digest_) {
        try {
            write_digest(h, util_dir_, *digest_, scored_report);
        } catch (const std::exception&) {
        }
    }
    const texts t = texts_.get();
    // Either page file is whole under its old or its new name; the page's one directory sync is
    // the last rename's.
    bool csv_ok = replace_whole_file(h, dos_join(util_dir_, csv_name),
                                     dos_join(util_dir_, csv_temp_name), t.csv, name_sync::later);
    if (!csv_ok && failed_path != nullptr) *failed_path = dos_join(util_dir_, csv_name);
    bool page_ok =
        replace_whole_file(h, dos_join(util_dir_, page_name), dos_join(util_dir_, page_temp_name),
                           std::span<const std::string>(t.html), names);
    if (!page_ok && csv_ok && failed_path != nullptr) *failed_path = dos_join(util_dir_, page_name);
    return csv_ok && page_ok;
}

bool write_season_files(host& h, std::string_view util_dir, int last_race,
                        std::string_view trucks_dir, std::string* failed_path,
                        stand_report* just_scored, name_sync names) {
    page_build page(h, util_dir, last_race, trucks_dir, just_scored);
    return page.write(h, failed_path, names);
}

}  // namespace velt::season
