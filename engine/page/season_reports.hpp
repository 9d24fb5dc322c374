// Readers of the three reports a race leaves in the util directory, for the season page: the
// qualifying order report NNqual_r.stn, the race report NNrace.stn and the standings report
// NNstand.stn. Texts stay as the bytes of the report; numbers are read by column.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "host.hpp"

namespace velt::season {

// Where a row's name_key (below) stands in its name: set with the report's index, so that a row
// holds no copy of it.
struct key_span {
    std::uint8_t at = 0;
    std::uint8_t size = 0;
    std::string_view of(std::string_view name) const { return name.substr(at, size); }
};

// A report's rows by driver (name_key below): the first row of each name, found through one
// table of row numbers hashed by key, so that a season of thousands of drivers costs one
// allocation rather than a node and a key copy per row.
class name_index {
  public:
    // Indexes the keys key_of(0) to key_of(n - 1).
    template <class Key_of>
    void build(std::size_t n, Key_of key_of) {
        std::size_t size = min_slots;
        while (size < 2 * n) size *= 2;
        slots_.assign(size, empty);
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t at = slot_of(key_of(i));
            for (; slots_[at] != empty; at = (at + 1) & (size - 1))
                if (key_of(slots_[at] - 1) == key_of(i)) break;
            if (slots_[at] == empty) slots_[at] = std::uint32_t(i + 1);
        }
    }
    // The first of the rows whose key is `key`, or none.
    template <class Key_of>
    std::optional<std::size_t> find(std::string_view key, Key_of key_of) const {
        if (slots_.empty()) return std::nullopt;
        for (std::size_t at = slot_of(key); slots_[at] != empty;
             at = (at + 1) & (slots_.size() - 1))
            if (key_of(slots_[at] - 1) == key) return slots_[at] - 1;
        return std::nullopt;
    }

  private:
    static constexpr std::uint32_t empty = 0;  // a slot holds its row's number + 1
    static constexpr std::size_t min_slots = 16;
    std::size_t slot_of(std::string_view key) const {
        return std::hash<std::string_view>{}(key) & (slots_.size() - 1);
    }
    std::vector<std::uint32_t> slots_;
};

// Bytes that a report's rows view, kept in blocks that never move: a view stays good as long as
// the store, also when the store is moved. One allocation serves many names.
class text_store {
  public:
    text_store() = default;
    text_store(text_store&&) noexcept = default;
    text_store& operator=(text_store&&) noexcept = default;
    // A copy of a store would leave the copied rows viewing the first one's bytes.
    text_store(const text_store&) = delete;
    text_store& operator=(const text_store&) = delete;

    // A view of a copy of `text`, kept with the store.
    std::string_view keep(std::string_view text);

  private:
    static constexpr std::size_t block_chars = 4096;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;  // the first unused character of the last block
    std::size_t room_ = 0;  // unused characters from free_ on
};

// One row of the qualifying order report. Its texts view bytes that outlive the row: the
// report's `texts` for a report read from its file, or the season digest's (season_digest.hpp).
// A long season's page holds some tens of thousands of these rows.
struct qual_row {
    int position = 0;
    std::string_view name;
    key_span key_at;  // name_key of the name, filled with by_name
    std::string_view key() const { return key_at.of(name); }
    std::string_view speed;  // as written, speed mode only
    std::string_view time;   // lap time in seconds, as written
};

struct qual_report {
    bool found = false;
    name_index by_name;  // filled by the readers, and by index_names
    bool speed_mode = true;
    std::vector<qual_row> rows;
    text_store texts;  // the texts of rows read from the report's file
};

// One result row of the race report, in finishing order; its texts view bytes as a qual_row's
// do.
struct race_row {
    int finish = 0;
    int start = 0;
    std::string_view number;
    std::string_view name;
    key_span key_at;  // name_key of the name, filled with by_name
    std::string_view key() const { return key_at.of(name); }
    int laps_completed = 0;
    int laps_led = 0;
};

struct race_report {
    bool found = false;
    name_index by_name;  // filled by the readers, and by index_names
    std::string event, track;
    std::vector<race_row> rows;
    text_store texts;  // the texts of rows read from the report's file
};

// One row of the standings report, in standings order.
struct stand_row {
    int position = 0;
    std::string number;  // as written: a truck number above 99 stands as "0N" or "NN"
    // A view of bytes that outlive the row: the report's names store for a report read from its
    // file; for the rows of the standings just scored, the season's own names.
    std::string_view name;
    key_span key_at;  // name_key of the name, filled with by_name
    std::string_view key() const { return key_at.of(name); }
    int points = 0;
    int starts = 0;
    int wins = 0;
    int poles = 0;
    int laps_completed = 0;
    int laps_led = 0;
    int top_5 = 0;
    int top_10 = 0;
    int best = 0;
    int worst = 0;
};

struct stand_report {
    bool found = false;
    name_index by_name;  // filled by the readers, and by index_names
    std::string event, track;
    std::vector<stand_row> rows;
    text_store names;  // the names of rows read from the report's file
};

// A missing or unreadable file gives a report with found = false.
qual_report read_qual_report(host& h, std::string_view dos_path);
race_report read_race_report(host& h, std::string_view dos_path);
// `wanted` (when given) keeps only the rows of those drivers (name_key); the others are read
// past, not kept. The set holds views of keys that the caller keeps.
using name_set = std::unordered_set<std::string_view>;
stand_report read_stand_report(host& h, std::string_view dos_path,
                               const name_set* wanted = nullptr);

// The same readers over a report's bytes in memory, as they read a file of those bytes (found
// is set). `whole`: false when the bytes are only the start of the file; `cut` then tells
// whether the reader needed more of it than they hold, so that its rows may not be all.
qual_report parse_qual_report(std::string_view bytes, bool whole, bool* cut);
race_report parse_race_report(std::string_view bytes, bool whole, bool* cut);
stand_report parse_stand_report(std::string_view bytes);
// The event and the track of a standings report, its rows left unread.
stand_report parse_stand_header(std::string_view bytes);

// Fills a report's by_name and its rows' keys.
void index_names(qual_report& r);
void index_names(race_report& r);
void index_names(stand_report& r);
// index_names of rows whose names are name fields already (as columns::name gives them, such as
// the names of the standings' own records): the same keys, without scanning each name again.
void index_name_fields(stand_report& r);

// A driver's first row in a report, through its index by name; none for an empty key.
template <class Report>
const auto* find_row(const Report& report, std::string_view key) {
    using row = typename decltype(report.rows)::value_type;
    if (key.empty()) return static_cast<const row*>(nullptr);
    auto at = report.by_name.find(key, [&report](std::size_t i) { return report.rows[i].key(); });
    return at ? &report.rows[*at] : nullptr;
}

// A driver's name as every report's name field holds it (up to 25 characters, ending before two
// consecutive blanks, no blanks around it): the key that finds one driver in all the reports.
std::string name_key(std::string_view name);
// The same key as a view of `name`.
std::string_view name_key_view(std::string_view name);

}  // namespace velt::season
