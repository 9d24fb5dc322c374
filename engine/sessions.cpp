// The qualify and race sessions: prepare the simulator, run it, put back what was changed for
// the run, and check that the user saved what the next step needs.
#include "engine.hpp"
#include "qual_files.hpp"
#include "race_report.hpp"
#include "session_notices.hpp"
#include "text_file.hpp"

namespace velt {
namespace {

inline constexpr int parameters_prompt_y = 150;
inline constexpr std::size_t parameters_size = 20;
inline constexpr std::string_view parameters_prompt =
    "Please input parameters for your Nascar 99 (ENTER for none)";

// Appends `name` to `path` unless the path holds it already, so repeated sessions in one run
// leave their paths as they are.
void append_once(std::string& path, std::string_view marker, std::string_view name) {
    if (path.find(marker) == std::string::npos) path += name;
}

// The simulator's arguments: its own name and, in the DOS edition, the typed parameter line in
// two parts split at its first blank.
std::vector<std::string> simulator_arguments(const engine& e) {
    std::vector<std::string> args = {e.game_exe};
    if (!e.ed.simulator_arguments) return args;
    std::size_t blank = e.parameters.find(' ');
    if (blank == std::string::npos) {
        args.push_back(e.parameters);
        args.emplace_back();
    } else {
        args.push_back(e.parameters.substr(0, blank));
        args.push_back(e.parameters.substr(blank + 1));
    }
    return args;
}

// Steps shared by both sessions from the simulator directory on: the parameter line, the options
// patch and the simulator run itself.
// 0, or 3 when the options could not be journaled or patched (the current directory is then the
// util directory again and the simulator must not run).
int enter_simulator(engine& e) {
    e.change_path(e.simulator_dir);
    if (e.ed.simulator_arguments)
        e.parameters =
            e.fe.editor_line(parameters_prompt_y, std::string(parameters_prompt), parameters_size);
    e.gameopts_path = e.simulator_dir + "\\race.cfg";
    if (e.store_old_carset_name(1) == 0) return 0;
    e.change_path(e.current_dir);
    return outcome_write_failed;
}

void run_simulator(engine& e) {
    e.fe.simulator_starting();
    e.hs.spawn_and_wait(e.game_exe, simulator_arguments(e));
    e.fe.simulator_ended();
}

}  // namespace

int engine::qualify() {
    hs.operation_starts();
    if (check_cars() == 1) return 2;
    if (int r = put_back_journaled_cars(); r != 0) return r;
    append_once(stn_qual_path, qual_files::results::file_ending,
                no + std::string(qual_files::results::file_ending));
    get_util_path();
    show(session_notice::qualify_start());
    if (enter_simulator(*this) != 0) return outcome_write_failed;
    run_simulator(*this);
    int restored = store_old_carset_name(0);
    change_path(current_dir);
    if (restored != 0) return restored;

    append_once(bin_path, ed.saved_game, ed.saved_game);
    if (!hs.exists(bin_path)) {
        show(session_notice::saved_game_missing(bin_path));
        return 1;
    }
    if (!hs.exists(stn_qual_path)) {
        show(session_notice::qualify_results_missing(stn_qual_path));
        return 1;
    }
    show(session_notice::qualify_success());
    return 0;
}

int engine::race() {
    hs.operation_starts();
    if (check_cars() == 1) return 2;
    append_once(stn_race_path, race_report::file_ending,
                no + std::string(race_report::file_ending));
    get_util_path();
    show(session_notice::race_start());
    if (enter_simulator(*this) != 0) return outcome_write_failed;
    if (int r = randomize_grid(); r != 0) {
        // Missing trucks: nothing of this session is in car_backup, so the car files are left
        // alone. A failed write: randomize_grid has put back what it could.
        int restored = store_old_carset_name(0);
        change_path(current_dir);
        if (r == 1) return restored != 0 ? restored : 2;
        return outcome_write_failed;
    }
    run_simulator(*this);
    // Without race results the race may be continued later: the car files keep its values.
    // The car record and the options record go in one rewrite of the journal, once both the
    // trucks and the options are back on the disk.
    int written = 0;
    if (hs.exists(stn_race_path)) written = restore_values();
    if (int restored = store_old_carset_name(0); restored != 0) written = restored;
    if (cars_put_back) {
        // Without an options record (or after its failed put-back) the car record goes alone.
        int dropped = journal_drop(journal::record_kind::cars);
        if (written == 0) written = dropped;
    }
    change_path(current_dir);
    if (written != 0) return written;

    if (!hs.exists(stn_race_path)) {
        show(session_notice::race_results_missing(stn_race_path));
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
    header += no + " at '" + event_name + "' ('" + track_file + "' track)\n\r";
    new_path = util_file(no + std::string(race_report::file_ending));
    // The results are copied in chunks behind the header, however long the file: a read of them
    // that fails is told like a failed write, rather than filing the part read as the report.
    if (replace_with_copy(hs, new_path, temp_name(new_path), header, file_to_copy)) return 0;
    return write_failed(new_path);
}

}  // namespace velt
