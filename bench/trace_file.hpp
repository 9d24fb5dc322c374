// A trace kept in a file, for the floor's own process in the peak-memory measurement.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "trace.hpp"

namespace velt::bench {

bool save_trace(const trace& t, const std::string& native_path);
bool load_trace(trace& t, const std::string& native_path);

// A saved trace read one call at a time, so that its replay holds one call in memory.
class trace_stream {
  public:
    explicit trace_stream(const std::string& native_path);
    bool ok() const { return ok_; }
    int files() const { return files_; }
    // False at the end, or when the file is cut short (ok() is then false).
    bool next(event& e);

  private:
    std::ifstream in_;
    std::int32_t files_ = 0;
    std::uint64_t left_ = 0;
    bool ok_ = false;
};

}  // namespace velt::bench
