// velsim: the simulator stand-in. The season manager starts it from the simulator directory as
// it would start the simulator; it reads race.cfg, the entry list and the car files there, and
// velsim.ctl (control.hpp) for what race.cfg cannot say, and writes what the player would save.
// Extra arguments (the DOS edition passes two typed by the user) are only logged; `--help` and
// `--version` as the first argument are answered, and any other argument of the form `--word`
// is refused with the usage (status 2), since no simulator parameter looks like that.
//
// Exit status: 0 the session ran (whatever it saved) or the user left; 2 refused (race.cfg, the
// carset, the entry list or a car file); 3 velsim.ctl missing or wrong; 4 saving failed; 5 the
// session could not start (no track directory, or no saved game to race from); 6 the interactive
// mode has no display and no terminal to ask the player on.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "command_line.hpp"
#include "control.hpp"
#include "host.hpp"
#include "inputs.hpp"
#include "season_view.hpp"
#include "session.hpp"
#include "text_file.hpp"
#include "user_io.hpp"

namespace {

using namespace velt;
using namespace velt::sim;

constexpr int exit_refused = 2;
constexpr int exit_control = 3;
constexpr int exit_save_failed = 4;
constexpr int exit_cannot_run = 5;

// Lines for the optional log file, appended when the program ends.
struct run_log {
    std::vector<std::string> lines;
    std::string path;
    void add(const std::string& s) { lines.push_back(s); }
    void flush(host& h) {
        if (path.empty()) return;
        std::string old, text;
        read_whole_file(h, path, old);
        for (const auto& l : lines) text += l + "\n";
        write_whole_file(h, path, old + dos_text_encode(text));
    }
};

constexpr command_usage velsim_usage{
    "velsim",
    "usage: velsim [--help | --version] [ARGUMENT...]\n"
    "The simulator stand-in: started by the season manager in the simulator's folder, it runs the\n"
    "session that velsim.ctl there asks for (or, in its interactive mode, offers the season's "
    "next\n"
    "session in a window of its own, or on the terminal when there is no display). Arguments\n"
    "are written to the log only. Exit status: 0 done, 2 refused, 3 velsim.ctl missing or wrong,\n"
    "4 saving failed, 5 the session could not start, 6 no display and no terminal.\n"
    "velsim --summary TITLE shows its standard input in a window under TITLE (the demo\n"
    "launcher's closing words when it has no terminal), 6 when there is no display.\n"};

constexpr std::size_t max_summary = 8192;  // a summary is a few lines

int finish(host& h, run_log& log, int status) {
    log.add("exit status " + std::to_string(status));
    log.flush(h);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto answered = answer_help_or_version(argc, argv, velsim_usage)) return *answered;
    if (argc >= 2 && std::string(argv[1]) == "--summary") {
        if (argc != 3) return usage_error(velsim_usage, "--summary takes a title");
        std::string text(max_summary, '\0');
        std::cin.read(text.data(), std::streamsize(text.size()));
        text.resize(std::size_t(std::cin.gcount()));
        return show_summary(argv[2], text);
    }
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a.size() > 2 && a.compare(0, 2, "--") == 0)
            return usage_error(velsim_usage, "unknown option '" + a + "'");
    }
    host& h = native_host();
    std::string dir = h.current_directory();
    while (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
    run_log log;
    std::string started = "started as " + std::string(argc > 0 ? argv[0] : "?");
    for (int i = 1; i < argc; ++i) started += " [" + std::string(argv[i]) + "]";
    log.add(started + " in " + dir);

    std::string ctl_text;
    if (!read_whole_file(h, dir + "\\" + std::string(control_file_name), ctl_text)) {
        tell_refusal("no " + std::string(control_file_name) + " in " + native_path_from_dos(dir),
                     false);
        return exit_control;
    }
    control_result ctl = parse_control(dos_text_decode(ctl_text));
    if (!ctl.value) {
        tell_refusal(ctl.error, false);
        return exit_control;
    }
    const control& c = *ctl.value;
    if (!c.log.empty()) log.path = dir + "\\" + c.log;
    bool interactive = c.mode == run_mode::interactive;

    inputs_result in = read_inputs(h, dir);
    if (!in.ok) {
        log.add("refused: " + in.error);
        tell_refusal(in.error, interactive);
        return finish(h, log, exit_refused);
    }
    log.add(std::to_string(in.value.field.size()) + " trucks, strength " +
            std::to_string(in.value.cond.strength));
    if (interactive) return finish(h, log, run_interactive(h, dir, c, in.value));

    session_request request = scripted_request(c);
    if (c.mode == run_mode::automatic) {
        // The session the interactive mode would offer first, run as if the user took it.
        auto season = season_state(h, dir, c, &in.value);
        const race_status& r = season[next_race(season)];
        request = interactive_request(c, r.race, offered_session(r), c.save);
    }
    session_report rep = run_session(h, dir, in.value, request);
    for (const auto& l : rep.lines) {
        std::printf("%s\n", l.c_str());
        log.add(l);
    }
    if (!rep.error.empty()) {
        log.add("error: " + rep.error);
        tell_refusal(rep.error, false);
    }
    if (!rep.ran) return finish(h, log, exit_cannot_run);
    if (!rep.ok) return finish(h, log, exit_save_failed);
    return finish(h, log, 0);
}
