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
#include "outcome.hpp"
#include "season_problem.hpp"
#include "season_state.hpp"
#include "session_view.hpp"
#include "text_file.hpp"
#include "trust/journal.hpp"
#include "trust/safe_disk.hpp"
#include "trust/season_lock.hpp"

namespace velt {

namespace season {
class page_build;    // a season page being put together (season_page.hpp)
struct season_view;  // the races it read
}  // namespace season
namespace career {
class career_build;  // a career page being put together (career.hpp)
}

// The code of a step whose write failed (the *write failed* notice has been shown): the steps
// inside the engine answer with it, and outcome_of makes it outcome::write_failed.
inline constexpr int outcome_write_failed = trust::write_failed_code;

// The code of standings without the race report (outcome::no_race_report); the season file
// that cannot be read is 2 (outcome::season_unreadable), a failed write 3.
inline constexpr int outcome_no_race_report = 1;

class engine final : public teller {
  public:
    engine(const edition& e, frontend& f, host& h)
        : ed(e), fe(f), hs(h), files(h, *this, ws.current_dir) {}
    ~engine() { close_open_cars(); }
    engine(const engine&) = delete;
    engine& operator=(const engine&) = delete;

    const edition ed;
    frontend& fe;
    host& hs;

    // The state by concern (season_state.hpp).
    workspace_state ws;
    race_state current;     // the current race
    race_paths paths;       // its files, made by the race-start check
    field_state lineup;     // the field of the race
    season_records scores;  // the season table

    // ---- Workspace and season state (state.cpp) ----
    // Path helpers, the same in every edition.
    void get_util_path();
    int change_path(std::string& path);
    static std::size_t find_string(std::string_view s, std::string_view pattern);

    // Takes the util folder's lock (season_lock.hpp) for this engine's life, before anything of
    // the season is read or written, naming `program` as its holder: done; refused when another
    // program holds it (told), write_failed when it cannot be taken (told as a failed write).
    outcome hold_season(std::string_view program);

    // done; refused when the user gave up choosing the simulator or the state file was damaged
    // (told, the file removed); write_failed.
    outcome load_state();
    // The advance to the next race, after the standings notice: done or write_failed.
    outcome store_next_race();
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
    // done; refused (told: a file the race needs is not there or the season is over);
    // missing_race_files (each told).
    outcome check_race_start();
    // Its two halves: the simulator's base carset and entry list (steps 1 and 2), then the
    // calendar line of race_number, its track and its update files (steps 3 to 9). The season
    // check runs the second for every race to come.
    int check_simulator_carset();
    int check_race_line();
    // The condition of each notice the last of the two gave, in their order (check_field_size
    // adds its own): the season check tells its problems by these, not by the notices' words.
    const std::vector<season_problem>& problems_told() const { return race_start_told; }
    // The track name of `race` in the calendar, without a notice; nothing when the calendar has
    // no such race or its track name is no plain directory name.
    std::optional<std::string> calendar_track(int race);
    // The races of the calendar, as its count line gives them; 0 when it cannot be read.
    int calendar_races();

    // ---- Journal, recovery and durable writes (recovery.cpp, durable.cpp) ----
    // Called by the front-ends right after load_state and before check_race_start: puts back
    // what a process crash left half done (the journal), removes leftover temporary files and
    // completes a store_next_race that the standings had committed, and a season tool under way.
    // done; write_failed, or refused when a season tool under way cannot be completed (the
    // front-end then ends the program with exit status 1).
    outcome recover();
    // Removes the temporary files a process crash may have left (they are never used): 0, or 3.
    int remove_leftovers();

    // Whole-file replacements and the journal, in the util folder (trust/safe_disk.hpp).
    trust::safe_disk files;
    // Drops the record of `kind`, and the car record with it once cars_put_back says so.
    int journal_drop(journal::record_kind kind, name_sync names = name_sync::now) {
        bool with_cars = lineup.cars_put_back;
        lineup.cars_put_back = false;
        return files.journal_drop(kind, with_cars, names);
    }

    // ---- Driver records, entry list and car files (field.cpp) ----
    int check_cars();
    // check_cars' test and the field read in one pass (a car file that opens is there). With
    // `keep_open` the car files read stay open in `open_cars`, in entry order, for
    // write_race_values to write through.
    int read_drivers2(bool keep_open = false);
    // The car files the race's read_drivers2 left open; closed by write_race_values, by the next
    // read_drivers2, or by close_open_cars.
    std::vector<file_id> open_cars;
    void close_open_cars();
    // The missing-trucks report of the front-ends (notice; in the DOS edition also missing.txt).
    int report_missing_trucks(missing_occasion occasion);
    std::string trucks_dir() const;  // drivers_path in front of "veltora.lst"
    // The field-size check of the race start: 1 (with its notice) when the calendar gives the race
    // more trucks than the tables hold, else 0.
    int check_field_size();

    // ---- Carset building and option patching (carset.cpp) ----
    // done; refused (told: the race's entry list cannot be read); write_failed.
    outcome make_car_patches();
    // 0 when the destination holds the source's bytes (copied, or there already); 1 when the
    // source cannot be read or is longer than an entry list can be; 3 when a write failed.
    int copy_files(const std::string& dst_p, const std::string& src_p);
    // 0, or 3 when a write failed. `also_journal` (encoded records) goes into the journal with
    // the options record in one write before the patch (opt 1), or alone when there is no options
    // record to write.
    int store_old_carset_name(std::uint8_t opt, const std::string& also_journal = {});
    // Puts the trucks' own values back and syncs them; the car record is dropped by the next
    // journal_drop (race() drops it with the options record).
    int restore_values();
    // The own values of the first `limit` trucks of the field back and synced, the car record
    // dropped: 0, or 3.
    int restore_cars(std::size_t limit);
    // The same without dropping the record (cars_put_back is set): 0, or 3.
    int put_back_cars(std::size_t limit);

    // ---- Qualifying evaluation and starting grid (grid.cpp) ----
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
    // race_values, the record appended to the journal, then write_race_values: 0, 1 (a truck
    // missing or unreadable: nothing written), or 3.
    int randomize_grid();
    // The field read, car_backup the trucks' own values and lineup.car the race's (NN.set), and
    // `record` the car record that guards them: 0, or 1 (a truck missing or unreadable).
    int race_values(journal::cars_record& record);
    // The race's values into the car files, once the car record is in the journal: 0, or 3 (the
    // trucks written so far get their own values back where the disk lets them).
    int write_race_values();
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
    int standings();
    // Whether the journal's merge mark says this race is in the season file on the disk: the
    // file has the size and checksum the mark gives for race_number.
    bool race_in_season(const journal::contents& j);
    void sort_laps_led(int start, int count);
    void sort_points(int start, int count);

    // ---- Session runner (sessions.cpp) ----
    int qualify();
    int race();
    int copy_file(const std::string& file_to_copy);  // 0, or 3 when a write failed

    // The three sessions whole, each as the front-ends run it: its steps in order, the
    // missing-trucks report where it is due. After an unsuccessful run the front-end asks the
    // user whether to try again, in its own words, and calls the session again.
    // Qualifying: the simulator run, the field, the player's result, the qualifying times and the
    // starting grid. done, unsuccessful, missing_trucks, results_unmatched, write_failed,
    // screen_lost.
    outcome qualifying_session();
    // The race: the simulator run, then its results filed as the race report. done,
    // unsuccessful, missing_trucks, write_failed, screen_lost.
    outcome race_session();
    // The session's outcome once a journal removal it left to a later sync is on the disk.
    outcome session_end(outcome o);
    // The standings of the race, merged into the season: done, no_race_report,
    // season_unreadable, write_failed. store_next_race follows once the front-end has told them.
    outcome standings_session();
    // Whether this race's qualifying results are filed (NNqual_r.stn in the util directory): the
    // race session needs them.
    bool qualifying_filed() const;
    // What the front-ends show of the current race (session_view.hpp).
    session_view view() const;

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
    // `scored_report`: the bytes of the standings report just written, for the season digest.
    // `career`: the career of the same standings when the caller has started it, else started
    // here.
    void finish_season_page(std::unique_ptr<season::page_build> page, name_sync names,
                            std::string_view scored_report = {},
                            std::unique_ptr<career::career_build> career = nullptr);
    // Writes career.html and career.csv (page/career.hpp) with `scored` races of this season
    // scored; as silent as the season page whatever happens. In two steps, as the season page:
    // the start reads the seasons and has the texts put together in the background.
    // `season_read`: the races the season page of the same standings has just read, which spare
    // the career the season's race reports.
    void career_page(int scored, name_sync names);
    // `season_bytes`: the season file under way as the standings write it (kept by the caller
    // until the build is written), so that the build may start before the file is replaced.
    std::unique_ptr<career::career_build> start_career(
        int scored, const season::season_view* season_read = nullptr,
        const std::string* season_bytes = nullptr);
    void finish_career(std::unique_ptr<career::career_build> career, name_sync names);

    // ---- Season tools (season_undo.cpp, season_archive.cpp, season_check.cpp) ----
    // Keeps veltora.pts as it is before race_number's merge (NNundo.pts, undo_copy.hpp), for
    // undo_standings: `season_before` is its bytes as the merge read them, `had_season` whether
    // there was one. The redo copies of this race and later go: the season is scored again.
    // 0, or 3. The names go to the disk with the merge mark's journal write, which the standings
    // make next.
    int keep_season_before_merge(std::string_view season_before, bool had_season);
    // Takes back the standings of the race before race_number: done (told), refused (told:
    // nothing scored, nothing kept, or a session's journal record open), or write_failed.
    outcome undo_standings();
    // The season tools' first step: refused while a session or the current race's standings are
    // open (the notice shown); a merge mark of a race passed is dropped. done, or refused.
    outcome season_tools_begin();
    // Puts back the standings of race_number that an undo took back (NNredo.pts, NNredo.stn) and
    // moves the state file on to the race after: done (told), refused (told: no undo kept, its
    // copy not whole, or a session's journal record open), or write_failed.
    outcome redo_standings();
    // Moves the season's files into seasons\K\ and sets the state file to race 1: done (told),
    // refused (told: nothing to archive, or a session's journal record open), or write_failed.
    outcome new_season();
    // The K new_season would archive into; 0 when every number is taken.
    int next_archive();
    // Completes an undo or an archive that the journal says was under way: 0, 1 or 3. One that
    // cannot be completed (its copy or a directory is not what it must be) is told, the season
    // put back as it was before it and its record dropped: 0, with season_step_dropped set.
    int complete_season_tools();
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
    std::vector<season_problem> race_start_told;
    options_patch patch;  // the options file as the running session found it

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
