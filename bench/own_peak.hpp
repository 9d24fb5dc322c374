// A child's own peak resident set. The figure wait4 gives a parent counts the memory of the
// process the child was started from (the kernel carries the peak of the image it replaced over
// exec), so a child measured that way can never look smaller than its parent. Each child of the
// peak-memory measurement tells its own peak instead: VmHWM of its own image.
#pragma once

namespace velt::bench {

inline constexpr const char* peak_file_variable = "VELTORA_PEAK_FILE";

// Writes this process's VmHWM in kB into the file named by VELTORA_PEAK_FILE, when it is set.
void write_own_peak();

}  // namespace velt::bench
