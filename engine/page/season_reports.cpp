#include "page/season_reports.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "formats/columns.hpp"
#include "formats/formats.hpp"
#include "formats/race_report.hpp"
#include "formats/standings_report.hpp"
#include "text_file.hpp"

namespace velt::season {
namespace {

// Characters of a line read at once: a longer line reads as several, as the engine reads them.
inline constexpr std::size_t qual_line_chars = 249;
inline constexpr std::size_t race_line_chars = 149;
inline constexpr std::size_t stand_line_chars = 149;

// The qualifying order report: a title, a blank line, the column header, a line of hyphens, then
// "%-2d     %-25s              " and the speed and lap time (or the lap time alone).
namespace qual_column {
inline constexpr std::size_t position = 0;
inline constexpr std::size_t name = 7;
// The report writes the whole driver name, which may be longer than 25 characters.
inline constexpr std::size_t name_width = 39;
inline constexpr std::string_view header = "Pos.";
inline constexpr std::string_view speed_header = "qual_speed";  // only speed mode has it
inline constexpr std::string_view rule = "---";
}  // namespace qual_column

// The race report: counted lines (a line that holds only its line feed is not counted), of which
// the first seven are headers and the rest result rows in finishing order, at the columns the
// standings read (race_report.hpp); only the width of the number the page shows is its own.
inline constexpr std::size_t race_number_width = 5;

// The standings report: three title lines, the column header, a line of equals signs, then the
// rows as standings_report.hpp lays them out.
namespace stand_column {
inline constexpr std::string_view rule = "===";
}  // namespace stand_column

// The title line naming the event and the track: "... at 'E' ('T' track)".
inline constexpr std::string_view event_open = "at '";
inline constexpr std::string_view event_close = "' ('";
inline constexpr std::string_view track_close = "' track)";

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::size_t skip_blanks(std::string_view line, std::size_t at) {
    while (at < line.size() && is_blank(line[at])) ++at;
    return at;
}

// The end of the word at `at`: the first blank or line end after it.
std::size_t skip_word(std::string_view line, std::size_t at) {
    while (at < line.size() && !is_blank(line[at]) && line[at] != '\n' && line[at] != '\r') ++at;
    return at;
}

std::string_view trim_view(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (is_blank(s[a]) || s[a] == '\n' || s[a] == '\r')) ++a;
    while (b > a && (is_blank(s[b - 1]) || s[b - 1] == '\n' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

std::string trim(std::string_view s) {
    return std::string(trim_view(s));
}

// The blank-separated words of a line from `col` on, up to its line feed.
std::vector<std::string_view> words(std::string_view line, std::size_t col) {
    std::vector<std::string_view> out;
    std::string_view r = columns::rest(line, col);
    std::size_t at = 0;
    while (at < r.size()) {
        while (at < r.size() && is_blank(r[at])) ++at;
        std::size_t end = at;
        while (end < r.size() && !is_blank(r[end])) ++end;
        if (end > at) out.push_back(r.substr(at, end - at));
        at = end;
    }
    return out;
}

// A number that does not fit an int (a hand-edited report) is held at the nearest end of the
// range rather than wrapped.
int count_at(std::string_view line, std::size_t col) {
    return int(std::clamp<std::int64_t>(columns::number(line, col), std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

// Takes event and track from a title line; false when the line is not one.
bool event_and_track(std::string_view line, std::string& event, std::string& track) {
    std::size_t open = line.find(event_open);
    std::size_t close = line.rfind(track_close);
    if (open == std::string_view::npos || close == std::string_view::npos) return false;
    std::size_t from = open + event_open.size();
    std::size_t middle = line.rfind(event_close, close);
    if (middle == std::string_view::npos || middle < from) return false;
    event = std::string(line.substr(from, middle - from));
    std::size_t track_from = middle + event_close.size();
    track = std::string(line.substr(track_from, close - track_from));
    return true;
}

// The rows' keys (key_of_name of each name) and the index of them.
template <class Report, class Key_of_name>
void index_rows(Report& r, Key_of_name key_of_name) {
    for (auto& row : r.rows) {
        // The key lies within the name's first name_width characters.
        std::string_view key = key_of_name(std::string_view(row.name));
        row.key_at = key.empty() ? key_span{}
                                 : key_span{std::uint8_t(key.data() - row.name.data()),
                                            std::uint8_t(key.size())};
    }
    r.by_name.build(r.rows.size(), [&r](std::size_t i) { return r.rows[i].key(); });
}

// The leading fields of a standings row, as views of its line.
struct stand_lead {
    int position = 0;
    std::string_view number;
    std::string_view name;
    std::size_t name_at = 0;
};

// The leading fields found as the report writes them: the position, the truck number after the
// position's gap and the name field name_gap blanks after the number, all at any width; the ten
// counts follow the name (stand_counts). False when the line is not a driver's row.
bool stand_leading_fields(std::string_view line, stand_lead& lead) {
    std::size_t at = skip_blanks(line, 0);
    lead.position = count_at(line, at);
    at = skip_word(line, at);
    if (lead.position < 1 || at == line.size() || !is_blank(line[at])) return false;
    std::size_t number_at = skip_blanks(line, at);
    std::size_t number_end = skip_word(line, number_at);
    lead.number = line.substr(number_at, number_end - number_at);
    lead.name_at = number_end + standings_report::row::name_gap;
    lead.name = columns::name_view(line, lead.name_at);
    return !lead.number.empty() && !trim_view(lead.name).empty();
}

// The blank-separated words after the name are the counts; a row of fewer words leaves the rest
// at 0.
// Each word is read once: its number (count_at of the word: a sign, then digits up to the first
// other character) as the word is gone through to its end. A long season's report is read again
// at every standings, ten counts a row.
void stand_counts(std::string_view line, std::size_t counts_at, stand_row& row) {
    int* fields[] = {&row.points,   &row.starts, &row.wins,   &row.poles, &row.laps_completed,
                     &row.laps_led, &row.top_5,  &row.top_10, &row.best,  &row.worst};
    const std::string_view r = columns::rest(line, counts_at);
    const char* p = r.data();
    const char* const end = r.data() + r.size();
    for (int* field : fields) {
        while (p != end && is_blank(*p)) ++p;
        if (p == end) break;
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        std::int64_t v = 0;
        for (; p != end; ++p) {
            const unsigned digit = unsigned(static_cast<unsigned char>(*p)) - unsigned('0');
            if (digit > 9) break;
            if (v < columns::number_limit) v = v * 10 + digit;
        }
        while (p != end && !is_blank(*p)) ++p;
        *field = int(std::clamp<std::int64_t>(negative ? -v : v, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
    }
}

}  // namespace

std::string_view text_store::keep(std::string_view text) {
    // An empty text is kept too as a view of some bytes: its readers copy from its data.
    static constexpr char nothing[] = "";
    if (text.empty()) return {nothing, 0};
    if (text.size() > room_) {
        // A text longer than a block gets a block of its own size.
        std::size_t size = std::max(block_chars, text.size());
        free_ = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(size)).get();
        room_ = size;
    }
    std::string_view kept(free_, text.size());
    std::copy(text.begin(), text.end(), free_);
    free_ += text.size();
    room_ -= text.size();
    return kept;
}

std::string name_key(std::string_view name) {
    return std::string(name_key_view(name));
}

std::string_view name_key_view(std::string_view name) {
    return trim_view(columns::name_view(name, 0, columns::name_width));
}

void index_names(qual_report& r) {
    index_rows(r, name_key_view);
}
void index_names(race_report& r) {
    index_rows(r, name_key_view);
}
void index_names(stand_report& r) {
    index_rows(r, name_key_view);
}
void index_name_fields(stand_report& r) {
    // A name field read as a name field again is itself: only the blanks around it are not key.
    index_rows(r, trim_view);
}

namespace {

// The lines of a report's text in memory, as text_reader gives those of a file of these bytes.
// `whole`: false when the text is only the start of its file; `cut()` then tells whether a
// reader asked for more than the text holds (or took a line that may go on beyond it).
class memory_lines {
  public:
    memory_lines(std::string_view bytes, bool whole)
        : text_(dos_text_decode(bytes)), whole_(whole) {}
    bool next_line(std::string& line, std::size_t max_chars) {
        line.clear();
        if (pos_ >= text_.size() || max_chars == 0) {
            cut_ = cut_ || !whole_;
            return false;
        }
        std::size_t end = std::min(text_.size(), pos_ + max_chars);
        std::size_t lf = text_.find('\n', pos_);
        if (lf != std::string::npos && lf < end) end = lf + 1;
        line.assign(text_, pos_, end - pos_);
        pos_ = end;
        if (!whole_ && pos_ == text_.size() && line.back() != '\n') cut_ = true;
        return true;
    }
    bool cut() const { return cut_; }

  private:
    std::string text_;
    std::size_t pos_ = 0;
    bool whole_ = true;
    bool cut_ = false;
};

template <class Lines>
qual_report parse_qual(Lines& in) {
    qual_report r;
    r.found = true;
    std::string line;
    bool in_rows = false;
    while (in.next_line(line, qual_line_chars)) {
        if (!in_rows) {
            if (line.starts_with(qual_column::header))
                r.speed_mode = columns::contains(line, qual_column::speed_header);
            if (line.starts_with(qual_column::rule)) in_rows = true;
            continue;
        }
        qual_row row;
        row.position = count_at(line, qual_column::position);
        const std::string name = columns::name(line, qual_column::name, qual_column::name_width);
        if (row.position < 1 || trim(name).empty()) break;
        row.name = r.texts.keep(name);
        std::vector<std::string_view> values = words(line, qual_column::name + name.size());
        if (r.speed_mode) {
            if (!values.empty()) row.speed = r.texts.keep(values[0]);
            if (values.size() > 1) row.time = r.texts.keep(values[1]);
        } else if (!values.empty()) {
            row.time = r.texts.keep(values[0]);
        }
        r.rows.push_back(row);
    }
    index_names(r);
    return r;
}

template <class Lines>
race_report parse_race(Lines& in) {
    race_report r;
    r.found = true;
    std::string line;
    int counted = 0;
    while (in.next_line(line, race_line_chars)) {
        if (columns::empty_line(line)) continue;
        if (++counted <= ::velt::race_report::header_lines) {
            if (r.event.empty() && r.track.empty()) event_and_track(line, r.event, r.track);
            continue;
        }
        // The simulator writes one row per truck of the race; whatever follows them is not a
        // result row.
        race_row row;
        row.finish = count_at(line, ::velt::race_report::column::finish_pos);
        const std::string name = columns::name(line, ::velt::race_report::column::driver_name);
        if (row.finish < 1 || trim(name).empty() || r.rows.size() == max_field) break;
        row.name = r.texts.keep(name);
        row.start = count_at(line, ::velt::race_report::column::start_pos);
        row.number = r.texts.keep(
            trim(columns::field(line, ::velt::race_report::column::car_number, race_number_width)));
        row.laps_completed = count_at(line, ::velt::race_report::column::laps_completed);
        row.laps_led = count_at(line, ::velt::race_report::column::laps_led);
        r.rows.push_back(row);
    }
    index_names(r);
    return r;
}

template <class Lines>
stand_report parse_stand(Lines& in, const name_set* wanted, bool rows = true) {
    stand_report r;
    r.found = true;
    std::string line;
    bool in_rows = false;
    while (in.next_line(line, stand_line_chars)) {
        if (!in_rows) {
            if (r.event.empty() && r.track.empty()) event_and_track(line, r.event, r.track);
            if (line.starts_with(stand_column::rule)) in_rows = true;
            if (in_rows && !rows) break;
            continue;
        }
        stand_lead lead;
        if (!stand_leading_fields(line, lead)) break;
        if (wanted != nullptr && wanted->count(name_key_view(lead.name)) == 0) continue;
        stand_row& row = r.rows.emplace_back();
        row.position = lead.position;
        row.number = std::string(lead.number);
        row.name = r.names.keep(lead.name);
        stand_counts(line, lead.name_at + lead.name.size(), row);
    }
    index_names(r);
    return r;
}

}  // namespace

qual_report read_qual_report(host& h, std::string_view dos_path) {
    text_reader in(h, dos_path);
    return in.is_open() ? parse_qual(in) : qual_report{};
}

race_report read_race_report(host& h, std::string_view dos_path) {
    text_reader in(h, dos_path);
    return in.is_open() ? parse_race(in) : race_report{};
}

stand_report read_stand_report(host& h, std::string_view dos_path, const name_set* wanted) {
    text_reader in(h, dos_path);
    return in.is_open() ? parse_stand(in, wanted) : stand_report{};
}

qual_report parse_qual_report(std::string_view bytes, bool whole, bool* cut) {
    memory_lines in(bytes, whole);
    qual_report r = parse_qual(in);
    if (cut != nullptr) *cut = in.cut();
    return r;
}

race_report parse_race_report(std::string_view bytes, bool whole, bool* cut) {
    memory_lines in(bytes, whole);
    race_report r = parse_race(in);
    if (cut != nullptr) *cut = in.cut();
    return r;
}

stand_report parse_stand_report(std::string_view bytes) {
    memory_lines in(bytes, true);
    return parse_stand(in, nullptr);
}

stand_report parse_stand_header(std::string_view bytes) {
    memory_lines in(bytes, true);
    return parse_stand(in, nullptr, false);
}

}  // namespace velt::season
