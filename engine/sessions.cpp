// The qualify and race sessions: prepare the simulator, run it, put back what was changed for
// the run, and check that the user saved what the next step needs.
#include <algorithm>

#include "engine.hpp"
#include "formats/qual_files.hpp"
#include "formats/race_report.hpp"
#include "notices/session_notices.hpp"
#include "text_file.hpp"

namespace velt {
namespace {

inline constexpr int parameters_prompt_y = 150;
inline constexpr std::size_t parameters_size = 20;
inline constexpr std::string_view parameters_prompt =
    "Please input parameters for your Nascar 99 (ENTER for none)";

// The simulator's arguments: its own name and, in the DOS edition, the typed parameter line in
// two parts split at its first blank.
std::vector<std::string> simulator_arguments(const engine& e) {
    std::vector<std::string> args = {e.ws.game_exe};
    if (!e.ed.simulator_arguments) return args;
    std::size_t blank = e.ws.parameters.find(' ');
    if (blank == std::string::npos) {
        args.push_back(e.ws.parameters);
        args.emplace_back();
    } else {
        args.push_back(e.ws.parameters.substr(0, blank));
        args.push_back(e.ws.parameters.substr(blank + 1));
    }
    return args;
}

// Steps shared by both sessions from the simulator directory on: the parameter line, the options
// patch and the simulator run itself. The simulator directory and the parameter line first:
void to_simulator(engine& e) {
    e.change_path(e.ws.simulator_dir);
    if (e.ed.simulator_arguments)
        e.ws.parameters =
            e.fe.editor_line(parameters_prompt_y, std::string(parameters_prompt), parameters_size);
}

// then the options patch, with `also_journal` (encoded records) in the journal beside the options
// record: 0, or 3 when the options could not be journaled or patched (the current directory is
// then the util directory again and the simulator must not run).
int patch_options(engine& e, const std::string& also_journal = {}) {
    if (e.store_old_carset_name(1, also_journal) == 0) return 0;
    e.change_path(e.ws.current_dir);
    return outcome_write_failed;
}

int enter_simulator(engine& e) {
    to_simulator(e);
    return patch_options(e);
}

void run_simulator(engine& e) {
    e.fe.simulator_starting();
    e.hs.spawn_and_wait(e.ws.game_exe, simulator_arguments(e));
    e.fe.simulator_ended();
}

// The outcome of a session's simulator step (qualify, race) once the front-end has its screen
// back; missing trucks are reported here, as the session ends with them.
outcome after_simulator_step(engine& e, int code, missing_occasion occasion) {
    if (!e.fe.session_goes_on()) return outcome::screen_lost;
    outcome o = outcome_of(code, outcome::unsuccessful, outcome::missing_trucks);
    // The report's own write (missing.txt) is not what decides the session: the front-ends end
    // it as after missing trucks either way.
    if (o == outcome::missing_trucks) e.report_missing_trucks(occasion);
    return o;
}

}  // namespace

int engine::qualify() {
    hs.operation_starts();
    if (check_cars() == 1) return 2;
    if (int r = put_back_journaled_cars(); r != 0) return r;
    get_util_path();
    show(session_notice::qualify_start());
    if (enter_simulator(*this) != 0) return outcome_write_failed;
    run_simulator(*this);
    int restored = store_old_carset_name(0);
    change_path(ws.current_dir);
    if (restored != 0) return restored;

    if (!hs.exists(paths.bin_path)) {
        show(session_notice::saved_game_missing(paths.bin_path));
        return 1;
    }
    if (!hs.exists(paths.stn_qual_path)) {
        show(session_notice::qualify_results_missing(paths.stn_qual_path));
        return 1;
    }
    show(session_notice::qualify_success());
    return 0;
}

int engine::race() {
    hs.operation_starts();
    if (check_cars() == 1) return 2;
    get_util_path();
    show(session_notice::race_start());
    to_simulator(*this);
    journal::cars_record record;
    if (race_values(record) == 1) {
        // Missing trucks: nothing of this session is in car_backup, so the car files are left
        // alone, and nothing was patched (a patch an earlier failure left goes back).
        int restored = store_old_carset_name(0);
        change_path(ws.current_dir);
        return restored != 0 ? restored : 2;
    }
    // The options record and the car record go into the journal in one write, before the
    // options are patched and before any car file changes.
    if (patch_options(*this, journal::encode(record)) != 0) {
        close_open_cars();
        return outcome_write_failed;
    }
    if (write_race_values() != 0) {
        // A failed write: write_race_values has put back what it could.
        store_old_carset_name(0);
        change_path(ws.current_dir);
        return outcome_write_failed;
    }
    run_simulator(*this);
    // Without race results the race may be continued later: the car files keep its values.
    // The car record and the options record go in one rewrite of the journal, once both the
    // trucks and the options are back on the disk.
    int written = 0;
    if (hs.exists(paths.stn_race_path)) written = restore_values();
    if (int restored = store_old_carset_name(0); restored != 0) written = restored;
    if (lineup.cars_put_back) {
        // Without an options record (or after its failed put-back) the car record goes alone.
        int dropped = journal_drop(journal::record_kind::cars);
        if (written == 0) written = dropped;
    }
    change_path(ws.current_dir);
    if (written != 0) return written;

    if (!hs.exists(paths.stn_race_path)) {
        show(session_notice::race_results_missing(paths.stn_race_path));
        return 1;
    }
    show(session_notice::race_success());
    return 0;
}

int engine::copy_file(const std::string& file_to_copy) {
    hs.operation_starts();  // the standings begin here: the race report goes in first
    std::string header;
    if (ed.tab_headings) {
        header = "\t\t\tRace results:\n\t\tRace No ";
    } else {
        header = "          Race results:\n               Race No ";
    }
    header +=
        current.no + " at '" + current.event_name + "' ('" + current.track_file + "' track)\n\r";
    // The results are copied in chunks behind the header, however long the file: a read of them
    // that fails is told like a failed write, rather than filing the part read as the report.
    if (replace_with_copy(hs, paths.new_path, files.temp_name(paths.new_path), header,
                          file_to_copy))
        return 0;
    return files.write_failed(paths.new_path);
}

outcome engine::session_end(outcome o) {
    // A journal record removed during the session is on the disk before the session ends, so
    // that a cut afterwards cannot bring it back: at qualifying the slot record's append has done
    // it; after the race the journal is synced here. A session that ended otherwise has told the
    // user already; its sync failing is not told again (the journal's next append commits the
    // removal).
    if (files.commit_names(o == outcome::done) != 0 && o == outcome::done)
        return outcome::write_failed;
    return o;
}

outcome engine::qualifying_session() {
    if (outcome o = after_simulator_step(*this, qualify(), missing_occasion::qualifying);
        o != outcome::done)
        return session_end(o);
    if (read_drivers2() == 1) {
        report_missing_trucks(missing_occasion::qualifying);
        return session_end(outcome::missing_trucks);
    }
    read_player_speed();
    if (get_qualify_times() != 0) return session_end(outcome::results_unmatched);
    // A failed write has been told; the session can be run again once the disk is fixed.
    if (write_grid() == outcome_write_failed) return session_end(outcome::write_failed);
    return session_end(outcome::done);
}

outcome engine::race_session() {
    if (outcome o = after_simulator_step(*this, race(), missing_occasion::race); o != outcome::done)
        return session_end(o);
    if (copy_file(paths.stn_race_path) == outcome_write_failed)
        return session_end(outcome::write_failed);
    return session_end(outcome::done);
}

outcome engine::standings_session() {
    return outcome_of(standings(), outcome::no_race_report, outcome::season_unreadable);
}

bool engine::qualifying_filed() const {
    return hs.exists(util_file(current.no + "qual_r.stn"));
}

session_view engine::view() const {
    const std::size_t field =
        std::min<std::size_t>(current.number_of_cars, lineup.qual_order.size());
    return {current.race_number,
            current.no,
            current.event_name,
            current.track_file,
            std::span<const drivers>(lineup.qual_order.data(), field),
            lineup.time_speed != 0,
            lineup.user_name,
            ws.current_dir,
            ws.simulator_dir};
}

}  // namespace velt
