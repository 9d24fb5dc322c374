#include "dos_path.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace velt::posix {
namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool exists_exactly(const std::string& native) {
    struct stat st {};
    return ::lstat(native.c_str(), &st) == 0;
}

// The entry of `dir` that names `component`, following rule 3 of the header.
std::string match_component(const std::string& dir, const std::string& component) {
    std::string joined = dir == "/" ? "/" + component : dir + "/" + component;
    if (component == "." || component == ".." || exists_exactly(joined)) return component;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return component;
    std::vector<std::string> candidates;
    while (dirent* e = ::readdir(d)) {
        if (same_ignoring_case(e->d_name, component)) candidates.emplace_back(e->d_name);
    }
    ::closedir(d);
    if (candidates.empty()) return component;
    std::sort(candidates.begin(), candidates.end());
    return candidates.front();
}

}  // namespace

std::optional<std::string> resolve(std::string_view dos_path) {
    if (dos_path.size() < 2 || dos_path[1] != ':' || (dos_path[0] != 'z' && dos_path[0] != 'Z'))
        return std::nullopt;
    std::vector<std::string_view> parts;
    std::string_view rest = dos_path.substr(2);
    while (!rest.empty()) {
        std::size_t cut = rest.find('\\');
        std::string_view part = rest.substr(0, cut);
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
        if (part.empty()) continue;
        if (part.find('/') != std::string_view::npos || part.find('\0') != std::string_view::npos)
            return std::nullopt;
        parts.push_back(part);
    }
    // When the path exists as given, every component is its own exact match: one lstat answers
    // for the whole walk below, which costs one per component (and the engine resolves a path
    // for every file it opens).
    std::string straight;
    for (std::string_view part : parts) (straight += '/') += part;
    if (straight.empty()) return std::string("/");
    if (exists_exactly(straight)) return straight;

    std::string native = "/";
    for (std::string_view part : parts) {
        std::string name = match_component(native, std::string(part));
        native = native == "/" ? "/" + name : native + "/" + name;
    }
    return native;
}

std::string to_dos(std::string_view native) {
    std::string out = "z:";
    if (native.empty() || native.front() != '/') out += '\\';
    for (char c : native) out += c == '/' ? '\\' : c;
    if (out == "z:") out += '\\';
    return out;
}

}  // namespace velt::posix
