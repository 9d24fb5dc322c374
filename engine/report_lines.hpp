// A report's lines for a front-end's results view, so that no front-end opens a file itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host.hpp"

namespace velt {

// The lines of the text file at `path`, each as read: at most `max_chars` characters, with its
// "\n" when it had one. Nothing when the file cannot be opened or its first chunk not read; a
// read failing later ends the lines there, as a view shows what it has.
std::optional<std::vector<std::string>> report_lines(host& h, std::string_view path,
                                                     std::size_t max_chars);

}  // namespace velt
