// A trace kept in a file, for the floor's own process in the peak-memory measurement.
#pragma once

#include <string>

#include "trace.hpp"

namespace velt::bench {

bool save_trace(const trace& t, const std::string& native_path);
bool load_trace(trace& t, const std::string& native_path);

}  // namespace velt::bench
