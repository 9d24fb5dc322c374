// Peak memory of a weekend against its floor, each in a process of its own started from this
// program: one runs the weekend on the bench workspace, the other replays the weekend's trace.
// Both are this same program, so what they have in common (the program and its libraries) is
// the same, and the difference is the work.
//
//   engine_bench --peak-memory OUT.json   writes {"weekend": {"veltora_kb": .., "floor_kb": ..}}
//   engine_bench --weekend-child DIR      (inner) one weekend in the util directory DIR
//   engine_bench --replay-child FILE      (inner) the trace in FILE, replayed once
#pragma once

#include <string_view>

namespace velt::bench {

bool is_peak_memory_mode(std::string_view arg);
int peak_memory_main(int argc, char** argv);

}  // namespace velt::bench
