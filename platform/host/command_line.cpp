/*
 * Answers a leading help or version option before a command reads its own arguments: a returned
 * status means the command is done, nullopt that it should go on.
 */
#include "command_line.hpp"

#include <cstdio>
#include <string>

#ifndef VELTORA_VERSION
#error "VELTORA_VERSION is set by the build"
#endif

namespace velt {

std::optional<int> answer_help_or_version(int argc, char** argv, const command_usage& u) {
    if (argc < 2) return std::nullopt;
    // Only the first argument is looked at; a later --help is left to the command.
    std::string_view a = argv[1];
    if (a == "--help" || a == "-h") {
        // Written by length, because a string_view need not end in a null character.
        std::fwrite(u.usage.data(), 1, u.usage.size(), stdout);
        return 0;
    }
    if (a == "--version") {
        std::printf("%.*s %s\n", int(u.name.size()), u.name.data(), VELTORA_VERSION);
        std::fwrite(licence_line.data(), 1, licence_line.size(), stdout);
        return 0;
    }
    return std::nullopt;
}

int usage_error(const command_usage& u, std::string_view why) {
    if (!why.empty())
        std::fprintf(stderr, "%.*s: %.*s\n", int(u.name.size()), u.name.data(), int(why.size()),
                     why.data());
    std::fwrite(u.usage.data(), 1, u.usage.size(), stderr);
    return exit_usage;
}

}  // namespace velt
