// trace_replay: the floor of the weekend's peak memory. It does a saved trace's calls one at a
// time as it reads them, so it holds one call in memory and nothing of Veltora's: the smallest
// program that does the weekend's disk work.
//
//   trace_replay TRACE_FILE    status 0 when every call came out as it did for the engine
#include <cstdio>

#include "own_peak.hpp"
#include "replay.hpp"
#include "trace_file.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trace_replay TRACE_FILE\n");
        return 2;
    }
    velt::bench::trace_stream in(argv[1]);
    if (!in.ok()) return 1;
    velt::bench::replayer floor(in.files());
    velt::bench::event e;
    while (in.next(e)) floor.step(e);
    int rc = floor.finish() == 0 && in.ok() ? 0 : 1;
    velt::bench::write_own_peak();
    return rc;
}
