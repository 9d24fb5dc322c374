// A DOS path and a name in it, joined as the season's files are named.
#pragma once

#include <string>
#include <string_view>

namespace velt {

// `dir` and `name` with one "\" between them: a root such as "z:\" already ends with one.
inline std::string dos_join(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (out.empty() || out.back() != '\\') out += '\\';
    out += name;
    return out;
}

}  // namespace velt
