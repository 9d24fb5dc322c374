// What every command of the project answers on its command line: `--help` prints its usage on
// standard output (status 0), `--version` its name and version (status 0); a wrong argument
// gets the usage on standard error and status 2.
#pragma once

#include <optional>
#include <string_view>

namespace velt {

inline constexpr int exit_usage = 2;

struct command_usage {
    std::string_view name;   // "velsim"
    std::string_view usage;  // the usage lines, each ending in "\n"
};

// Answers `--help` or `--version` given as the first argument: prints and returns the status.
// Nothing to answer: nullopt, and nothing printed.
std::optional<int> answer_help_or_version(int argc, char** argv, const command_usage& u);

// The usage on standard error, after "NAME: WHY" when a reason is given; returns exit_usage.
int usage_error(const command_usage& u, std::string_view why = {});

}  // namespace velt
