// The standings' season page from the season digest, and the digest written after it.
#include "page/season_digest.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "formats/checksum.hpp"
#include "formats/columns.hpp"
#include "formats/dos_join.hpp"
#include "formats/qual_report.hpp"
#include "formats/race_report.hpp"
#include "formats/season_digest.hpp"
#include "formats/season_file.hpp"
#include "formats/standings_report.hpp"
#include "formats/text_format.hpp"
#include "page/background.hpp"
#include "page/season_tools.hpp"
#include "text_file.hpp"

namespace velt::season {

namespace digest = velt::season_digest;

namespace {

inline constexpr std::string_view qual_suffix = velt::qual_report::file_ending;
inline constexpr std::string_view race_suffix = velt::race_report::file_ending;
inline constexpr std::string_view stand_suffix = standings_report::file_ending;

// A report is read whole for its record at most this long: a standings report of the most
// drivers a season file holds is shorter. A longer one leaves the page to read the season as
// without a digest.
inline constexpr std::uint64_t max_report_size = season_file::max_file_size;
// The first part of a report read for its record: its reader mostly finds its rows in it (the
// race report's rows come first, whatever the simulator wrote after them).
inline constexpr std::size_t first_part = 64 * 1024;

// Keys seen, in one table of views that is emptied for the next race without being given back:
// the page asks it some hundred times a race, for every race of the season.
class key_set {
  public:
    // Whether `key` was not in the set (it is now).
    bool insert(std::string_view key) {
        if (2 * (used_.size() + 1) > slots_.size()) grow();
        std::size_t at = slot_of(key);
        for (; slots_[at].data() != nullptr; at = (at + 1) & (slots_.size() - 1))
            if (slots_[at] == key) return false;
        slots_[at] = key.data() != nullptr ? key : std::string_view(&empty_key, 0);
        used_.push_back(at);
        return true;
    }
    bool contains(std::string_view key) const {
        if (slots_.empty()) return false;
        for (std::size_t at = slot_of(key); slots_[at].data() != nullptr;
             at = (at + 1) & (slots_.size() - 1))
            if (slots_[at] == key) return true;
        return false;
    }
    void clear() {
        for (std::size_t at : used_) slots_[at] = {};
        used_.clear();
    }
    // Room for `count` keys without growing on the way (a season of 100,000 drivers would
    // otherwise hash every key again some ten times).
    void reserve(std::size_t count) {
        while (2 * (count + 1) > slots_.size()) grow();
    }

  private:
    static constexpr std::size_t min_slots = 256;
    static constexpr char empty_key = 0;  // what an empty key views: null data marks a free slot
    std::size_t slot_of(std::string_view key) const {
        return std::hash<std::string_view>{}(key) & (slots_.size() - 1);
    }
    void grow() {
        std::vector<std::string_view> old(slots_.size() < min_slots ? min_slots
                                                                    : 2 * slots_.size());
        old.swap(slots_);
        used_.clear();
        for (std::string_view key : old)
            if (key.data() != nullptr) insert(key);
    }
    std::vector<std::string_view> slots_;
    std::vector<std::size_t> used_;
};

// Each driver's points in the standings after a race, by key (a driver they do not hold has
// none, which counts as 0): one table of views of the records' keys, kept from race to race and
// changed by each record's rows, some thousand look-ups a race.
class points_table {
  public:
    const std::int32_t* find(std::string_view key) const {
        if (slots_.empty()) return nullptr;
        const slot& s = slots_[at_of(key)];
        return s.present ? &s.points : nullptr;
    }
    void set(std::string_view key, std::int32_t points) {
        if (2 * (taken_ + 1) > slots_.size()) grow();
        slot& s = slots_[at_of(key)];
        if (s.key.data() == nullptr) {
            s.key = key.data() != nullptr ? key : std::string_view(&empty_key, 0);
            ++taken_;
        }
        s.points = points;
        s.present = true;
    }
    // A driver the standings no longer hold keeps his slot, as none.
    void erase(std::string_view key) {
        if (slots_.empty()) return;
        slot& s = slots_[at_of(key)];
        s.present = false;
        s.points = 0;
    }
    void clear() {
        for (slot& s : slots_) s = {};
        taken_ = 0;
    }
    // Each driver the table holds, in no order.
    template <class Each>
    void each(Each each) const {
        for (const slot& s : slots_)
            if (s.present) each(s.key, s.points);
    }

  private:
    struct slot {
        std::string_view key;  // null data: a free slot
        std::int32_t points = 0;
        bool present = false;
    };
    static constexpr std::size_t min_slots = 1024;
    static constexpr char empty_key = 0;
    // The slot of `key`, or the free slot where it would go.
    std::size_t at_of(std::string_view key) const {
        std::size_t at = std::hash<std::string_view>{}(key) & (slots_.size() - 1);
        while (slots_[at].key.data() != nullptr && slots_[at].key != key)
            at = (at + 1) & (slots_.size() - 1);
        return at;
    }
    void grow() {
        std::vector<slot> old(slots_.size() < min_slots ? min_slots : 2 * slots_.size());
        old.swap(slots_);
        taken_ = 0;
        for (const slot& s : old)
            if (s.present) set(s.key, s.points);
    }
    std::vector<slot> slots_;
    std::size_t taken_ = 0;  // slots with a key
};

// A report as read for its record: its mark and the bytes the mark covers.
struct report_bytes {
    digest::report_mark mark;
    std::string bytes;
    bool whole = true;  // the bytes are all of the file
};

// A report's size as the disk has it now (host::regular_sizes: one look at the name, nothing
// opened or read). A name that is no regular file (a link, a pipe) is no report as recorded, so
// the race is read again, through the reader's own open.
digest::report_mark size_now(std::int64_t n) {
    digest::report_mark m;
    if (n < 0 || std::uint64_t(n) > max_report_size) return m;
    m.present = true;
    m.size = std::uint32_t(n);
    return m;
}

// Reads the report's first part, or all of it (`all`, or when `more` says the reader needs
// more than the first part). False when the report cannot be read for a record.
template <class More>
bool read_report(host& h, const std::string& path, bool all, More more, report_bytes& out) {
    out = {};
    file_id f = h.open(path, open_mode::read_only);
    if (f == no_file) return true;  // no report: the record says so
    const std::int64_t length = h.length(f);
    bool ok = length >= 0 && std::uint64_t(length) <= max_report_size;
    auto read_to = [&](std::uint64_t end) {
        std::string chunk;
        while (ok && out.bytes.size() < end) {
            chunk.resize(std::size_t(std::min<std::uint64_t>(first_part, end - out.bytes.size())));
            std::int64_t n =
                h.read_at(f, out.bytes.size(),
                          std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(chunk.data()),
                                                  chunk.size()));
            if (n < 0) ok = false;
            if (n <= 0) break;
            out.bytes.append(chunk, 0, std::size_t(n));
        }
    };
    if (ok) {
        const std::uint64_t size = std::uint64_t(length);
        read_to(all ? size : std::min<std::uint64_t>(size, first_part));
        // A file that is cut short while it is read is taken as far as it goes.
        out.whole =
            out.bytes.size() >= size || out.bytes.find(dos_end_of_file) != std::string::npos;
        if (ok && !out.whole && more(std::string_view(out.bytes))) {
            read_to(size);
            out.whole = true;
        }
        out.mark.present = true;
        out.mark.size = std::uint32_t(size);
        out.mark.covered = std::uint32_t(out.bytes.size());
        out.mark.crc = crc32(out.bytes);
    }
    h.close(f);
    return ok;
}

bool read_qual(host& h, const std::string& path, report_bytes& out, qual_report& q) {
    bool cut = false;
    if (!read_report(
            h, path, false,
            [&](std::string_view b) {
                parse_qual_report(b, false, &cut);
                return cut;
            },
            out))
        return false;
    q = out.mark.present ? parse_qual_report(out.bytes, out.whole, nullptr) : qual_report{};
    return true;
}

bool read_result(host& h, const std::string& path, report_bytes& out, race_report& r) {
    bool cut = false;
    if (!read_report(
            h, path, false,
            [&](std::string_view b) {
                parse_race_report(b, false, &cut);
                return cut;
            },
            out))
        return false;
    r = out.mark.present ? parse_race_report(out.bytes, out.whole, nullptr) : race_report{};
    return true;
}

bool read_stand(host& h, const std::string& path, report_bytes& out) {
    return read_report(
        h, path, true, [](std::string_view) { return false; }, out);
}

digest::report_mark mark_of(std::string_view bytes) {
    digest::report_mark m;
    m.present = true;
    m.size = std::uint32_t(bytes.size());
    m.covered = m.size;
    m.crc = crc32(bytes);
    return m;
}

// Whether a report is still what its record was made from, as far as a length tells.
bool same_size(const digest::report_mark& now, const digest::report_mark& recorded) {
    return now.present == recorded.present && (!now.present || now.size == recorded.size);
}

// The record views the rows' texts: the season view they are of stays until the digest is
// written.
void put_qual(const qual_report& q, digest::record& r) {
    r.qual_found = q.found;
    r.speed_mode = q.speed_mode;
    r.qual.clear();
    for (const qual_row& row : q.rows)
        r.qual.push_back({row.position, row.name, row.speed, row.time});
}

void put_result(const race_report& res, digest::record& r) {
    r.result_found = res.found;
    r.result_event = res.event;
    r.result_track = res.track;
    r.result.clear();
    for (const race_row& row : res.rows)
        r.result.push_back(
            {row.finish, row.start, row.number, row.name, row.laps_completed, row.laps_led});
}

// The record's standings: the rows of the race's drivers, then of every other driver whose
// points differ from `before` (in the report's order, and those the standings dropped in the
// order of their keys), and the player's row. The texts of `st` the record takes are kept in
// `names`.
void put_standings(const stand_report& st, const points_table& before, digest::record& r,
                   text_store& names) {
    r.stand_found = st.found;
    r.stand_event = names.keep(st.event);
    r.stand_track = names.keep(st.track);
    r.stand.clear();
    r.player_present = false;
    r.player_position = r.player_points = 0;
    if (!st.found) return;
    key_set seen;
    seen.reserve(r.result.size() + st.rows.size());
    for (const digest::result_line& l : r.result) {
        std::string_view key = name_key_view(l.name);
        if (key.empty() || !seen.insert(key)) continue;
        const stand_row* row = find_row(st, key);
        r.stand.push_back({row != nullptr, row ? row->position : 0, row ? row->points : 0, key});
    }
    auto points_before = [&before](std::string_view key) {
        const std::int32_t* points = before.find(key);
        return points == nullptr ? 0 : *points;
    };
    // A key seen already is a driver of the race or a later row of a driver (whose first row
    // is the one the standings' reader finds).
    for (const stand_row& row : st.rows) {
        std::string_view key = row.key();
        if (key.empty() || !seen.insert(key)) continue;
        if (row.points != points_before(key))
            r.stand.push_back({true, row.position, row.points, names.keep(key)});
    }
    // Every row's key but an empty one is seen now: a key not seen has no row.
    std::vector<std::string_view> dropped;
    before.each([&](std::string_view key, std::int32_t points) {
        if (points != 0 && !seen.contains(key)) dropped.push_back(key);
    });
    std::sort(dropped.begin(), dropped.end());
    for (std::string_view key : dropped) r.stand.push_back({false, 0, 0, key});
    if (const stand_row* me = find_row(st, r.player)) {
        r.player_present = true;
        r.player_position = me->position;
        r.player_points = me->points;
    }
}

// The standings after the record's race, from those before it.
void take_in(const digest::record& r, points_table& table) {
    if (!r.stand_found) {
        table.clear();
        return;
    }
    for (const digest::standing& s : r.stand) {
        if (s.present)
            table.set(s.key, s.points);
        else
            table.erase(s.key);
    }
}

qual_report qual_of(const digest::record& r) {
    qual_report q;
    q.found = r.qual_found;
    q.speed_mode = r.speed_mode;
    q.rows.reserve(r.qual.size());
    for (const digest::qual_line& l : r.qual) {
        qual_row& row = q.rows.emplace_back();
        row.position = l.position;
        row.name = l.name;
        row.speed = l.speed;
        row.time = l.time;
    }
    index_names(q);
    return q;
}

race_report result_of(const digest::record& r) {
    race_report res;
    res.found = r.result_found;
    res.event = r.result_event;
    res.track = r.result_track;
    res.rows.reserve(r.result.size());
    for (const digest::result_line& l : r.result) {
        race_row& row = res.rows.emplace_back();
        row.finish = l.finish;
        row.start = l.start;
        row.number = l.number;
        row.name = l.name;
        row.laps_completed = l.laps_completed;
        row.laps_led = l.laps_led;
    }
    index_names(res);
    return res;
}

// The rows of one earlier race's standings that the page reads, put together from its record
// and the points table after it: a driver of the record has his own row; any other driver has
// his points (the page reads only the points of a driver who did not run the race, but the
// player's, whose row the record keeps). One object serves every race in turn, its tables kept.
class standings_rows {
  public:
    void start(const digest::record& r, stand_report& out) {
        r_ = &r;
        out_ = &out;
        out.found = r.stand_found;
        out.event = r.stand_event;
        out.track = r.stand_track;
        of_record_.build(r.stand.size(), [&r](std::size_t i) { return r.stand[i].key; });
        added_.clear();
        out.rows.reserve(rows_expected);
    }
    bool started() const { return r_ != nullptr; }
    void add(std::string_view key, const points_table& after) {
        const digest::record& r = *r_;
        if (!r.stand_found || key.empty() || !added_.insert(key)) return;
        if (auto at = of_record_.find(key, [&r](std::size_t i) { return r.stand[i].key; })) {
            const digest::standing& s = r.stand[*at];
            if (s.present) row(key, s.position, s.points);
        } else if (key == r.player) {
            if (r.player_present) row(key, r.player_position, r.player_points);
        } else if (const std::int32_t* p = after.find(key)) {
            row(key, 0, *p);
        }
    }
    void finish() {
        index_name_fields(*out_);
        r_ = nullptr;
        out_ = nullptr;
    }

  private:
    void row(std::string_view key, std::int32_t position, std::int32_t points) {
        stand_row& row = out_->rows.emplace_back();
        row.position = position;
        row.points = points;
        row.name = out_->names.keep(key);
    }
    // About the rows of a race's standings the page asks for: the chart's drivers and the
    // player, and the drivers of the race and of the next one (a field of some 40 trucks).
    static constexpr std::size_t field_expected = 40;
    static constexpr std::size_t rows_expected = chart_drivers + 1 + 2 * field_expected;
    const digest::record* r_ = nullptr;
    stand_report* out_ = nullptr;
    name_index of_record_;  // the record's rows by key (the first of each)
    key_set added_;         // views of the caller's keys
};

// Whether the standings report written from the table reads back as the table's rows: each
// name whole in its column (no longer than it, no two blanks in it, nothing below a blank,
// which would end the line or the file, and not blank), so that its reader takes the same key
// and finds the counts after it.
bool reads_back(std::span<const drivers> table) {
    for (const drivers& d : table) {
        const std::string_view name = c_text(d.driver_name);
        if (name.size() > columns::name_width || name.find("  ") != std::string_view::npos ||
            name_key_view(name).empty())
            return false;
        for (char c : name)
            if (static_cast<unsigned char>(c) < ' ') return false;
    }
    return true;
}

// The digest put together from the table: its bytes, and where the last record's begin (npos:
// that record does not fit and is not in them).
struct prepared_digest {
    bool made = false;  // false: the table's rows would not be the report's
    std::string bytes;
    std::size_t last_at = std::string::npos;
};

// The file of the records taken or made and the last one, each record taken from the digest
// written back as the bytes it was read as.
template <class Work>
std::string encode_all(Work& w, std::size_t* last_at) {
    std::vector<digest::entry> out;
    out.reserve(w.records.size() + 1);
    for (std::size_t i = 0; i < w.records.size(); ++i)
        if (!w.record_bytes[i].empty() || digest::fits(w.records[i]))
            out.push_back({&w.records[i], w.record_bytes[i]});
    const bool last_fits = digest::fits(w.last);
    if (last_fits) out.push_back({&w.last, {}});
    std::size_t at = std::string::npos;
    std::string bytes = digest::encode(out, &at);
    if (last_at != nullptr) *last_at = last_fits ? at : std::string::npos;
    return bytes;
}

}  // namespace

struct digest_work {
    std::string player;                   // the player's key
    std::string file;                     // the digest as read, which its records view
    text_store names;                     // the other texts the records view
    std::vector<digest::record> records;  // races 1 to last_race - 1, in order
    // Each record's bytes in `file` when it was taken from there, written again as they stand;
    // empty for one made from the reports.
    std::vector<std::string_view> record_bytes;
    digest::record last;      // last_race's, but its standings
    points_table table;       // the points after last_race - 1
    report_bytes last_stand;  // read by read_last_standings
    bool last_stand_read = false;
    text_store last_names;  // the texts of the last record's standings made by start_digest
    // Last: destroyed first, so that it waits for the work that reads the rest.
    background<prepared_digest> prepared;
};

void digest_work_deleter::operator()(digest_work* w) const {
    delete w;
}

digest_work_ptr make_digest_work() {
    return digest_work_ptr(new digest_work);
}

bool read_season_with_digest(host& h, std::string_view util_dir, int last_race, std::string player,
                             const std::vector<std::string_view>& leaders, season_view& s,
                             digest_work& work) {
    digest_work* w = &work;
    w->player = name_key(player);
    s = season_view{};
    s.last_race = last_race;
    s.player = std::move(player);
    if (last_race < 1) return false;
    auto path = [&](int race, std::string_view suffix) {
        return dos_join(util_dir, report_name(race, suffix));
    };
    // The records of the digest by race: the first of each race.
    std::vector<std::optional<digest::record>> kept(std::size_t(last_race) + 1);
    std::vector<std::string_view> kept_bytes(kept.size());
    {
        if (read_whole_file(h, dos_join(util_dir, digest::file_name), w->file,
                            digest::max_file_size) == whole_read::done) {
            std::vector<std::string_view> bytes;
            std::vector<digest::record> records = digest::parse(w->file, &bytes);
            for (std::size_t i = 0; i < records.size(); ++i)
                if (const std::size_t race = records[i].race; race < kept.size() && !kept[race]) {
                    kept[race] = std::move(records[i]);
                    kept_bytes[race] = bytes[i];
                }
        }
    }
    // The standings before the race just scored are read whole: their record must hold their
    // CRC, or the digest is not this season's as it stands, and none of it is taken.
    report_bytes before_last;
    if (last_race >= 2) {
        if (!read_stand(h, path(last_race - 1, stand_suffix), before_last)) return false;
        const auto& r = kept[std::size_t(last_race - 1)];
        if (r && r->stand_mark != before_last.mark)
            for (auto& k : kept) k.reset();
    }

    // The reports of every record that may be taken, their sizes asked in one call: a record
    // whose race, player or base do not fit is read from its reports, whatever their sizes.
    auto may_take = [&](int race) {
        const auto& k = kept[std::size_t(race)];
        return k && k->race == race && k->player == w->player;
    };
    std::vector<std::string> checked;
    std::vector<std::size_t> checked_at(std::size_t(last_race), 0);  // a race's first of them
    for (int race = 1; race < last_race; ++race) {
        checked_at[std::size_t(race)] = checked.size();
        if (!may_take(race)) continue;
        checked.push_back(path(race, qual_suffix));
        checked.push_back(path(race, race_suffix));
        if (race != last_race - 1) checked.push_back(path(race, stand_suffix));
    }
    const std::vector<std::int64_t> sizes =
        checked.empty() ? std::vector<std::int64_t>() : h.regular_sizes(checked);
    if (sizes.size() != checked.size()) return false;
    auto size_of = [&](int race, std::size_t report) {
        return size_now(sizes[checked_at[std::size_t(race)] + report]);
    };

    // The rows of the races' views point into these: they do not move.
    s.races.reserve(std::size_t(last_race));
    w->records.reserve(std::size_t(last_race));
    w->record_bytes.reserve(std::size_t(last_race));
    std::vector<std::string_view> wanted(leaders.begin(), leaders.end());
    if (!w->player.empty()) wanted.push_back(w->player);
    standings_rows previous;          // the race before's rows, waiting for this race's
    digest::report_mark before_mark;  // the standings before this race, as read
    for (int race = 1; race <= last_race; ++race) {
        race_reports& view = s.races.emplace_back();
        view.race = race;
        digest::record* r = nullptr;
        if (race < last_race) {
            auto& k = kept[std::size_t(race)];
            const bool last_before = race == last_race - 1;
            if (may_take(race) && k->before_mark == before_mark &&
                same_size(size_of(race, 0), k->qual_mark) &&
                same_size(size_of(race, 1), k->result_mark) &&
                (last_before || same_size(size_of(race, 2), k->stand_mark))) {
                w->records.push_back(std::move(*k));
                w->record_bytes.push_back(kept_bytes[std::size_t(race)]);
                r = &w->records.back();
                view.qual = qual_of(*r);
                view.result = result_of(*r);
            } else {
                // The race's reports, read as a record is made from them.
                digest::record made;
                made.race = std::uint16_t(race);
                made.player = w->player;
                made.before_mark = before_mark;
                report_bytes q, res, st;
                if (!read_qual(h, path(race, qual_suffix), q, view.qual) ||
                    !read_result(h, path(race, race_suffix), res, view.result))
                    return false;
                if (last_before)
                    st = std::move(before_last);
                else if (!read_stand(h, path(race, stand_suffix), st))
                    return false;
                made.qual_mark = q.mark;
                made.result_mark = res.mark;
                made.stand_mark = st.mark;
                put_qual(view.qual, made);
                put_result(view.result, made);
                stand_report full = st.mark.present ? parse_stand_report(st.bytes) : stand_report{};
                put_standings(full, w->table, made, w->names);
                w->records.push_back(std::move(made));
                w->record_bytes.push_back({});
                r = &w->records.back();
            }
        } else {
            digest::record& made = w->last;
            made.race = std::uint16_t(race);
            made.player = w->player;
            made.before_mark = before_mark;
            report_bytes q, res;
            if (!read_qual(h, path(race, qual_suffix), q, view.qual) ||
                !read_result(h, path(race, race_suffix), res, view.result))
                return false;
            made.qual_mark = q.mark;
            made.result_mark = res.mark;
            put_qual(view.qual, made);
            put_result(view.result, made);
        }
        // The race before's standings get the rows of this race's drivers (their points before
        // it), from the points after that race; then this race's points are taken in.
        if (previous.started()) {
            for (const race_row& row : view.result.rows) previous.add(row.key(), w->table);
            previous.finish();
        }
        if (race == last_race) break;
        take_in(*r, w->table);
        before_mark = r->stand_mark;
        previous.start(*r, view.stand);
        for (std::string_view key : wanted) previous.add(key, w->table);
        for (const race_row& row : view.result.rows) previous.add(row.key(), w->table);
    }
    s.archived = season_tools::archived_pages(h, util_dir);
    return true;
}

stand_report read_last_standings(host& h, std::string_view util_dir, int last_race, digest_work& w,
                                 bool& read) {
    w.last_stand_read =
        read_stand(h, dos_join(util_dir, report_name(last_race, stand_suffix)), w.last_stand);
    read = w.last_stand_read;
    if (!w.last_stand_read || !w.last_stand.mark.present) return {};
    return parse_stand_report(w.last_stand.bytes);
}

void start_digest(digest_work& work, std::span<const drivers> table, std::string_view event,
                  std::string_view track, bool own_thread) {
    work.prepared = background<prepared_digest>(
        [w = &work, table, ev = std::string(event), tr = std::string(track)] {
            prepared_digest p;
            if (!reads_back(table)) return p;
            put_standings(scored_standings(table, ev, tr), w->table, w->last, w->last_names);
            p.bytes = encode_all(*w, &p.last_at);
            p.made = true;
            return p;
        },
        own_thread);
}

void write_digest(host& h, std::string_view util_dir, digest_work& w,
                  std::string_view scored_report) {
    digest::record& last = w.last;
    // The report's mark is wanted whichever way the record is made: its CRC (some milliseconds
    // at 100,000 drivers) is taken while the digest's thread may still be at work.
    const digest::report_mark scored_mark =
        scored_report.empty() ? digest::report_mark{} : mark_of(scored_report);
    if (w.prepared.valid()) {
        prepared_digest p = w.prepared.get();
        // The report holds the table's rows; its title must give the event and track the
        // record has (a quote in either is read otherwise), and no end-of-file mark may cut it.
        if (p.made && !scored_report.empty() &&
            scored_report.find(dos_end_of_file) == std::string_view::npos) {
            const stand_report title = parse_stand_header(scored_report);
            if (title.event == last.stand_event && title.track == last.stand_track) {
                if (p.last_at != std::string::npos)
                    digest::set_stand_mark(p.bytes, p.last_at, scored_mark);
                if (p.bytes.size() > digest::max_file_size) return;
                replace_whole_file(h, dos_join(util_dir, digest::file_name),
                                   dos_join(util_dir, digest::temp_name), p.bytes,
                                   name_sync::later);
                return;
            }
        }
    }
    if (!scored_report.empty()) {
        last.stand_mark = scored_mark;
        put_standings(parse_stand_report(scored_report), w.table, last, w.names);
    } else {
        if (!w.last_stand_read) return;
        last.stand_mark = w.last_stand.mark;
        put_standings(
            w.last_stand.mark.present ? parse_stand_report(w.last_stand.bytes) : stand_report{},
            w.table, last, w.names);
    }
    // A record taken from the digest was checked against the format's bounds as it was read.
    const std::string bytes = encode_all(w, nullptr);
    if (bytes.size() > digest::max_file_size) return;
    replace_whole_file(h, dos_join(util_dir, digest::file_name),
                       dos_join(util_dir, digest::temp_name), bytes, name_sync::later);
}

}  // namespace velt::season
