// The season engine: one object per process holds every table, path and value of a season's
// current race, and its member functions are the operations the front-ends call. Each concern's
// operations live in their own source file (state.cpp, calendar.cpp, field.cpp, ...).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/edition.hpp"
#include "formats/formats.hpp"
#include "formats/records.hpp"
#include "formats/undo_copy.hpp"
#include "host.hpp"
#include "notices/field_notices.hpp"
#include "notices/frontend.hpp"
#include "notices/notices.hpp"
#include "text_file.hpp"
#include "trust/journal.hpp"
#include "trust/safe_disk.hpp"
#include "trust/season_lock.hpp"

namespace velt {

namespace season {
class page_build;  // a season page being put together (season_page.hpp)
}
namespace career {
class career_build;  // a career page being put together (career.hpp)
}

// Outcome of an operation whose write failed: the *write failed* notice has been shown, and the
// journal makes the files whole at the next start. Front-ends stop the handler without a further
// notice and leave their session flags as they are.
inline constexpr int outcome_write_failed = trust::write_failed_code;

// Outcome of standings without the race report: the race has not been run. Of its outcomes this
// is the one the front-ends follow with a notice of their own; every other failure has been told
// whole by the engine (the season file could not be read: 2; a write failed: 3).
inline constexpr int outcome_no_race_report = 1;

class engine final : public teller {
  public:
    engine(const edition& e, frontend& f, host& h)
        : ed(e), fe(f), hs(h), files(h, *this, current_dir) {}
    engine(const engine&) = delete;
    engine& operator=(const engine&) = delete;

    const edition ed;
    frontend& fe;
    host& hs;

    // ---- Workspace and season state (state.cpp) ----
    std::string start_path;     // current directory at start-up, case as reported
    std::string current_dir;    // util directory, case as reported: files are found by it
    std::string game_path;      // simulator path; later the track's data file
    std::string simulator_dir;  // directory of the simulator, without a closing "\"
    std::string game_exe;       // the simulator's file name
    std::string stn_qual_path;
    std::string stn_race_path;
    std::string nascar_path;   // trucks\ct1999.lst
    std::string drivers_path;  // trucks\veltora.lst
    std::string no;            // race number text, at least two digits
    std::uint8_t race_number = 0;
    std::uint8_t bgnsep = 0;
    file_id ini_file = no_file;

    // Path helpers, the same in every edition.
    static void add_path(std::string& destination, std::string_view source,
                         std::string_view addition);
    void get_util_path();
    int change_path(std::string& path);
    std::string add_name(int race, std::string_view file_name) const;
    static std::size_t find_string(std::string_view s, std::string_view pattern);

    // Takes the util folder's lock (season_lock.hpp) for this engine's life, before anything of
    // the season is read or written, naming `program` as its holder: 0; 1 when another program
    // holds it (told), 3 when it cannot be taken (told as a failed write).
    int hold_season(std::string_view program);
    season_lock::hold season_hold;

    int load_state();
    int store_next_race();
    void make_race_number_text();
    void close_state_file();
    std::string state_path() const;                      // the state file in the util directory
    std::string util_file(std::string_view name) const;  // a file in the util directory
    // A path as the texts show it: the util directory's part in lower case, as the DOS texts
    // have always named it, the rest as it is. Only files are found by the real name.
    std::string shown(std::string_view path) const;
    // The same for the directory `dir`: `path` with its part naming `dir` in lower case.
    static std::string shown_in(std::string_view path, std::string_view dir);
    // A notice's text with every path in the util directory named as shown() names it: show()
    // passes each notice through it, so that no notice names the folder by its real name.
    std::string shown_text(std::string text) const;

    // ---- Calendar and race-start checks (calendar.cpp) ----
    std::string event_name;
    std::string track_file;
    std::string bin_path;
    std::string grid_path;
    std::string qual_path;
    std::uint32_t number_of_cars = 0;
    // number_of_cars as the calendar line gives it: read_drivers2 lowers number_of_cars to the
    // field it finds, this stays.
    std::uint32_t calendar_cars = 0;
    std::int32_t AI_factor = 0;
    std::uint32_t AI_strength = 0;
    std::int32_t qual_stat = 0;
    std::uint32_t temperature = 0;
    std::uint32_t wind_speed = 0;
    std::uint8_t wind_dir = 0;

    int check_race_start();
    // Its two halves: the simulator's base carset and entry list (steps 1 and 2), then the
    // calendar line of race_number, its track and its update files (steps 3 to 9). The season
    // check runs the second for every race to come.
    int check_simulator_carset();
    int check_race_line();
    // The track name of `race` in the calendar, without a notice; nothing when the calendar has
    // no such race or its track name is no plain directory name.
    std::optional<std::string> calendar_track(int race);
    // The races of the calendar, as its count line gives them; 0 when it cannot be read.
    int calendar_races();

    // ---- Journal, recovery and durable writes (recovery.cpp, durable.cpp) ----
    // Called by the front-ends right after load_state and before check_race_start: puts back
    // what a process crash left half done (the journal), removes leftover temporary files and
    // completes a store_next_race that the standings had committed. 0, or 3 when a write failed
    // (the front-end then ends the program with exit status 1).
    int recover();
    // Removes the temporary files a process crash may have left (they are never used): 0, or 3.
    int remove_leftovers();
    bool options_journaled = false;  // the options record of the running session is written

    // Whole-file replacements and the journal, in the util folder (trust/safe_disk.hpp).
    trust::safe_disk files;
    static std::string temp_name(std::string_view path) {
        return trust::safe_disk::temp_name(path);
    }
    int write_failed(const std::string& path) { return files.write_failed(path); }
    int replace_file(const std::string& path, std::string_view bytes,
                     name_sync names = name_sync::now) {
        return files.replace_file(path, bytes, names);
    }
    std::string journal_path() const { return files.journal_path(); }
    journal::contents journal_read(std::size_t* valid_end = nullptr) {
        return files.journal_read(valid_end);
    }
    int journal_append(const std::string& record, bool commit_names = false) {
        return files.journal_append(record, commit_names);
    }
    int journal_rewrite(const journal::contents& kept) { return files.journal_rewrite(kept); }
    // Drops the record of `kind`, and the car record with it once cars_put_back says so.
    int journal_drop(journal::record_kind kind) {
        bool with_cars = cars_put_back;
        cars_put_back = false;
        return files.journal_drop(kind, with_cars);
    }
    // The trucks' own values are back and synced: the car record goes with the next rewrite of
    // the journal (the options record's, right after the race), not in a rewrite of its own.
    bool cars_put_back = false;

    // ---- Driver records, entry list and car files (field.cpp) ----
    std::vector<drivers> drivers_data = std::vector<drivers>(season_table);
    std::array<drivers, max_field> qual_order{};
    drivers temporary{};
    std::array<cars, max_field> car{};
    std::array<cars, max_field> car_backup{};
    std::int32_t counter = 0;
    std::string missing_cars;
    std::string user_name;

    int check_cars();
    int read_drivers2();
    // The missing-trucks report of the front-ends (notice; in the DOS edition also missing.txt).
    int report_missing_trucks(missing_occasion occasion);
    std::string trucks_dir() const;  // drivers_path in front of "veltora.lst"
    // The field-size check of the race start: 1 (with its notice) when the calendar gives the race
    // more trucks than the tables hold, else 0.
    int check_field_size();

    // ---- Carset building and option patching (carset.cpp) ----
    std::string gameopts_path;
    std::array<std::uint8_t, options_file::image_size> g_opts{};
    std::array<std::uint8_t, options_file::image_size> old_g_opts{};
    std::size_t old_g_opts_size = 0;  // bytes of old_g_opts the options file really held

    int make_car_patches();
    int copy_files(const std::string& dst_p, const std::string& src_p, int mode);
    // Both return 0, or 3 when a write failed.
    int store_old_carset_name(std::uint8_t opt);
    // Puts the trucks' own values back and syncs them; the car record is dropped by the next
    // journal_drop (race() drops it with the options record).
    int restore_values();
    // The own values of the first `count` trucks of the field back and synced, the car record
    // dropped: 0, or 3.
    int restore_cars(std::size_t count);
    // The same without dropping the record (cars_put_back is set): 0, or 3.
    int put_back_cars(std::size_t count);

    // ---- Qualifying evaluation and starting grid (grid.cpp) ----
    std::uint8_t time_speed = 1;
    std::string qual_r2;
    // Whether the last read_player_speed found the player's line in the qualifying results.
    bool player_result_found = false;

    void read_player_speed();
    int get_qualify_times();
    int write_grid();  // 0, or 3 when a write failed
    // The timed entries' lap times into the open saved game, guarded by the slot record.
    // `simulator_game` is the saved game as the simulator wrote it, `on_disk` as it is now.
    int patch_slots(file_id saved, std::size_t count, std::int32_t slots_end,
                    std::string_view simulator_game, std::string_view on_disk);
    // Writes the grid memory (grid_memory.hpp) of the grid now in the saved game: 0, or 3.
    int remember_grid(std::size_t count, std::string_view simulator_game, std::string_view patched);
    void sort_qualify(int start, int count);

    // ---- Race car settings (race_settings.cpp) ----
    int randomize_grid();
    // car_backup of the first `n` entries from the journal's car record, for the car files that
    // still hold the race values it wrote.
    void take_backup_from_journal(std::size_t n);
    // Before a qualifying session: the trucks' own values from the journal's car record back in
    // the car files that still hold what the record explains, synced, then the record dropped.
    // 0 (also without a record), or 3.
    int put_back_journaled_cars();
    // The trucks' own values from the journal's car record back into every car file of `dir`
    // that still holds bytes Veltora wrote (each byte the original's or the race's), each synced;
    // a file someone else changed since is left as it is. `refused` is told each file that would
    // not take them and says whether to go on. Whether every file that needed them took them.
    bool own_values_from_journal(const journal::cars_record& record, const std::string& dir,
                                 const std::function<bool(const std::string&)>& refused);

    // ---- Race results, points and standings (standings.cpp) ----
    static constexpr std::array<std::int32_t, max_field> points_table = {
        175, 170, 165, 160, 155, 150, 146, 142, 138, 134, 130, 127, 124, 121,
        118, 115, 112, 109, 106, 103, 100, 97,  94,  91,  88,  85,  82,  79,
        76,  73,  70,  67,  64,  61,  58,  55,  52,  49,  46,  43};
    std::array<std::int32_t, max_field> points = points_table;
    std::string new_path;      // the race report
    std::string standing_res;  // the standings report

    int standings();
    // Whether the journal's merge mark says this race is in the season file on the disk: the
    // file has the size and checksum the mark gives for race_number.
    bool race_in_season(const journal::contents& j);
    void sort_laps_led(int start, int count);
    void sort_points(int start, int count);

    // ---- Session runner (sessions.cpp) ----
    std::string parameters;  // DOS edition: the typed simulator parameter line

    int qualify();
    int race();
    int copy_file(const std::string& file_to_copy);  // 0, or 3 when a write failed

    // ---- Season page (season_page.cpp) ----
    // Writes season.html and season.csv into the util directory from the reports of races 1 to
    // race_number; called after each successful standings. A failed write leaves the file it
    // would have replaced as it was and says nothing: the page is a view of the season, and 0
    // is returned whatever happened.
    // `season_in_table`: drivers_data holds the standings just written (the standings' own call),
    // which also sync the util directory themselves once the page is written (`names`).
    int season_page(bool season_in_table = false, name_sync names = name_sync::now);
    // The same in two steps: the start reads the reports and has the page put together in the
    // background (background.hpp) while the caller writes the season files; the finish writes
    // the page. Null when there is no page to make. drivers_data stays as it is in between.
    std::unique_ptr<season::page_build> start_season_page(bool season_in_table);
    void finish_season_page(std::unique_ptr<season::page_build> page, name_sync names);
    // The fewest season records whose report, season file and page the standings put together
    // on threads of their own: at 40 records a thread cost more than it saved, at 1,000 the two
    // ways took the same. Tests move it to take either way.
    std::size_t background_rows = 1000;
    // Writes career.html and career.csv (page/career.hpp) with `scored` races of this season
    // scored; as silent as the season page whatever happens. In two steps, as the season page:
    // the start reads the seasons and has the texts put together in the background.
    void career_page(int scored, name_sync names);
    std::unique_ptr<career::career_build> start_career(int scored);
    void finish_career(std::unique_ptr<career::career_build> career, name_sync names);

    // ---- Season tools (season_undo.cpp, season_archive.cpp, season_check.cpp) ----
    // Keeps veltora.pts as it is before race_number's merge (NNundo.pts, undo_copy.hpp), for
    // undo_standings: `season_before` is its bytes as the merge read them, `had_season` whether
    // there was one. The redo copies of this race and later go: the season is scored again.
    // 0, or 3. The names go to the disk with the merge mark's journal write, which the standings
    // make next.
    int keep_season_before_merge(std::string_view season_before, bool had_season);
    // Takes back the standings of the race before race_number: 0 (told), 1 when refused (told:
    // nothing scored, nothing kept, or a session's journal record open), or 3.
    int undo_standings();
    // Puts back the standings of race_number that an undo took back (NNredo.pts, NNredo.stn) and
    // moves the state file on to the race after: 0 (told), 1 when refused (told: no undo kept,
    // its copy not whole, or a session's journal record open), or 3.
    int redo_standings();
    // Moves the season's files into seasons\K\ and sets the state file to race 1: 0 (told), 1 when
    // refused (told: nothing to archive, or a session's journal record open), or 3.
    int new_season();
    // The K new_season would archive into; 0 when every number is taken.
    int next_archive();
    // Completes an undo or an archive that the journal says was under way: 0, 1 or 3. One that
    // cannot be completed (its copy or a directory is not what it must be) is told, the season
    // put back as it was before it and its record dropped: 0, with season_step_dropped set.
    int complete_season_tools();
    bool season_step_dropped = false;
    // The event of race `race` as its standings report names it; empty without the report.
    std::string standings_event(int race);
    // Writes the race number into the state file and syncs it: 0, or 3.
    int write_race_number(std::uint8_t race);

    // ---- Results views (report_lines.cpp) ----
    // The lines of the report `name` in the util directory (report_lines.hpp); nothing when it
    // cannot be read.
    std::optional<std::vector<std::string>> report_lines(std::string_view name,
                                                         std::size_t max_chars) const;

    // ---- Notices (notices.cpp) ----
    // Shows one row of a notice table with the texts of this edition; returns the answer.
    int show(const notice_text& row) override;

    // Lower-cases ASCII letters, as the simulator's paths and the names the engine gives its
    // files are, and as the texts name the util directory (shown).
    static std::string lower(std::string_view s);

  private:
    int finish_undo(std::uint32_t race);
    int finish_undo_after_season(std::uint32_t race);
    // The undo of `race` cannot be completed (`path` is not what it must be): the season back as
    // it was before it, the record dropped, told. 1 (refused), or 3.
    int drop_undo(std::uint32_t race, const std::string& path, std::string_view what);
    // Keeps veltora.pts as the undo of `race` finds it (NNredo.pts): 0, 3, or 1 after drop_undo.
    int keep_season_before_undo(std::uint32_t race);
    int finish_redo(std::uint32_t race);
    int finish_redo_after_season(std::uint32_t race);
    int drop_redo(std::uint32_t race, const std::string& path, std::string_view what);
    // The season bytes of the checked copy open as `f` in place of the season file (removed
    // when the copy had none), their CRC checked again as they go: 0, or 3.
    int season_from_copy(file_id f, const undo_copy::checked& c);
    int finish_archive(std::uint32_t season);
    // What must not be archived into or moved: empty when the season can be archived into
    // seasons\K, else the path with what is wrong with it.
    std::optional<std::pair<std::string, std::string_view>> archive_blocked(int season);
    // The archive into `season` cannot be completed: what moved goes back, the record is
    // dropped, told. 1 (refused), or 3.
    int drop_archive(std::uint32_t season, const std::string& path, std::string_view what);
    // Removes a file of the util directory that is there, and syncs the directory: 0, or 3.
    int remove_season_file(const std::string& path);
};

}  // namespace velt
