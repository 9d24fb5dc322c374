/*
 * Formats into a stack buffer first and into a sized string when the text is too long, and appends
 * texts that line_writer's buffer has no room for.
 */
#include "formats/text_format.hpp"

#include <cstdarg>
#include <cstdio>

namespace velt {

std::string formatted(const char* f, ...) {
    char buf[256];
    va_list args;
    va_start(args, f);
    int n = std::vsnprintf(buf, sizeof buf, f, args);
    va_end(args);
    if (n < 0) return {};
    if (std::size_t(n) < sizeof buf) return std::string(buf, std::size_t(n));
    std::string big(std::size_t(n) + 1, '\0');
    // The first vsnprintf used up `args`, so the list is started again.
    va_start(args, f);
    std::vsnprintf(big.data(), big.size(), f, args);
    va_end(args);
    big.resize(std::size_t(n));
    return big;
}

void line_writer::flush_and_append(std::string_view s) {
    // What is buffered came earlier and must go out first.
    flush();
    out_ += s;
}

}  // namespace velt
