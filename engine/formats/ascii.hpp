// Letter case of ASCII text: the simulator's paths and file names, compared and written as the
// DOS file system treats them. Other bytes (a code page's accented letters) stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace velt::ascii {

constexpr char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

constexpr char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

inline std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

inline std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

}  // namespace velt::ascii
