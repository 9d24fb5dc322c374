// fuzz_seeds DIR: writes the seed corpus of every fuzz target into DIR/<target>/, one seed per
// edition, each the file as the test workspace's weekend has it (and, where a target has them,
// seeds of values at the ends of what its files can hold).
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>

#include "fuzz_bench.hpp"

namespace {

using velt::fuzz::target;

// Ties a target to the name of the directory its seeds go into, since an enumerator has no text of
// its own at run time.
struct named {
    target t;
    std::string_view name;
};
// A target added to the enum gets no seeds until it has a row here, and the array's size has to
// grow with it. Too many rows do not compile; too few leave a zeroed row, which reads as
// state_file with an empty name and would put its seeds into DIR itself.
constexpr std::array<named, 19> targets = {{{target::state_file, "state_file"},
                                            {target::calendar, "calendar"},
                                            {target::entry_list, "entry_list"},
                                            {target::car_file, "car_file"},
                                            {target::options_file, "options_file"},
                                            {target::saved_game, "saved_game"},
                                            {target::qual_results, "qual_results"},
                                            {target::real_qual, "real_qual"},
                                            {target::race_settings, "race_settings"},
                                            {target::race_report, "race_report"},
                                            {target::season_file, "season_file"},
                                            {target::qual_order_report, "qual_order_report"},
                                            {target::standings_report, "standings_report"},
                                            {target::journal, "journal"},
                                            {target::grid_memory, "grid_memory"},
                                            {target::season_page, "season_page"},
                                            {target::season_lock, "season_lock"},
                                            {target::undo_copy, "undo_copy"},
                                            {target::season_digest, "season_digest"}}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds DIR\n";
        return 2;
    }
    namespace fs = std::filesystem;
    for (const named& n : targets) {
        fs::path dir = fs::path(argv[1]) / std::string(n.name);
        fs::create_directories(dir);
        for (int ed = 0; ed < 3; ++ed) {
            // The stream is a temporary, so the file is closed at the end of the statement. Binary
            // mode keeps line ends as they are, and writing a std::string puts out zero bytes too.
            std::ofstream(dir / ("seed_" + std::to_string(ed)), std::ios::binary)
                << velt::fuzz::seed(n.t, ed);
            // Numbering restarts for each edition, so the second extra seed of edition 1 is
            // extreme_1_1. A target without extra seeds writes none.
            int k = 0;
            for (const std::string& extra : velt::fuzz::extreme_seeds(n.t, ed))
                std::ofstream(dir / ("extreme_" + std::to_string(ed) + "_" + std::to_string(k++)),
                              std::ios::binary)
                    << extra;
        }
    }
    return 0;
}
