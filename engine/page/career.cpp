// Reads the seasons of the career from their own files, adds each driver's seasons up, and
// writes the career page and its CSV file.
#include "page/career.hpp"
#include "formats/dos_join.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <memory>
#include <numeric>
#include <span>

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
// The keys of standings_order: the points' rank above the line's place.
inline constexpr std::uint32_t sign_bit = 0x80000000u;
inline constexpr unsigned place_bits = 32;
inline constexpr std::uint64_t place_mask = 0xffffffffu;

// A long career's page in parts (career_html_pieces): a part's cards, about, and the most parts.
inline constexpr std::size_t drivers_per_part = 20000;
inline constexpr std::size_t max_card_parts = 4;

// Averages with one decimal (append_average).
inline constexpr std::int64_t tenth_parts = 10;
inline constexpr std::int64_t exact_sum_limit = std::int64_t(1) << 40;

// A line as the standings write it, about: the lines a season file's size stands for.
inline constexpr std::size_t line_chars_about = shortest_line + 1;

// A CSV row's length, about: the name and thirteen fields.
inline constexpr std::size_t csv_row_chars = 96;

std::size_t name_hash(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

bool holds_control(std::string_view line) {
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// The season file's bytes; the reason when it cannot be read. No season file is a season without
// races: the one under way before its first standings, or one archived with every race's
// standings taken back (its bytes are then none).
std::string read_bytes(host& h, const season_record& s, std::string& bytes) {
    const std::string path = dos_join(s.dir, season_file::name);
    const std::string file(season_file::name);
    if (h.kind_of(path) == entry_kind::missing)
        return s.races == 0 ? std::string() : file + " is missing";
    switch (read_whole_file(h, path, bytes, season_file::max_file_size)) {
        case whole_read::done:
            return {};
        case whole_read::too_large:
            return file + " cannot be read: " + trust_notice::too_large(season_file::max_file_size);
        case whole_read::failed:
            break;
    }
    return file + " cannot be read: " + h.last_error();
}

// A long season file's lines are parsed in parts side by side: a part's lines, about, and the
// most parts.
inline constexpr std::size_t lines_per_parse_part = 25000;
inline constexpr std::size_t max_parse_parts = 4;
// A part's number above a line's place in it, in the low half of a standings_order key.
inline constexpr unsigned part_shift = 29;
inline constexpr std::uint64_t in_part_mask = (std::uint64_t(1) << part_shift) - 1;

// The lines of a season file's text in parts that follow each other, each with its keys of
// standings_order sorted.
struct parsed_lines {
    std::vector<std::vector<season_line>> parts;
    std::vector<std::vector<std::uint64_t>> keys;
};

// The points' rank above the line's part and place in it: sorted, greater points first, equal
// points in the file's order.
std::uint64_t order_key(std::int32_t points, std::size_t part, std::size_t i) {
    return std::uint64_t(~(std::uint32_t(points) ^ sign_bit)) << place_bits |
           std::uint64_t(part) << part_shift | i;
}

// Whether `line` (its end taken off) is a driver's line; its fields then into `l`.
bool take_line(const edition& ed, std::string_view line, season_line& l) {
    if (line.size() < shortest_line || holds_control(line)) return false;
    const std::string_view name =
        season_file::compared_name(columns::name_view(line, season_file::column::driver_name));
    if (name.empty()) return false;
    drivers d;
    season_file::load_line(d, line, ed);
    l.name = name;
    l.hash = name_hash(name);
    l.points = d.points;
    l.starts = d.starts;
    l.wins = d.wins;
    l.poles = d.poles;
    l.top_5 = d.top_5;
    l.top_10 = d.top_10;
    l.laps_completed = d.laps_completed;
    l.laps_led = d.laps_led;
    return true;
}

// The lines of the text from `from` to `to` (the text's end or just past a line end) as part
// `part`; false at the first line that is wrong, whose reason read_lines then finds in order.
// A line never runs past `to`: it ends at its line end or, when too long, is wrong.
bool parse_part(const edition& ed, std::string_view text, std::size_t from, std::size_t to,
                std::size_t part, std::vector<season_line>& out, std::vector<std::uint64_t>& keys) {
    std::size_t pos = from;
    std::string_view line;
    while (pos < to && season_file::next_line(text, pos, line, season_file::load_line_chars)) {
        if (line.back() != '\n') return false;
        line.remove_suffix(1);
        if (line.empty()) continue;
        season_line l;
        if (!take_line(ed, line, l)) return false;
        out.push_back(l);
    }
    for (std::size_t i = 0; i < out.size(); ++i) keys.push_back(order_key(out[i].points, part, i));
    std::sort(keys.begin(), keys.end());
    return true;
}

// The season file's lines from its bytes, parsed into `into` (standings_order puts them into
// `s`); the reason when the file is not a whole season file. It needs no host: a career build
// reads its seasons' lines on a thread of its own.
std::string read_lines(const edition& ed, season_record& s, std::string_view bytes,
                       parsed_lines& into) {
    const std::string file(season_file::name);
    s.text = std::make_unique<std::string>(dos_text_decode(bytes));
    const std::string_view text = *s.text;
    const std::size_t parts = std::clamp<std::size_t>(
        text.size() / line_chars_about / lines_per_parse_part, 1, max_parse_parts);
    // Where each part starts: just past the first line end at or after its share of the text.
    std::vector<std::size_t> from(parts + 1, text.size());
    from[0] = 0;
    for (std::size_t k = 1; k < parts; ++k) {
        const std::size_t lf = text.find('\n', std::max(from[k - 1], text.size() / parts * k));
        from[k] = lf == std::string_view::npos ? text.size() : lf + 1;
    }
    into.parts.assign(parts, {});
    into.keys.assign(parts, {});
    // The parts' buffers come from the build's thread, whose freed buffers the next career
    // takes again, rather than from a fresh thread's.
    for (std::size_t k = 0; k < parts; ++k) {
        into.parts[k].reserve((from[k + 1] - from[k]) / line_chars_about);
        into.keys[k].reserve((from[k + 1] - from[k]) / line_chars_about);
    }
    bool whole = true;
    {
        std::vector<background<bool>> others;
        others.reserve(parts);
        for (std::size_t k = 1; k < parts; ++k)
            others.emplace_back(
                [&ed, text, &from, &into, k] {
                    return parse_part(ed, text, from[k], from[k + 1], k, into.parts[k],
                                      into.keys[k]);
                },
                true);
        whole = parse_part(ed, text, from[0], from[1], 0, into.parts[0], into.keys[0]);
        for (background<bool>& o : others) whole = o.get() && whole;
    }
    if (whole) {
        if (s.races > 0 && std::all_of(into.parts.begin(), into.parts.end(),
                                       [](const auto& p) { return p.empty(); }))
            return file + " holds no driver";
        return {};
    }
    // A wrong line: the lines again in order, up to the first wrong one, for its reason.
    into.parts.assign(1, {});
    into.keys.assign(1, {});
    std::vector<season_line>& lines = into.parts[0];
    std::size_t pos = 0;
    std::string_view line;
    int number = 0;
    // Where a line is wrong, for the reason; made only then.
    auto where = [&file, &number] { return file + " line " + std::to_string(number); };
    while (season_file::next_line(text, pos, line, season_file::load_line_chars)) {
        ++number;
        if (line.back() != '\n')
            return pos == text.size() ? where() + " is cut short" : where() + " is too long";
        line.remove_suffix(1);
        // A blank line names no driver: the merge drops it.
        if (line.empty()) continue;
        if (line.size() < shortest_line) return where() + " is cut short";
        if (holds_control(line)) return where() + " is damaged";
        season_line l;
        if (!take_line(ed, line, l)) return where() + " names no driver";
        lines.push_back(l);
    }
    // Not reached: some line was wrong.
    return file + " line " + std::to_string(number) + " is damaged";
}

// The season's standings as the standings make them: the season file's order sorted by points,
// greater first, equal totals in the file's order. The parts' sorted keys are merged, then the
// lines gathered in that order: a season of many thousand lines is not moved about by the sort.
void standings_order(season_record& s, parsed_lines& p) {
    std::vector<std::uint64_t> keys = std::move(p.keys[0]);
    for (std::size_t k = 1; k < p.keys.size(); ++k) {
        const std::size_t middle = keys.size();
        keys.insert(keys.end(), p.keys[k].begin(), p.keys[k].end());
        std::inplace_merge(keys.begin(), keys.begin() + std::ptrdiff_t(middle), keys.end());
    }
    s.lines.clear();
    s.lines.reserve(keys.size());
    for (std::uint64_t k : keys)
        s.lines.push_back(
            p.parts[std::size_t((k & place_mask) >> part_shift)][std::size_t(k & in_part_mask)]);
    for (std::size_t i = 0; i < s.lines.size(); ++i) {
        s.lines[i].position = int(i) + 1;
        s.lines[i].tied = (i > 0 && s.lines[i - 1].points == s.lines[i].points) ||
                          (i + 1 < s.lines.size() && s.lines[i + 1].points == s.lines[i].points);
    }
}

// Names to numbers in one open table: a season of many thousand lines is indexed without a
// node of its own per name, each name hashed once (season_line::hash).
class name_table {
  public:
    explicit name_table(std::size_t most) {
        std::size_t size = min_slots;
        while (size < most * slots_per_name) size *= 2;
        slots_.resize(size);
    }
    // The number of `name`; none when it has none.
    std::uint32_t find(std::string_view name, std::size_t hash) const {
        const slot& s = slots_[place(name, hash)];
        return s.used ? s.number : none;
    }
    // The number of `name`, given `number` when it had none (the second is true then).
    std::pair<std::uint32_t, bool> add(std::string_view name, std::size_t hash,
                                       std::uint32_t number) {
        slot& s = slots_[place(name, hash)];
        if (s.used) return {s.number, false};
        s = {name, hash, number, true};
        return {number, true};
    }

    static constexpr std::uint32_t none = ~std::uint32_t(0);

  private:
    static constexpr std::size_t min_slots = 16;
    static constexpr std::size_t slots_per_name = 2;  // at most half full: short probes
    struct slot {
        std::string_view name;
        std::size_t hash = 0;
        std::uint32_t number = 0;
        bool used = false;
    };
    // The slot of `name`, or the free one where it would go.
    std::size_t place(std::string_view name, std::size_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const slot& s = slots_[i];
            if (!s.used || (s.hash == hash && s.name == name)) return i;
        }
    }
    std::vector<slot> slots_;
};

// The season's lines by name, the first of each name.
name_table lines_by_name(const season_record& s) {
    name_table by_name(s.lines.size());
    for (std::size_t i = 0; i < s.lines.size(); ++i)
        by_name.add(s.lines[i].name, s.lines[i].hash, std::uint32_t(i));
    return by_name;
}

// The line of a report row's driver; none when the season has no line of his name.
std::uint32_t line_of(const name_table& by_name, std::string_view row_name) {
    const std::string_view name = season_file::compared_name(row_name);
    return by_name.find(name, name_hash(name));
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

// Each race's report of the season, and its qualifying order when a row of the result has no
// starting place (such a row takes its place from there), into `into`; the reason when a
// race's result is missing, cannot be read or holds no row, the races after it not read.
std::string read_reports(host& h, const season_record& s, season::season_view& into) {
    into.last_race = s.races;
    for (int race = 1; race <= s.races; ++race) {
        const std::string name = season::report_name(race, race_suffix);
        const std::string path = dos_join(s.dir, name);
        season::race_reports& r = into.races.emplace_back();
        r.race = race;
        r.result = season::read_race_report(h, path);
        if (!r.result.found)
            return h.kind_of(path) == entry_kind::missing ? name + " is missing"
                                                          : name + " cannot be read";
        if (r.result.rows.empty()) return name + " holds no result";
        if (std::any_of(r.result.rows.begin(), r.result.rows.end(),
                        [](const season::race_row& row) { return row.start < 1; }))
            r.qual = season::read_qual_report(
                h, dos_join(s.dir, season::report_name(race, qual_suffix)));
    }
    return {};
}

// Whether the races a season page has just read are the season's, each with its result: they
// then give its starting and finishing places as its reports would.
bool view_fits(const season::season_view& v, const season_record& s) {
    if (v.last_race != s.races || v.races.size() != std::size_t(std::max(s.races, 0))) return false;
    for (const season::race_reports& r : v.races)
        if (!r.result.found || r.result.rows.empty()) return false;
    return true;
}

// Each race's starting and finishing places, added to the season lines of the result's rows.
void races_of_view(const season::season_view& v, season_record& s) {
    const name_table by_name = lines_by_name(s);
    for (const season::race_reports& r : v.races)
        for (const season::race_row& row : r.result.rows) {
            const std::uint32_t at = line_of(by_name, row.name);
            if (at == name_table::none) continue;
            int start = row.start;
            if (start < 1) {
                const season::qual_row* q = season::find_row(r.qual, row.key());
                start = q ? q->position : 0;
            }
            add_places(s.lines[at], start, row.finish);
        }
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

// A season as read_season leaves it for the part without a host (finish_season): its season
// file's bytes and the races that give its places, or why they cannot.
struct pending_season {
    std::size_t season = 0;  // in career_view::seasons
    std::string bytes;
    const std::string* given = nullptr;  // the caller's bytes of the season file, for `bytes`
    const season::season_view* view = nullptr;  // the page's, or `own`
    std::unique_ptr<season::season_view> own;
    std::string races_problem;
};

// What a season needs the host for: its season file and its reports, or (`view`, when it gives
// its places) the races a season page has read. Everything else is finish_season's.
// `given`: the bytes of the season file as the standings are writing it, in place of a read.
void read_season(host& h, season_record& s, std::size_t index, std::vector<pending_season>& pending,
                 const season::season_view* view = nullptr, const std::string* given = nullptr) {
    // The season under way has its page from its first standings on (which make it just before
    // or after the career); an archived one has the page it took along.
    s.has_page = s.current ? s.races > 0
                           : h.kind_of(dos_join(s.dir, season::page_name)) == entry_kind::regular;
    std::string bytes;
    if (given != nullptr)
        s.problem = given->size() > season_file::max_file_size
                        ? std::string(season_file::name) + " cannot be read: " +
                              trust_notice::too_large(season_file::max_file_size)
                        : std::string();
    else
        s.problem = read_bytes(h, s, bytes);
    if (!s.problem.empty()) return;
    pending_season& p = pending.emplace_back();
    p.season = index;
    p.bytes = std::move(bytes);
    p.given = given;
    if (view != nullptr && view_fits(*view, s)) {
        p.view = view;
        return;
    }
    p.own = std::make_unique<season::season_view>();
    p.view = p.own.get();
    p.races_problem = read_reports(h, s, *p.own);
}

// The season's lines, standings order and places; the reason when its season file is not
// whole, else when its reports are not.
void finish_season(const edition& ed, season_record& s, const pending_season& p) {
    parsed_lines parsed;
    if (s.problem = read_lines(ed, s, p.given != nullptr ? *p.given : p.bytes, parsed);
        !s.problem.empty()) {
        // The lines before the wrong one, as they were read.
        s.lines = std::move(parsed.parts[0]);
        return;
    }
    standings_order(s, parsed);
    if (s.problem = p.races_problem; !s.problem.empty()) return;
    races_of_view(*p.view, s);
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
// latest season's drivers first. Each season's lines are gone through once; each driver's
// seasons are then laid out in career_view::season_places.
void gather_drivers(career_view& c) {
    std::size_t lines = 0;
    for (const season_record& s : c.seasons)
        if (s.readable()) lines += s.lines.size();
    name_table by_name(lines);
    c.drivers.reserve(lines);
    // The season each driver was last given, and every (driver, season, line) in the order met.
    std::vector<std::uint32_t> last_season;
    last_season.reserve(lines);
    struct met {
        std::uint32_t driver, season, line;
    };
    std::vector<met> order;
    order.reserve(lines);
    std::vector<std::uint32_t> counts;
    counts.reserve(lines);
    for (std::size_t k = c.seasons.size(); k-- > 0;) {
        const season_record& s = c.seasons[k];
        if (!s.readable()) continue;
        for (std::size_t i = 0; i < s.lines.size(); ++i) {
            const season_line& l = s.lines[i];
            auto [at, added] = by_name.add(l.name, l.hash, std::uint32_t(c.drivers.size()));
            if (added) {
                c.drivers.emplace_back().name = l.name;
                last_season.push_back(name_table::none);
                counts.push_back(0);
            }
            // A name on two lines of one season (a hand-edited file) counts the first.
            if (last_season[at] == k) continue;
            last_season[at] = std::uint32_t(k);
            ++counts[at];
            order.push_back({at, std::uint32_t(k), std::uint32_t(i)});
            add_season(c.drivers[at], s, l);
        }
    }
    // Each driver's seasons were met latest first: laid out from the end of his share back.
    c.season_places.resize(order.size());
    std::vector<std::uint32_t>& next = counts;  // past where the driver's next season goes
    std::uint32_t end = 0;
    for (std::size_t d = 0; d < c.drivers.size(); ++d) {
        const std::uint32_t n = counts[d];
        end += n;
        next[d] = end;
    }
    for (const met& m : order) c.season_places[--next[m.driver]] = {m.season, m.line};
    const std::pair<std::uint32_t, std::uint32_t>* places = c.season_places.data();
    std::uint32_t from = 0;
    for (std::size_t d = 0; d < c.drivers.size(); ++d) {
        const std::uint32_t to = d + 1 < c.drivers.size() ? next[d + 1] : end;
        c.drivers[d].seasons = {places + from, places + to};
        from = to;
    }
}

void append_number(std::string& out, std::int64_t v) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, end);
}

}  // namespace

std::string average_text(std::int64_t sum, std::int64_t count) {
    std::string out;
    append_average(out, sum, count);
    return out;
}

void append_average(std::string& out, std::int64_t sum, std::int64_t count) {
    if (count <= 0) return;
    // Tenths by integers where they give what "%.1f" of the quotient gives: the quotient in a
    // double lies within sum * 2^-53 of the exact one, nearer than any halfway tenth that the
    // exact one is not on (those lie at least 1 / (20 * count) from it) while the sum is below
    // exact_sum_limit. On a halfway tenth the double's own rounding decides, so printf does.
    if (sum >= 0 && sum < exact_sum_limit) {
        const std::int64_t tenths = sum * tenth_parts;
        std::int64_t whole = tenths / count;
        const std::int64_t twice_rest = 2 * (tenths % count);
        if (twice_rest != count) {
            if (twice_rest > count) ++whole;
            append_number(out, whole / tenth_parts);
            out += '.';
            out += char('0' + whole % tenth_parts);
            return;
        }
    }
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.1f", double(sum) / double(count));
    out.append(text, std::size_t(std::max(n, 0)));
}

namespace {

// read_career's reading through the host; what needs none is left in `pending`, for
// finish_career.
career_view gather_career(host& h, std::string_view util_dir, int current_races, int calendar_races,
                          std::string_view player, const season::season_view* current,
                          std::vector<pending_season>& pending,
                          const std::string* current_bytes = nullptr) {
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
            read_season(h, s, c.seasons.size() - 1, pending);
        }
    }
    season_record& now = c.seasons.emplace_back();
    now.number = int(c.seasons.size());
    now.current = true;
    now.dir = std::string(util_dir);
    now.races = std::max(current_races, 0);
    now.calendar_races = calendar_races;
    read_season(h, now, c.seasons.size() - 1, pending, current, current_bytes);
    return c;
}

void finish_career(career_view& c, const edition& ed, const std::vector<pending_season>& pending) {
    for (const pending_season& p : pending) finish_season(ed, c.seasons[p.season], p);
    gather_drivers(c);
}

}  // namespace

career_view read_career(host& h, std::string_view util_dir, const edition& ed, int current_races,
                        int calendar_races, std::string_view player,
                        const season::season_view* current) {
    std::vector<pending_season> pending;
    career_view c =
        gather_career(h, util_dir, current_races, calendar_races, player, current, pending);
    finish_career(c, ed, pending);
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
        append_average(out, d.start_sum, d.start_count);
        out += ',';
        append_average(out, d.finish_sum, d.finish_count);
        out += "\r\n";
    }
    return out;
}

namespace {

bool write_texts(host& h, std::string_view util_dir, const std::string& csv,
                 std::span<const std::string> html, std::string* failed_path, name_sync names) {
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
    const std::string html = career_html(c);
    return write_texts(h, util_dir, career_csv(c), std::span<const std::string>(&html, 1),
                       failed_path, names);
}

career_build::career_build(host& h, std::string_view util_dir, const edition& ed, int current_races,
                           int calendar_races, std::string_view trucks_dir,
                           std::size_t own_thread_lines, const season::season_view* current,
                           const std::string* current_bytes)
    : util_dir_(util_dir) {
    const std::string player =
        season::player_name(h, util_dir, std::max(current_races, 1), trucks_dir);
    // The files are read here; the seasons' lines are parsed and every driver is added up on
    // the build's thread.
    std::vector<pending_season> pending;
    career_ = std::make_unique<career_view>(gather_career(
        h, util_dir, current_races, calendar_races, player, current, pending, current_bytes));
    std::size_t lines = 0;
    for (const pending_season& p : pending)
        lines += (p.given != nullptr ? p.given->size() : p.bytes.size()) / line_chars_about;
    const bool own_thread = lines >= own_thread_lines;
    texts_ = background<texts>(
        // Shared, not copied: the work is copied when it may have to wait for get().
        [c = career_.get(), ed,
         pending = std::make_shared<const std::vector<pending_season>>(std::move(pending)),
         own_thread] {
            finish_career(*c, ed, *pending);
            // A long career's CSV file and page are made side by side, the page's cards in
            // parts (career_html_pieces).
            const std::size_t n = c->drivers.size();
            background<std::string> csv([c] { return career_csv(*c); }, own_thread);
            const std::size_t pieces =
                own_thread
                    ? 1 + std::min(max_card_parts, (n + drivers_per_part - 1) / drivers_per_part)
                    : 1;
            std::vector<std::string> html = career_html_pieces(*c, pieces);
            return texts{csv.get(), std::move(html)};
        },
        own_thread);
}

career_build::~career_build() = default;

bool career_build::write(host& h, std::string* failed_path, name_sync names) {
    if (!texts_.valid()) return false;
    const texts t = texts_.get();
    return write_texts(h, util_dir_, t.csv, t.html, failed_path, names);
}

}  // namespace velt::career
