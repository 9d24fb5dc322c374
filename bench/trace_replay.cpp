// trace_replay: the floor of the weekend's peak memory. It does a saved trace's calls one at a
// time as it reads them, so it holds one call in memory and nothing of Veltora's: the smallest
// program that does the weekend's disk work.
//
//   trace_replay [--again] TRACE_FILE
//     status 0 when every call came out as it did for the engine; with --again (a trace replayed
//     over and over, where a file it rewrites may have grown) reads need only succeed
#include <cstdio>
#include <string_view>

#include "own_peak.hpp"
#include "replay.hpp"
#include "trace_file.hpp"

int main(int argc, char** argv) {
    const bool again = argc == 3 && std::string_view(argv[1]) == "--again";
    if (argc != 2 && !again) {
        std::fprintf(stderr, "usage: trace_replay [--again] TRACE_FILE\n");
        return 2;
    }
    velt::bench::trace_stream in(argv[argc - 1]);
    if (!in.ok()) return 1;
    velt::bench::replayer floor(in.files(), !again);
    velt::bench::event e;
    while (in.next(e)) floor.step(e);
    int rc = floor.finish() == 0 && in.ok() ? 0 : 1;
    velt::bench::write_own_peak();
    return rc;
}
