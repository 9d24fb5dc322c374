#include "dos_path.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include <algorithm>
#include <cstdint>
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

// When a directory was read: its identity and the change times it had then. Another program
// that adds, renames or removes one of its names moves its times on.
struct directory_stamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const directory_stamp& o) const {
        return device == o.device && inode == o.inode && same_time(modified, o.modified) &&
               same_time(changed, o.changed);
    }
    static bool same_time(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};

// File systems take a change's time from a clock that may lag the one read here by up to a tick
// (Linux: the coarse clock's resolution): a change made in the tick a directory was looked at in
// can leave its times as they were. What is known of a directory whose last change was that
// recent is looked at again when next consulted.
constexpr std::int64_t ns_per_second = 1'000'000'000;
constexpr std::int64_t least_slack_ns = 1'000'000;
constexpr std::int64_t ticks_of_slack = 1;
constexpr std::int64_t fallback_slack_ns = 20'000'000;  // where the coarse clock is not told

std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * ns_per_second + t.tv_nsec;
}

std::int64_t timestamp_slack_ns() {
    static const std::int64_t slack = [] {
#ifdef CLOCK_REALTIME_COARSE
        timespec tick{};
        if (::clock_getres(CLOCK_REALTIME_COARSE, &tick) == 0)
            return std::max(least_slack_ns, ticks_of_slack * nanoseconds(tick));
#endif
        return fallback_slack_ns;
    }();
    return slack;
}

// What the last resolve saw of the name it ended in (seen_by_resolve).
struct last_seen {
    bool valid = false;
    std::string native;
    seen_entry entry;
};
last_seen& seen() {
    static last_seen kept;
    return kept;
}

// The directory last compared with the disk while a one_look is alive, until the host changes
// a name.
struct looked_at {
    int depth = 0;
    bool valid = false;
    std::string dir;
    directory_stamp stamp;
    std::int64_t before_ns = 0;  // the clock just before the directory was read
};
looked_at& last_look() {
    static looked_at kept;
    return kept;
}

std::int64_t now_ns();

// The directory's times; `looked_before`, when given, gets the clock as it was just before they
// were read (those kept by a one_look: when that look was taken).
std::optional<directory_stamp> stamp_of(const std::string& dir,
                                        std::int64_t* looked_before = nullptr) {
    looked_at& look = last_look();
    if (look.depth > 0 && look.valid && look.dir == dir) {
        if (looked_before != nullptr) *looked_before = look.before_ns;
        return look.stamp;
    }
    const std::int64_t before = look.depth > 0 || looked_before != nullptr ? now_ns() : 0;
    if (looked_before != nullptr) *looked_before = before;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    directory_stamp stamp{st.st_dev, st.st_ino, st.st_mtim, st.st_ctim};
    if (look.depth > 0) {
        look.valid = true;
        look.dir = dir;
        look.stamp = stamp;
        look.before_ns = before;
    }
    return stamp;
}

// What is known of one directory: names seen to exist as spelled, and, once a name had to be
// matched ignoring case, all its entries by ASCII lower case, each with its spellings in byte
// order.
struct directory_entries {
    std::set<std::string, std::less<>> present;
    bool listed = false;
    std::unordered_map<std::string, std::set<std::string, std::less<>>, name_hash, std::equal_to<>>
        by_lower;
    // The directory's times when this was started, and whether they were far enough in the past
    // then to show any later change (see timestamp_slack_ns). Unstamped: not compared yet.
    std::optional<directory_stamp> stamp;
    bool settled = false;
    // Tells this knowledge from earlier knowledge of the same directory.
    std::uint64_t serial = 0;
    // When the directory was last seen to match it (CLOCK_REALTIME, nanoseconds).
    std::int64_t matched_at = 0;
};

// The directories looked at since the host last forgot them, by native path.
std::map<std::string, directory_entries, std::less<>>& directories() {
    static std::map<std::string, directory_entries, std::less<>> kept;
    return kept;
}

std::uint64_t next_serial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

std::int64_t now_ns() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

// Whether what is kept of `entries` still shows the directory: its times are those it had when
// they were taken, and they were far enough in the past then.
bool still_current(const std::string& dir, directory_entries& entries) {
    if (!entries.stamp || !entries.settled) return false;
    auto now = stamp_of(dir);
    if (!now || !(*now == *entries.stamp)) return false;
    entries.matched_at = now_ns();
    return true;
}

// The host's own change to a directory moves its times on, and what is kept of it takes the new
// times when the directory was seen to match it just before (the host looks a name up right
// before it changes it): otherwise each of the program's own writes would cost a new look at the
// directory. A change another program makes within that moment, or within a clock tick after,
// is seen at the next operation.
constexpr std::int64_t own_change_ns = 1'000'000;

// The times of each directory right after the host's last change to it. A directory found with
// them has not been changed since by anyone else, and that the change was recent is no reason to
// look again at every lookup.
std::map<std::string, directory_stamp, std::less<>>& own_changes() {
    static std::map<std::string, directory_stamp, std::less<>> kept;
    return kept;
}

void take_own_change(const std::string& dir) {
    auto now = stamp_of(dir);
    if (!now) return;
    own_changes().insert_or_assign(dir, *now);
    auto it = directories().find(dir);
    if (it == directories().end()) return;
    directory_entries& entries = it->second;
    if (!entries.stamp || now_ns() - entries.matched_at > own_change_ns) return;
    entries.stamp = now;
    entries.matched_at = now_ns();
}

// The kept entries of `dir`, compared with the disk first when `checked` (a name in it decides
// which file is read or written) and started afresh when they no longer show it. Null when a
// checked directory is not there.
directory_entries* entries_of(const std::string& dir, bool checked) {
    directory_entries& entries = directories()[dir];
    if (!checked || still_current(dir, entries)) return &entries;
    std::int64_t looked_at = 0;
    auto stamp = stamp_of(dir, &looked_at);
    if (!stamp) {
        directories().erase(dir);
        return nullptr;
    }
    entries = directory_entries{};
    entries.stamp = stamp;
    entries.serial = next_serial();
    const std::int64_t last_change =
        std::max(nanoseconds(stamp->modified), nanoseconds(stamp->changed));
    auto own = own_changes().find(dir);
    entries.settled = last_change < looked_at - timestamp_slack_ns() ||
                      (own != own_changes().end() && own->second == *stamp);
    entries.matched_at = looked_at;
    return &entries;
}

// Reads all of a directory's entries; false when it cannot be listed.
bool list(const std::string& dir, directory_entries& entries) {
    if (entries.listed) return true;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return false;
    while (dirent* e = ::readdir(d)) entries.by_lower[lowered(e->d_name)].insert(e->d_name);
    ::closedir(d);
    entries.listed = true;
    return true;
}

std::string child(const std::string& dir, std::string_view name) {
    std::string out = dir;
    if (out.size() > 1) out += '/';
    out += name;
    return out;
}

// Whole paths resolved before, each with the directory its last component was matched in: the
// engine asks for the same paths again and again (each car file at every step). A path is taken
// from here while that directory is as it was; any change the host itself makes empties it, and
// a path through a directory that cannot be looked at is not kept.
struct resolved_path {
    std::string native;
    std::string dir;
    std::uint64_t serial = 0;  // the knowledge of `dir` it was matched with
};
using resolved_paths = std::unordered_map<std::string, resolved_path, name_hash, std::equal_to<>>;
constexpr std::size_t most_resolved_kept = 4096;

resolved_paths& resolved() {
    static resolved_paths kept;
    return kept;
}

// The entry of `dir` that names `component`, following rule 3 of the header: a name that exists
// as spelled is taken without reading the directory (the exact match wins whatever else is
// there); only another spelling needs the directory's entries. `known` turns false when `dir`
// could not be looked at. `lower` is room for the component in lower case.
std::string_view match_component(const std::string& dir, std::string_view component,
                                 std::string& lower, bool& known, bool checked) {
    if (component == "." || component == "..") return component;
    directory_entries* entries = entries_of(dir, checked);
    if (entries == nullptr) {
        known = false;
        return component;
    }
    if (!entries->listed) {
        if (entries->present.count(component) != 0) return component;
        struct stat st {};
        std::string path = child(dir, component);
        if (::lstat(path.c_str(), &st) == 0) {
            entries->present.insert(std::string(component));
            if (checked) seen() = {true, std::move(path), {false, st}};
            return component;
        }
        const bool absent = errno == ENOENT;
        if (!list(dir, *entries)) {
            known = false;
            return component;
        }
        // No entry of that spelling: when none of another spelling is found either, the path
        // names nothing.
        if (checked && absent) seen() = {true, std::move(path), {true, {}}};
    }
    lower.assign(component);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    auto it = entries->by_lower.find(std::string_view(lower));
    if (it == entries->by_lower.end()) return component;
    seen().valid = false;  // another spelling, or one the listing has: not what lstat saw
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

namespace {

void add_name(const std::string& dir, const std::string& name) {
    auto it = directories().find(dir);
    if (it == directories().end()) return;
    it->second.present.insert(name);
    if (it->second.listed) it->second.by_lower[lowered(name)].insert(name);
}

void drop_name(const std::string& dir, const std::string& name) {
    auto it = directories().find(dir);
    if (it == directories().end()) return;
    it->second.present.erase(name);
    auto spellings = it->second.by_lower.find(lowered(name));
    if (spellings == it->second.by_lower.end()) return;
    spellings->second.erase(name);
    if (spellings->second.empty()) it->second.by_lower.erase(spellings);
}

// The host has changed a name: what was looked at before is not the directory now.
void names_changed() {
    resolved().clear();
    last_look().valid = false;
    seen().valid = false;
}

}  // namespace

one_look::one_look() {
    ++last_look().depth;
}

one_look::~one_look() {
    if (--last_look().depth == 0) last_look().valid = false;
}

const seen_entry* seen_by_resolve(std::string_view native_path) {
    const last_seen& s = seen();
    return s.valid && s.native == native_path ? &s.entry : nullptr;
}

void forget_seen() {
    seen().valid = false;
}

void note_created(std::string_view native_path) {
    names_changed();
    std::string dir, name;
    if (!split(native_path, dir, name)) return;
    add_name(dir, name);
    take_own_change(dir);
}

void note_removed(std::string_view native_path) {
    names_changed();
    std::string dir, name;
    if (!split(native_path, dir, name)) return;
    take_own_change(dir);
    drop_name(dir, name);
}

void note_renamed(std::string_view from, std::string_view to) {
    names_changed();
    std::string from_dir, from_name, to_dir, to_name;
    const bool from_ok = split(from, from_dir, from_name);
    const bool to_ok = split(to, to_dir, to_name);
    if (from_ok) {
        take_own_change(from_dir);
        drop_name(from_dir, from_name);
    }
    if (to_ok) {
        add_name(to_dir, to_name);
        if (!from_ok || to_dir != from_dir) take_own_change(to_dir);
    }
}

void forget_directories() {
    last_look().valid = false;
    seen().valid = false;
    directories().clear();
    own_changes().clear();
    resolved().clear();
}

std::optional<std::string> resolve(std::string_view dos_path) {
    // The directory a kept path or the last name is matched in is compared with the disk once
    // in a lookup, however many of its steps ask.
    one_look look;
    seen().valid = false;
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
    if (auto it = kept.find(dos_path); it != kept.end()) {
        auto dir = directories().find(it->second.dir);
        if (dir != directories().end() && dir->second.serial == it->second.serial &&
            still_current(dir->first, dir->second))
            return it->second.native;
    }
    // The directories on the way are taken as kept; the one the last component is matched in is
    // compared with the disk first, since that name decides which file is read or written.
    std::string native = "/";
    std::string dir;
    std::string lower;
    bool known = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        if (last) dir = native;
        std::string_view name = match_component(native, parts[i], lower, known, last);
        if (native.size() > 1) native += '/';
        native += name;
    }
    auto read = directories().find(dir);
    if (known && read != directories().end() && read->second.stamp) {
        if (kept.size() >= most_resolved_kept) kept.clear();
        kept.insert_or_assign(std::string(dos_path),
                              resolved_path{native, std::move(dir), read->second.serial});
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
