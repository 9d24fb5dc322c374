// season_page: writes season.html and season.csv into a util directory from the reports of its
// season, as Veltora does after each standings; for a season played with a version that did not.
//
//   season_page [UTIL_DIR] [--race N]
//
// UTIL_DIR defaults to the current directory. The race just scored is the one before the race
// that the state file (veltora.ini, else corvel.ini) names; --race gives it instead. The player is
// found through the simulator path of the state file; without one, no one is marked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "command_line.hpp"
#include "edition.hpp"
#include "formats.hpp"
#include "host.hpp"
#include "season_page.hpp"
#include "text_file.hpp"

namespace {

using namespace velt;

// What the season page needs of the state file, read without changing it.
struct state_summary {
    bool found = false;
    int race = 0;            // the current race: the next one to run
    std::string trucks_dir;  // the simulator's TRUCKS directory, ending in "\"
};

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

state_summary read_state(host& h, const std::string& util_dir) {
    state_summary s;
    for (const edition& ed : {edition::veltwin(), edition::veltdos()}) {
        std::string bytes;
        if (!read_whole_file(h, util_dir + "\\" + std::string(ed.state_file), bytes)) continue;
        if (bytes.size() < state_file::min_length) continue;
        s.found = true;
        s.race = std::uint8_t(std::uint8_t(bytes[state_file::race_number]) - state_file::race_bias);
        std::size_t length = std::uint8_t(bytes[state_file::path_length]);
        std::string path = lower(bytes.substr(state_file::path, length));
        std::size_t slash = path.rfind('\\');
        if (slash != std::string::npos) s.trucks_dir = path.substr(0, slash) + "\\trucks\\";
        return s;
    }
    return s;
}

constexpr command_usage season_page_usage{
    "season_page",
    "usage: season_page [UTIL_DIR] [--race N]\n"
    "       season_page --help | --version\n"
    "Writes season.html and season.csv into UTIL_DIR (default: the current folder) from its\n"
    "season's reports, after race N (default: the race before the one the state file names).\n"};

int usage(std::string_view why = {}) {
    return usage_error(season_page_usage, why);
}

}  // namespace

int main(int argc, char** argv) {
    if (auto answered = answer_help_or_version(argc, argv, season_page_usage)) return *answered;
    host& h = native_host();
    std::string util_dir;
    int race = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--race" && i + 1 < argc) {
            race = std::atoi(argv[++i]);
            if (race < 1) return usage("--race takes a race number from 1");
        } else if (!a.empty() && a.front() != '-' && util_dir.empty()) {
            util_dir = dos_path_from_native(std::filesystem::absolute(a).string());
        } else {
            return usage("unexpected argument '" + std::string(a) + "'");
        }
    }
    if (util_dir.empty()) util_dir = h.current_directory();
    while (util_dir.size() > 3 && util_dir.back() == '\\') util_dir.pop_back();

    std::string shown_dir = native_path_from_dos(util_dir);
    state_summary state = read_state(h, util_dir);
    if (race == 0) {
        if (!state.found) {
            std::fprintf(stderr, "season_page: no state file in %s; give the race with --race\n",
                         shown_dir.c_str());
            return 1;
        }
        race = state.race - 1;
        if (race < 1) {
            std::fprintf(stderr, "season_page: no race of this season has been scored yet\n");
            return 1;
        }
    }
    if (!season::write_season_files(h, util_dir, race, state.trucks_dir)) {
        std::fprintf(stderr,
                     "season_page: season.html and season.csv not written in %s (is %s there?)\n",
                     shown_dir.c_str(), season::report_name(race, "stand.stn").c_str());
        return 1;
    }
    std::printf("season_page: season.html and season.csv written in %s for races 1 to %d\n",
                shown_dir.c_str(), race);
    return 0;
}
