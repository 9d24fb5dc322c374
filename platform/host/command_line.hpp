// What every command of the project answers on its command line: `--help` prints its usage on
// standard output (status 0), `--version` its name and version and the licence (status 0); a
// wrong argument gets the usage on standard error and status 2.
#pragma once

#include <optional>
#include <string_view>

namespace velt {

inline constexpr int exit_usage = 2;

// The line under the version in every command's `--version`: the licence, the same as COPYING's.
inline constexpr std::string_view licence_line =
    "Licence: GPL-3.0-or-later (the GNU General Public License, version 3 or any later version)\n";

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
