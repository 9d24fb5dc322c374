/*
 * Reads a text file into a vector of lines; the engine's method resolves a name in the util
 * directory and passes it to the free function.
 */
#include "report_lines.hpp"

#include "engine.hpp"
#include "text_file.hpp"

namespace velt {

std::optional<std::vector<std::string>> report_lines(host& h, std::string_view path,
                                                     std::size_t max_chars) {
    text_reader report(h, path);
    if (!report.is_open()) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    while (report.next_line(line, max_chars)) lines.push_back(line);
    return lines;
}

std::optional<std::vector<std::string>> engine::report_lines(std::string_view name,
                                                             std::size_t max_chars) const {
    // The qualifier is needed: inside the member, the plain name would find the member itself.
    return velt::report_lines(hs, util_file(name), max_chars);
}

}  // namespace velt
