/*
 * Passes the process's own peak resident set, as the kernel reports it, to whoever named an output
 * file in the environment.
 */
#include "own_peak.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velt::bench {

void write_own_peak() {
    const char* out_path = std::getenv(peak_file_variable);
    if (out_path == nullptr) return;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return;
    char line[256];
    // Still -1 when no VmHWM line turns up, and then written as -1.
    long kb = -1;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    if (std::FILE* out = std::fopen(out_path, "w")) {
        std::fprintf(out, "%ld\n", kb);
        std::fclose(out);
    }
}

}  // namespace velt::bench
