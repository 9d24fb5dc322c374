// The season page: season.html and season.csv in the util directory, built from the reports of
// races 1 to the race just scored (NNqual_r.stn, NNrace.stn, NNstand.stn), so that a season
// begun before the page existed gets one too, and reports of an earlier season in the same
// folder for later races are never read. The engine writes both after each standings; the
// veltora command's page subcommand rebuilds them from a util directory.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/records.hpp"
#include "host.hpp"
#include "page/background.hpp"
#include "page/season_reports.hpp"
#include "text_file.hpp"

namespace velt::season {

inline constexpr std::string_view page_name = "season.html";
inline constexpr std::string_view page_temp_name = "season.html.tmp";
inline constexpr std::string_view csv_name = "season.csv";
inline constexpr std::string_view csv_temp_name = "season.csv.tmp";

// The standings after the last race draw the points of this many leaders, and the player's.
inline constexpr std::size_t chart_drivers = 10;

// The three reports of one race; a report that is not there has found = false.
struct race_reports {
    int race = 0;
    qual_report qual;
    race_report result;
    stand_report stand;
};

struct season_view {
    int last_race = 0;   // the race just scored
    std::string player;  // the player's name as the car file gives it; empty: nobody is marked
    std::vector<race_reports> races;  // races 1 to last_race, in order
    std::vector<int> archived;        // earlier seasons with a page (seasons\K\season.html)
};

// The standings just scored as the page's rows: the season's records in standings order, each
// row viewing its record's name, indexed by name field.
stand_report scored_standings(std::span<const drivers> table, std::string_view event,
                              std::string_view track);

// A report's file name: the race number (at least two digits) and the suffix ("stand.stn").
std::string report_name(int race, std::string_view suffix);

// Reads the reports of races 1 to last_race from the util directory; the standings of last_race
// are taken from `just_scored` instead when it is given.
season_view read_season(host& h, std::string_view util_dir, int last_race, std::string player,
                        stand_report* just_scored = nullptr);

// The player: the name in the car file (in trucks_dir, which ends in "\") of entry 0 of the race's
// entry list races\NN\veltora.lst below the util directory. Empty when any of it cannot be read.
std::string player_name(host& h, std::string_view util_dir, int race, std::string_view trucks_dir);

// season.csv from the standings report of the race just scored: a header row and one row per
// driver in standings order, RFC 4180, UTF-8, lines ended by CR LF.
std::string season_csv(const stand_report& standings);

// season.html: one self-contained page (inline CSS and SVG, no script, nothing fetched).
std::string season_html(const season_view& s);
// The same in `pieces` parts that follow each other in the file: one, or else at least three,
// the head (up to the races' tables), the races' tables and the drivers' cards split among the
// rest, each made on a thread of its own but the first part of the cards.
std::vector<std::string> season_html_pieces(const season_view& s, std::size_t pieces);

// The work of a page build with the season digest (season_digest.hpp).
struct digest_work;
struct digest_work_deleter {
    void operator()(digest_work* w) const;
};
using digest_work_ptr = std::unique_ptr<digest_work, digest_work_deleter>;

// The page of one season, its reports read: its two texts are put together in the background
// (background.hpp), a long season's on a thread of its own, and written when the caller asks.
// The build reads the season read here and the names its rows view, which the caller keeps as
// they are until write() or the destructor: both wait for the build.
class page_build {
  public:
    // The standings of last_race are `just_scored`, or else read from their report; the texts
    // are put together when write() asks for them. `with_digest` (the engine's page, without
    // `just_scored`): the earlier races are taken from the season digest where it can be
    // trusted, and write() writes the digest anew.
    page_build(host& h, std::string_view util_dir, int last_race, std::string_view trucks_dir,
               stand_report* just_scored, bool with_digest = false);
    // The standings of last_race are the season's records in `table`, made into rows by the
    // build: the table, whose names the rows view, stays as it is until write() or the
    // destructor. `own_thread`: as background's.
    page_build(host& h, std::string_view util_dir, int last_race, std::string_view trucks_dir,
               std::span<const drivers> table, std::string_view event, std::string_view track,
               bool own_thread, bool with_digest = false);
    ~page_build();
    page_build(const page_build&) = delete;
    page_build& operator=(const page_build&) = delete;

    // Writes both files as write_season_files does (what it returns, `failed_path`, `names`).
    // A build with the digest writes it first, with the record of last_race made from
    // `scored_report`, the bytes of its standings report as just written (for a build from the
    // table; one that read the report has them).
    bool write(host& h, std::string* failed_path, name_sync names,
               std::string_view scored_report = {});

    // The races the build read (from the digest where it could be trusted, else from the
    // reports), for the career page of the same standings: their qualifying orders and results
    // stay as they are until the destructor. Null when the build read none.
    const season_view* season() const { return season_.get(); }

  private:
    // Starts the build; `before` runs on its thread first.
    void start(std::function<void()> before, bool own_thread);
    struct texts {
        std::string csv;
        std::vector<std::string> html;  // season_html_pieces
    };
    std::string util_dir_;
    std::unique_ptr<season_view> season_;  // what the build reads, until it ends
    digest_work_ptr digest_;               // with the digest: its records
    background<texts> texts_;              // last: destroyed first, so it waits for the build
};

// Builds both files and writes each atomically. Nothing is written when the standings report of
// last_race cannot be read; a failed write leaves the file it would have replaced as it was.
// True when both files were written; a file whose write failed is named in `failed_path`. The
// standings that have just written last_race's report pass it as `just_scored` (its rows as the
// report holds them, indexed), so that the page does not read back what it has in memory.
// The util directory is synced once after both renames, or not at all with name_sync::later
// (the standings sync it once for the season file and the page).
bool write_season_files(host& h, std::string_view util_dir, int last_race,
                        std::string_view trucks_dir, std::string* failed_path = nullptr,
                        stand_report* just_scored = nullptr, name_sync names = name_sync::now);

}  // namespace velt::season
