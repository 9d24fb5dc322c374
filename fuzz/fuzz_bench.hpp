// A small weekend on a disk in memory (c:\util and c:\sim), the engine of one edition over it:
// every fuzz target puts its input into one file of it and runs the engine's reader of that file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine.hpp"
#include "memory_host.hpp"
#include "scripted_frontend.hpp"

namespace velt::fuzz {

// The readers, one fuzz target each.
enum class target {
    state_file,
    calendar,
    entry_list,
    car_file,
    options_file,
    saved_game,
    qual_results,
    real_qual,
    race_settings,
    race_report,
    season_file,
    qual_order_report,
    standings_report,
    journal,
    grid_memory,
    season_page,   // the three reports of races 1 and 2, read, charted and written as the page
    season_lock,   // the lock file's holder line, read by a program refused the lock
    undo_copy,     // 01undo.pts, checked as either copy and put back by an undo's recovery
    season_digest  // season.dig, read by the standings' page of race 2 over the weekend's reports
};

struct fuzz_bench {
    explicit fuzz_bench(const edition& ed);
    test::memory_host disk;
    test::scripted_frontend fe;
    engine e;

    // The file a target's input replaces, and its bytes in the weekend as made.
    std::string path_of(target t) const;
    // The start as a front-end makes it; false when it ends the program.
    bool start();
};

// Runs the target on `input`: its first byte picks the edition, the rest is the file.
void run(target t, std::string_view input);

// The seed of a target for an edition: the edition byte and the file as the weekend has it.
std::string seed(target t, int edition_index);

// Further seeds of a target for an edition: values at the ends of what a file can hold.
std::vector<std::string> extreme_seeds(target t, int edition_index);

// The season page target's input after its edition byte: the reports NNqual_r.stn, NNrace.stn
// and NNstand.stn of race 1, then of race 2, each ended by this byte.
inline constexpr char report_separator = '\x1e';

}  // namespace velt::fuzz
