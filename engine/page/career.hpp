// The career page: career.html and career.csv in the util directory, every driver's seasons
// added up from the archived seasons below the util directory (seasons\K\, as season_tools
// lists them) and the season under way. Each season is read from its own files: the season file
// gives a driver's totals and the final standings (its lines in the standings' order), the race
// reports his starting and finishing places. Drivers are one driver across seasons when their
// names are, as the season file's merge matches them. A season whose files are missing, cut
// short or damaged is listed with the reason and left out of every total.
//
// career.html spans the seasons, so it is not one of a season's own files: a new season leaves
// it where it is (season_tools::season_files does not list it) and writes it again.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/edition.hpp"
#include "host.hpp"
#include "page/background.hpp"
#include "text_file.hpp"

namespace velt::season {
struct season_view;  // the races of a season as its page read them (season_page.hpp)
}

namespace velt::career {

inline constexpr std::string_view page_name = "career.html";
inline constexpr std::string_view page_temp_name = "career.html.tmp";
inline constexpr std::string_view csv_name = "career.csv";
inline constexpr std::string_view csv_temp_name = "career.csv.tmp";

// One driver's season: his line of the season file and what the season's race reports add.
struct season_line {
    std::string_view name;  // the name field as the merge compares it (season_file::compared_name)
    std::size_t hash = 0;   // of the name, as the career's tables of names take it
    int position = 0;       // in the season's final standings (for the season under way: now)
    bool tied = false;      // another driver of the season has as many points
    // The season file's totals, in the edition's integer width.
    std::int32_t points = 0;
    std::int32_t starts = 0;
    std::int32_t wins = 0;
    std::int32_t poles = 0;
    std::int32_t top_5 = 0;
    std::int32_t top_10 = 0;
    std::int32_t laps_completed = 0;
    std::int32_t laps_led = 0;
    // Starting and finishing places of the rows that the season's race reports give him.
    std::int64_t start_sum = 0;
    std::int64_t finish_sum = 0;
    std::int32_t start_count = 0;
    std::int32_t finish_count = 0;
};

struct season_record {
    int number = 0;          // K of seasons\K\; the season under way is the one after the last
    bool current = false;    // the season under way in the util directory
    std::string dir;         // its directory (DOS path)
    std::string problem;     // why the season is not readable; empty when it is
    int races = 0;           // races scored
    int calendar_races = 0;  // the season under way: the calendar's races (0: not known)
    bool has_page = false;   // its season.html is there, for a link
    // The season file's text, which the lines' names view; held apart so that it never moves.
    std::unique_ptr<std::string> text;
    std::vector<season_line> lines;  // in standings order

    bool readable() const { return problem.empty(); }
    // An archived season's standings are final; the season under way has a champion once the
    // calendar's last race is scored.
    bool decided() const {
        return readable() && !lines.empty() && races > 0 &&
               (!current || (calendar_races > 0 && races >= calendar_races));
    }
};

// A driver over every readable season.
struct driver_record {
    std::string_view name;
    // Where his seasons are: (index in career_view::seasons, index in its lines), oldest first;
    // in career_view::season_places.
    std::span<const std::pair<std::uint32_t, std::uint32_t>> seasons;
    int titles = 0;
    int best_finish = 0;
    std::int64_t starts = 0, wins = 0, poles = 0, top_5 = 0, top_10 = 0, points = 0;
    std::int64_t laps_completed = 0, laps_led = 0;
    std::int64_t start_sum = 0, finish_sum = 0, start_count = 0, finish_count = 0;
};

struct career_view {
    std::vector<season_record> seasons;  // seasons\1\, seasons\2\, ..., then the one under way
    std::vector<driver_record> drivers;  // in the career table's order
    // Every driver's seasons, each driver's side by side: a career of many thousand drivers
    // holds them in one buffer, not one of its own per driver. Moved, never copied, so that the
    // drivers' views of it stay where they are.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> season_places;
    std::string player;  // the player's name as the merge compares it; empty: nobody is marked

    career_view() = default;
    career_view(career_view&&) noexcept = default;
    career_view& operator=(career_view&&) noexcept = default;
    career_view(const career_view&) = delete;
    career_view& operator=(const career_view&) = delete;
};

// Reads every archived season and the season under way (`current_races` scored of a calendar
// of `calendar_races`, 0 when not known) with the edition's widths. `player`: the name in the
// player's car file (season::player_name), or empty. `current`: the races of the season under
// way as the standings' page has just read them (season::page_build::season), whose results
// then give the season's starts and finishes in place of its race reports; a view of other
// races, or one missing a race's result, leaves the reports to be read.
career_view read_career(host& h, std::string_view util_dir, const edition& ed, int current_races,
                        int calendar_races, std::string_view player,
                        const season::season_view* current = nullptr);

// career.csv: a header row and one row per driver in the career table's order, RFC 4180,
// UTF-8, lines ended by CR LF.
std::string career_csv(const career_view& c);

// career.html: one self-contained page (inline CSS and SVG, no script, nothing fetched).
std::string career_html(const career_view& c);
// The same in `pieces` parts (at least one) that follow each other in the file: the drivers'
// cards are split among all but the first, each made on a thread of its own but the first two.
std::vector<std::string> career_html_pieces(const career_view& c, std::size_t pieces);

// An average of places with one decimal ("7.5"); empty without any place.
std::string average_text(std::int64_t sum, std::int64_t count);
// The same, appended to `out`: a page of many thousand rows writes each in place.
void append_average(std::string& out, std::int64_t sum, std::int64_t count);

// Writes both files, each atomically (a failed write leaves the file it would have replaced as
// it was): true when both were written, else the file that failed is in `failed_path`. The util
// directory is synced once after both renames, or not at all with name_sync::later.
bool write_career_files(host& h, std::string_view util_dir, const career_view& c,
                        std::string* failed_path = nullptr, name_sync names = name_sync::now);

// The career of the util directory, its seasons' files read, the player found as the season page
// finds him (in the entry list of the last race scored, of race 1 before any; trucks_dir ends in
// "\"): the seasons' lines are parsed and added up and its two texts put together in the
// background (background.hpp), on threads of their own when the seasons' files hold about
// `own_thread_lines` lines or more, and written when the caller asks. `current` is
// read_career's; the build reads it until write() or the destructor, which both wait for it,
// and the caller keeps it as it is until then. So with `current_bytes`: the bytes of the season
// file under way as the standings write it, which the build takes in place of reading the file
// (it may then start before the file is replaced).
class career_build {
  public:
    career_build(host& h, std::string_view util_dir, const edition& ed, int current_races,
                 int calendar_races, std::string_view trucks_dir, std::size_t own_thread_lines,
                 const season::season_view* current = nullptr,
                 const std::string* current_bytes = nullptr);
    ~career_build();
    career_build(const career_build&) = delete;
    career_build& operator=(const career_build&) = delete;

    // Writes both files as write_career_files does.
    bool write(host& h, std::string* failed_path, name_sync names);

  private:
    struct texts {
        std::string csv;
        std::vector<std::string> html;  // career_html_pieces
    };
    std::string util_dir_;
    std::unique_ptr<career_view> career_;  // what the build reads, until it ends
    background<texts> texts_;              // last: destroyed first, so it waits for the build
};

}  // namespace velt::career
