// veltora: the season tools, for every edition's util folder.
//
//   veltora [--edition E] COMMAND [UTIL_FOLDER] [--yes] [--race N]
//
// check        the current and every later race: calendar, track, race updates and their trucks
// undo         takes back the standings of the last race scored
// redo         puts back the standings that the last undo took back
// new-season   archives the season into seasons/K/ and starts again at race 1
// page         writes season.html and season.csv from the season's reports
// career       writes career.html and career.csv from every season's files
//
// UTIL_FOLDER defaults to the current directory. Exit status 0 when done (check: no problem, or
// the season is over), 1 when not (check: problems found; a folder that holds no season), 2 for a
// wrong command line (a folder that is not there among them).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "command_line.hpp"
#include "console.hpp"
#include "engine.hpp"
#include "formats/dos_join.hpp"
#include "formats/edition.hpp"
#include "formats/race_text.hpp"
#include "formats/standings_report.hpp"
#include "formats/trucks_dir.hpp"
#include "notices/trust_notices.hpp"
#include "page/career.hpp"
#include "page/season_page.hpp"
#include "page/season_tools.hpp"
#include "season_check.hpp"
#include "trust/read_only_host.hpp"

#ifndef VELTORA_VERSION
#define VELTORA_VERSION "0"
#endif

namespace {

using namespace velt;

constexpr int status_done = 0;
constexpr int status_not_done = 1;
constexpr int status_usage = 2;

constexpr std::string_view help_text =
    "usage: veltora [--edition EDITION] COMMAND [UTIL_FOLDER] [OPTIONS]\n"
    "\n"
    "The season tools of Veltora, for the util folder (default: the current directory).\n"
    "\n"
    "commands:\n"
    "  check        check the current and every later race before race night: the calendar\n"
    "               line, the track, the race update's files, the entry list and its trucks,\n"
    "               NN.set and NNqual.txt; one line per problem, changes no file\n"
    "  undo         take back the standings of the last race scored (the race report stays)\n"
    "  redo         put back the standings that the last undo took back\n"
    "  new-season   archive the season into seasons/K/ and start again at race 1\n"
    "  page         write season.html and season.csv from the season's reports\n"
    "  career       write career.html and career.csv from the archived seasons and this one\n"
    "\n"
    "options:\n"
    "  --edition veltwin|veltdos|corvel_t   whose texts and state file (default: veltwin for\n"
    "               veltora.ini, veltdos for corvel.ini)\n"
    "  --yes        undo, redo, new-season: do not ask before changing the season\n"
    "  --race N     page: the race the page is made after (default: the last one scored)\n"
    "  --help       this text\n"
    "  --version    the version\n"
    "\n"
    "exit status:\n"
    "  0            done (check: no problem, or the season is over)\n"
    "  1            not done: check found problems; refused, declined or a failed write;\n"
    "               a folder that holds no season\n"
    "  2            wrong usage: an unknown command or option, a folder that is not there\n";

int usage(const std::string& why) {
    std::fprintf(stderr,
                 "veltora: %s\nusage: veltora [--edition EDITION] COMMAND [UTIL_FOLDER] "
                 "[OPTIONS] (try veltora --help)\n",
                 why.c_str());
    return status_usage;
}

struct command_line {
    std::string command;
    std::string util_native;
    std::optional<edition> ed;
    bool yes = false;
    int race = 0;
};

std::optional<edition> edition_named(std::string_view name) {
    for (const edition& e : all_editions())
        if (e.name == name) return e;
    return std::nullopt;
}

// The edition whose state file the folder holds.
edition edition_of(host& h, const std::string& util) {
    if (!h.exists(dos_join(util, edition::veltwin().state_file)) &&
        h.exists(dos_join(util, edition::veltdos().state_file)))
        return edition::veltdos();
    return edition::veltwin();
}

// A path of the util folder as the messages name it: in lower case, as they always have (the
// files themselves are found by the folder's real name).
std::string native(const std::string& dos) {
    return native_path_from_dos(engine::lower(dos));
}

// Whether the folder holds the state file of the edition chosen, or else of any edition.
bool holds_state_file(host& h, const std::string& util, const std::optional<edition>& chosen) {
    if (chosen) return h.exists(dos_join(util, chosen->state_file));
    for (const edition& e : all_editions())
        if (h.exists(dos_join(util, e.state_file))) return true;
    return false;
}

// A folder without a season, told by the state files it could hold: the chosen edition's, or
// those of every edition (veltora.ini, corvel.ini).
void tell_no_season(const std::string& util, const std::optional<edition>& chosen) {
    std::string names;
    for (const edition& e : all_editions()) {
        if (chosen && chosen->id != e.id) continue;
        if (names.find(e.state_file) != std::string::npos) continue;
        names += (names.empty() ? "" : " or ") + std::string(e.state_file);
    }
    std::fprintf(stderr,
                 "veltora: %s holds no season (no state file %s); start Veltora once in this "
                 "folder first\n",
                 native(util).c_str(), names.c_str());
}

// The folder's lock (season_lock.hpp) for the command's whole run, taken through `disk` and
// kept by the engine; false when another program holds the season or the lock cannot be taken
// (told on one line).
bool hold_season(engine& e, host& disk) {
    e.get_util_path();
    season_lock::attempt a = season_lock::take(disk, e.ws.current_dir, "veltora");
    if (a.state == lock_state::taken) {
        e.ws.season_hold = std::move(a.lock);
        return true;
    }
    const std::string folder = native(disk.current_directory());
    if (a.state == lock_state::held)
        std::fprintf(stderr, "veltora: %s\n",
                     trust_notice::season_held_line(folder, a.holder).c_str());
    else
        std::fprintf(stderr, "veltora: %s: %s\n",
                     native(season_lock::lock_path(disk.current_directory())).c_str(),
                     a.reason.c_str());
    return false;
}

// The engine over the folder, the folder held (through `disk`) and its state read; false when
// there is no state file (told), another program holds the season (told) or the state cannot be
// read.
bool start(engine& e, host& disk) {
    e.get_util_path();
    if (!e.hs.exists(e.state_path())) {
        std::fprintf(stderr,
                     "veltora: %s: no state file; start Veltora once in this folder first\n",
                     native(e.state_path()).c_str());
        return false;
    }
    if (!hold_season(e, disk)) return false;
    const bool loaded = e.load_state() == outcome::done;
    e.close_state_file();
    return loaded;
}

int run_check(host& h, const edition& ed) {
    season_check::result r = season_check::check(h, ed);
    for (const season_check::problem& p : r.problems)
        std::printf("%s\n", cli::native_text(season_check::line(p)).c_str());
    std::printf("%s\n", season_check::summary(r).c_str());
    return r.problems.empty() ? status_done : status_not_done;
}

std::string race_and_event(engine& e, int race) {
    std::string event = e.standings_event(race);
    return "race " + race_text(race) + (event.empty() ? "" : " (" + event + ")");
}

// An undo or a new season that a crash cut short is completed, as the next start of a program
// would, and the command stops there: it was what the user had asked for. Nothing when none was.
std::optional<int> finish_interrupted(engine& e) {
    journal::contents j = e.files.journal_read();
    if (j.session_open_at(e.current.race_number) || (!j.undo && !j.archive && !j.redo))
        return std::nullopt;
    if (e.complete_season_tools() != 0) return status_not_done;
    // One that could not be completed was told and undone instead.
    if (e.scores.season_step_dropped) return status_not_done;
    std::printf("veltora: %s that was cut short is now complete; nothing else was changed\n",
                j.archive ? "the new season"
                : j.redo  ? "the redo"
                          : "the undo");
    return status_done;
}

int run_undo(host& h, const command_line& c, const edition& ed) {
    cli::console_frontend fe;
    engine e(ed, fe, h);
    if (!start(e, h)) return status_not_done;
    if (auto done = finish_interrupted(e)) return *done;
    if (e.current.race_number >= 2 &&
        !e.files.journal_read().session_open_at(e.current.race_number) && !c.yes &&
        !cli::confirm("Take back the standings of " + race_and_event(e, e.current.race_number - 1) +
                      "? The season goes back to before them; the race report stays.")) {
        std::printf("Nothing was changed.\n");
        return status_not_done;
    }
    return e.undo_standings() == outcome::done ? status_done : status_not_done;
}

int run_redo(host& h, const command_line& c, const edition& ed) {
    cli::console_frontend fe;
    engine e(ed, fe, h);
    if (!start(e, h)) return status_not_done;
    if (auto done = finish_interrupted(e)) return *done;
    const std::string kept =
        e.util_file(race_text(e.current.race_number) + std::string(season_tools::redo_ending));
    if (h.exists(kept) && !e.files.journal_read().session_open_at(e.current.race_number) &&
        !c.yes &&
        !cli::confirm("Put back the standings of race " + race_text(e.current.race_number) +
                      " that the last undo took back?")) {
        std::printf("Nothing was changed.\n");
        return status_not_done;
    }
    return e.redo_standings() == outcome::done ? status_done : status_not_done;
}

int run_new_season(host& h, const command_line& c, const edition& ed) {
    cli::console_frontend fe;
    engine e(ed, fe, h);
    if (!start(e, h)) return status_not_done;
    if (auto done = finish_interrupted(e)) return *done;
    const int scored = e.current.race_number - 1;
    if (!e.files.journal_read().session_open_at(e.current.race_number) && !c.yes &&
        !season_tools::season_files(h, e.ws.current_dir).empty()) {
        std::string last = scored >= 1 ? ", last " + race_and_event(e, scored) : "";
        std::string into = e.shown(season_tools::archive_path(e.ws.current_dir, e.next_archive()));
        std::string question = "Archive the season (" + std::to_string(scored < 0 ? 0 : scored) +
                               " races scored" + last + ") into " + into +
                               "\\ and start a new season at race 01?";
        if (!cli::confirm(question)) {
            std::printf("Nothing was changed.\n");
            return status_not_done;
        }
    }
    return e.new_season() == outcome::done ? status_done : status_not_done;
}

int run_page(host& h, const command_line& c, const edition& ed) {
    cli::console_frontend fe;
    read_only_host ro(h);
    engine e(ed, fe, ro);
    e.get_util_path();
    int race = c.race;
    std::string trucks;
    if (h.exists(e.state_path())) {
        if (!start(e, h)) return status_not_done;
        if (race == 0) race = e.current.race_number - 1;
        trucks = trucks_dir_of(e.ws.simulator_dir);
    } else if (race == 0) {
        tell_no_season(e.ws.current_dir, c.ed);
        return status_not_done;
    }
    if (race < 1) {
        std::fprintf(stderr, "veltora: no race of this season has been scored yet\n");
        return status_not_done;
    }
    if (!e.ws.season_hold.held() && !hold_season(e, h)) return status_not_done;
    if (!season::write_season_files(h, e.ws.current_dir, race, trucks)) {
        std::fprintf(stderr,
                     "veltora: season.html and season.csv not written in %s (is %s there?)\n",
                     native(e.ws.current_dir).c_str(),
                     season::report_name(race, standings_report::file_ending).c_str());
        return status_not_done;
    }
    std::printf("season.html and season.csv written in %s for races 1 to %d\n",
                native(e.ws.current_dir).c_str(), race);
    return status_done;
}

int run_career(host& h, const edition& ed) {
    cli::console_frontend fe;
    read_only_host ro(h);
    engine e(ed, fe, ro);
    if (!start(e, h)) return status_not_done;
    const int scored = std::max(int(e.current.race_number) - 1, 0);
    const std::string trucks = trucks_dir_of(e.ws.simulator_dir);
    const std::string player =
        season::player_name(h, e.ws.current_dir, std::max(scored, 1), trucks);
    const career::career_view c =
        career::read_career(h, e.ws.current_dir, ed, scored, e.calendar_races(), player);
    for (const career::season_record& s : c.seasons)
        if (!s.readable())
            std::printf("season %d (%s) not readable: %s\n", s.number, native(s.dir).c_str(),
                        cli::native_text(s.problem).c_str());
    if (!career::write_career_files(h, e.ws.current_dir, c)) {
        std::fprintf(stderr, "veltora: career.html and career.csv not written in %s: %s\n",
                     native(e.ws.current_dir).c_str(), h.last_error().c_str());
        return status_not_done;
    }
    std::printf("career.html and career.csv written in %s for seasons 1 to %d\n",
                native(e.ws.current_dir).c_str(), c.seasons.back().number);
    return status_done;
}

}  // namespace

int main(int argc, char** argv) {
    command_line c;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(help_text.data(), stdout);
            return status_done;
        }
        if (a == "--version") {
            std::printf("veltora %s\n", VELTORA_VERSION);
            std::fputs(velt::licence_line.data(), stdout);
            return status_done;
        }
        if (a == "--edition") {
            if (i + 1 >= argc) return usage("--edition needs an edition");
            c.ed = edition_named(argv[++i]);
            if (!c.ed) return usage("unknown edition '" + std::string(argv[i]) + "'");
        } else if (a == "--yes" || a == "-y") {
            c.yes = true;
        } else if (a == "--race") {
            if (i + 1 >= argc) return usage("--race needs a race number");
            char* end = nullptr;
            long n = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || n < 1 || n > season_tools::max_race)
                return usage("--race needs a race number from 1 to 255");
            c.race = int(n);
        } else if (!a.empty() && a.front() == '-') {
            return usage("unknown option '" + std::string(a) + "'");
        } else if (c.command.empty()) {
            c.command = a;
        } else if (c.util_native.empty()) {
            c.util_native = a;
        } else {
            return usage("one util folder only");
        }
    }
    if (c.command.empty()) return usage("no command given");
    if (c.command != "check" && c.command != "undo" && c.command != "redo" &&
        c.command != "new-season" && c.command != "page" && c.command != "career")
        return usage("unknown command '" + c.command + "'");
    if (c.yes && c.command != "undo" && c.command != "redo" && c.command != "new-season")
        return usage("--yes is for undo and new-season");
    if (c.race != 0 && c.command != "page") return usage("--race is for page");

    host& h = native_host();
    if (!c.util_native.empty()) {
        std::error_code ec;
        std::filesystem::path p = std::filesystem::absolute(c.util_native, ec);
        std::string util = dos_path_from_native(p.string());
        while (util.size() > 3 && util.back() == '\\') util.pop_back();
        // A folder that is not there is a wrong command line, whatever the command.
        std::error_code kind;
        if (ec || !std::filesystem::exists(p, kind))
            return usage(c.util_native + ": no such folder");
        if (!std::filesystem::is_directory(p, kind)) return usage(c.util_native + ": not a folder");
        if (h.change_directory(util) != 0) {
            std::fprintf(stderr, "veltora: %s: the folder cannot be opened: %s\n",
                         c.util_native.c_str(), h.last_error().c_str());
            return status_not_done;
        }
    }
    const std::string util = h.current_directory();
    // Without a season there is nothing to check or change; page alone can work from the
    // reports of a race it is given.
    if ((c.command != "page" || c.race == 0) && !holds_state_file(h, util, c.ed)) {
        tell_no_season(util, c.ed);
        return status_not_done;
    }
    const edition ed = c.ed.value_or(edition_of(h, util));
    if (c.command == "check") return run_check(h, ed);
    if (c.command == "undo") return run_undo(h, c, ed);
    if (c.command == "redo") return run_redo(h, c, ed);
    if (c.command == "new-season") return run_new_season(h, c, ed);
    if (c.command == "career") return run_career(h, ed);
    return run_page(h, c, ed);
}
