#include "dos_path.hpp"

#include <dirent.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

namespace velt::posix {
namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Names looked up as they stand in a path, without a copy.
struct name_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// One directory's entries: by ASCII lower case, each with its spellings in byte order.
struct directory_entries {
    std::unordered_map<std::string, std::set<std::string, std::less<>>, name_hash, std::equal_to<>>
        by_lower;
};

// The directories read in this run, by native path. Absent: not read yet. A directory that
// cannot be read is not kept, and its components are matched by lstat as they come.
std::map<std::string, directory_entries, std::less<>>& directories() {
    static std::map<std::string, directory_entries, std::less<>> kept;
    return kept;
}

const directory_entries* entries_of(const std::string& dir) {
    auto& kept = directories();
    auto it = kept.find(dir);
    if (it != kept.end()) return &it->second;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return nullptr;
    directory_entries entries;
    while (dirent* e = ::readdir(d)) entries.by_lower[lowered(e->d_name)].insert(e->d_name);
    ::closedir(d);
    return &kept.emplace(dir, std::move(entries)).first->second;
}

// Whole paths resolved while the kept directories stayed as they are: the engine asks for the
// same paths again and again (each car file at every step). Any change to a kept directory's
// entries empties it; a path through a directory that cannot be listed is not kept.
using resolved_paths = std::unordered_map<std::string, std::string, name_hash, std::equal_to<>>;
constexpr std::size_t most_resolved_kept = 4096;

resolved_paths& resolved() {
    static resolved_paths kept;
    return kept;
}

// The entry of `dir` that names `component`, following rule 3 of the header. `listed` turns
// false when `dir` could not be listed. `lower` is room for the component in lower case.
std::string_view match_component(const std::string& dir, std::string_view component,
                                 std::string& lower, bool& listed) {
    if (component == "." || component == "..") return component;
    const directory_entries* entries = entries_of(dir);
    if (entries == nullptr) {
        listed = false;
        return component;
    }
    lower.assign(component);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    auto it = entries->by_lower.find(std::string_view(lower));
    if (it == entries->by_lower.end()) return component;
    if (it->second.count(component) != 0) return component;  // the exact match wins
    return *it->second.begin();                              // else the first in byte order
}

// The directory and the name of a native path; false for the root.
bool split(std::string_view native, std::string& dir, std::string& name) {
    std::size_t cut = native.rfind('/');
    if (cut == std::string_view::npos || cut + 1 == native.size()) return false;
    dir = cut == 0 ? std::string("/") : std::string(native.substr(0, cut));
    name = std::string(native.substr(cut + 1));
    return true;
}

}  // namespace

void note_created(std::string_view native_path) {
    resolved().clear();
    std::string dir, name;
    if (!split(native_path, dir, name)) return;
    auto it = directories().find(dir);
    if (it != directories().end()) it->second.by_lower[lowered(name)].insert(name);
}

void note_removed(std::string_view native_path) {
    resolved().clear();
    std::string dir, name;
    if (!split(native_path, dir, name)) return;
    auto it = directories().find(dir);
    if (it == directories().end()) return;
    auto spellings = it->second.by_lower.find(lowered(name));
    if (spellings == it->second.by_lower.end()) return;
    spellings->second.erase(name);
    if (spellings->second.empty()) it->second.by_lower.erase(spellings);
}

void forget_directories() {
    directories().clear();
    resolved().clear();
}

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
    if (parts.empty()) return std::string("/");
    auto& kept = resolved();
    if (auto it = kept.find(dos_path); it != kept.end()) return it->second;
    // Each directory on the way is read once in the run (see note_created); in a directory that
    // cannot be listed (search permission only) every name is taken as given.
    std::string native = "/";
    std::string lower;
    bool listed = true;
    for (std::string_view part : parts) {
        std::string_view name = match_component(native, part, lower, listed);
        if (native.size() > 1) native += '/';
        native += name;
    }
    if (listed) {
        if (kept.size() >= most_resolved_kept) kept.clear();
        kept.emplace(dos_path, native);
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
