/*
 * Runs one session from typed answers. It lists the season, lets the user pick a race and then a
 * session kind, runs that session with saving off, asks what to keep and runs it again with that
 * choice. Answers come through ask, whose false result marks the end of the input, and both picks
 * repeat until an answer is accepted or the user leaves. No saving is requested before the second
 * run.
 */
#include "console_dialog.hpp"

#include <istream>
#include <ostream>
#include <string>

#include "season_view.hpp"
#include "session.hpp"

namespace velt::sim {
namespace {

constexpr int exit_save_failed = 4;

// The next answer, trimmed and lower-cased; false at the end of the input.
bool ask(std::istream& keys, std::ostream& screen, const std::string& prompt, std::string& answer) {
    // The prompt has no newline, so without the flush it could sit in the buffer while getline
    // already waits for the answer.
    screen << prompt << std::flush;
    if (!std::getline(keys, answer)) {
        screen << "\n";
        return false;
    }
    std::string t;
    for (char ch : answer) {
        // Blanks are dropped anywhere in the line, so "1 2" reads as "12" and a line of blanks
        // counts as empty. Dropping '\r' lets input with CRLF line ends match the plain answers.
        if (ch == ' ' || ch == '\t' || ch == '\r') continue;
        t += (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch;
    }
    answer = t;
    return true;
}

void show_season(const std::vector<race_status>& season, std::size_t chosen, std::ostream& out) {
    out << "Races of the season:\n";
    for (std::size_t i = 0; i < season.size(); ++i)
        out << (i == chosen ? " > " : "   ") << season_line(season[i]) << "\n";
}

}  // namespace

// The season must hold at least one race and chosen must be a valid index, because season[chosen]
// is read before the first answer. parse_control refuses an interactive control without season
// lines.
int console_dialog(host& h, std::string_view sim_dir, const control& c, const inputs& in,
                   std::istream& keys, std::ostream& screen) {
    screen << "Simulator stand-in\n" << conditions_line(in) << "\n";
    std::vector<race_status> season = season_state(h, sim_dir, c, &in);
    std::size_t chosen = next_race(season);
    show_season(season, chosen, screen);
    std::string a;
    while (true) {
        std::string def = std::to_string(season[chosen].race.number);
        if (!ask(keys, screen, "Race number, x to leave [" + def + "]: ", a) || a == "x") {
            screen << "Left without saving.\n";
            return 0;
        }
        if (a.empty()) break;
        bool found = false;
        // Numbers are compared as text, so "07" does not match race 7. An unknown number leaves
        // chosen alone, and the next prompt offers the same default.
        for (std::size_t i = 0; i < season.size(); ++i)
            if (std::to_string(season[i].race.number) == a) chosen = i, found = true;
        if (found) break;
        screen << "No race " << a << " in this season.\n";
    }
    const race_status& r = season[chosen];
    while (true) {
        session_kind offer = offered_session(r);
        std::string prompt = "Race " + std::to_string(r.race.number) + " at " + r.race.track.name +
                             " - q: qualify, r: race, x: leave without saving [" +
                             (offer == session_kind::qualify ? "q" : "r") + "]: ";
        if (!ask(keys, screen, prompt, a) || a == "x") {
            screen << "Left without saving.\n";
            return 0;
        }
        session_kind kind = offer;
        if (a == "q")
            kind = session_kind::qualify;
        else if (a == "r")
            kind = session_kind::race;
        else if (!a.empty()) {
            screen << "Please answer q, r or x.\n";
            continue;
        }
        // The session is drawn from the seed, so the trial run and the saving run agree.
        session_report trial =
            run_session(h, sim_dir, in, interactive_request(c, r.race, kind, save_choice::none));
        // A refused session goes back to the session prompt for the same race, so the user can try
        // the other kind.
        if (!trial.ok) {
            screen << "Cannot run: " << trial.error << ".\n";
            continue;
        }
        screen << trial.lines.front() << "\n";
        save_choice save = save_choice::none;
        if (kind == session_kind::qualify) {
            // The end of the input must become "n" here: a may be left empty, and an empty answer
            // means saving everything.
            if (!ask(keys, screen,
                     "Save - a: everything, g: only the game, r: only the results, n: nothing "
                     "[a]: ",
                     a))
                a = "n";
            if (a.empty() || a == "a")
                save = save_choice::all;
            else if (a == "g")
                save = save_choice::game;
            else if (a == "r")
                save = save_choice::results;
        } else {
            if (!ask(keys, screen, "Save the race results - y: yes, n: no [y]: ", a)) a = "n";
            if (a.empty() || a == "y") save = save_choice::results;
        }
        session_report rep =
            run_session(h, sim_dir, in, interactive_request(c, r.race, kind, save));
        for (std::size_t i = 1; i < rep.lines.size(); ++i) screen << rep.lines[i] << "\n";
        if (!rep.ok) {
            screen << "Saving failed: " << rep.error << "\n";
            return exit_save_failed;
        }
        return 0;
    }
}

}  // namespace velt::sim
