// Peak memory of a weekend against its floor, each in a process of its own: this program runs
// the weekend on the bench workspace, and trace_replay (a program of its own, which streams the
// saved trace and holds one call at a time) replays the weekend's trace. Each child tells its own
// peak resident set (own_peak.hpp).
//
//   engine_bench --peak-memory OUT.json   writes {"weekend": {"veltora_kb": .., "floor_kb": ..}}
//   engine_bench --weekend-child DIR      (inner) one weekend in the util directory DIR
#pragma once

#include <string_view>

namespace velt::bench {

bool is_peak_memory_mode(std::string_view arg);
int peak_memory_main(int argc, char** argv);

}  // namespace velt::bench
