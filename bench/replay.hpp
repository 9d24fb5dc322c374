// The floor: a trace done again with one plain POSIX call per host call (two for the directory
// sync and the read-only switch, as any program needs), on the native paths the host resolved,
// with nothing else around them: no DOS paths, no parsing, no formatting.
#pragma once

#include <cstdint>
#include <vector>

#include "trace.hpp"

namespace velt::bench {

class replayer {
  public:
    // `exact`: reads must move the bytes the engine's did; otherwise (a physical floor, whose
    // reads cover what several of the engine's did) they must only succeed.
    explicit replayer(const bench::trace& t, bool exact = true);
    // Does every call of the trace once. Returns how many calls came out otherwise than they
    // did for the engine (a file that could not be opened, a short read, ...): 0 when the floor
    // did the same work.
    int run();

    // One call at a time, for a trace streamed from a file of `files` opens: false when the call
    // came out otherwise. finish() closes what the trace left open and returns the count.
    explicit replayer(int files, bool exact = true);
    bool step(const event& e);
    int finish();

  private:
    const bench::trace* trace_ = nullptr;
    std::vector<int> fds_;
    std::vector<std::uint8_t> buffer_;
    bool exact_;
    int differing_ = 0;
};

}  // namespace velt::bench
