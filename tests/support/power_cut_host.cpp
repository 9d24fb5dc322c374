/*
 * Each override counts the call and lets the inner host do it; those that change files then repeat
 * a successful call on a model in memory. There a change shows in `now` at once and waits in
 * `unsynced` until a sync brings it into `synced`. Entries and open ids name a file by its index
 * in a list that only grows. Each modelled change copies the model into `moments`, and cut later
 * builds the surviving tree from such a copy, touching neither the real disk nor the live model.
 */
#include "power_cut_host.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "engine.hpp"

namespace fs = std::filesystem;

namespace velt::test {
namespace {

std::string lower(std::string_view s) {
    return engine::lower(s);
}

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void apply_write(std::string& bytes, const power_cut_host::file_write& w) {
    if (w.truncate) {
        bytes.resize(std::size_t(w.at));
        return;
    }
    std::size_t end = std::size_t(w.at) + w.bytes.size();
    // A write past the end fills the gap with zero bytes: "xy" at 5 into "abc" gives 7 bytes, with
    // bytes 3 and 4 zero.
    if (bytes.size() < end) bytes.resize(end);
    bytes.replace(std::size_t(w.at), w.bytes.size(), w.bytes);
}

// Serves the live entries and also the replay in cut, where an earlier change may have been left
// out. That works because erasing a missing name does nothing and the change carries its file's
// index itself.
void apply_change(std::map<std::string, power_cut_host::entry>& entries,
                  const power_cut_host::entry_change& c) {
    std::string kept_name = c.to_name;
    // The old name goes before the target is looked up: in a rename from a.txt to A.TXT both keys
    // are a.txt, and looking first would keep the old spelling.
    if (!c.from.empty()) entries.erase(c.from);
    if (c.to.empty()) return;
    // A rename onto a file of another letter case keeps the name that file had.
    auto it = entries.find(c.to);
    if (it != entries.end()) kept_name = it->second.name;
    entries[c.to] = {kept_name, c.file};
}

}  // namespace

power_cut_host::rules power_rules_for(bool windows_edition) {
    if (const char* forced = std::getenv("VELTORA_POWER_RULES")) {
        if (std::string_view(forced) == "posix") return power_cut_host::rules::posix;
        if (std::string_view(forced) == "windows") return power_cut_host::rules::windows;
    }
    return windows_edition ? power_cut_host::rules::windows : power_cut_host::rules::posix;
}

power_cut_host::power_cut_host(host& inner, fs::path root, rules r)
    : forwarding_host(inner), root_(std::move(root)), rules_(r) {
    root_key_ = lower(root_.generic_string());
    disk_.ordered_entries = r == rules::windows;
    disk_.dirs[""].path = "";
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
        std::string rel = e.path().lexically_relative(root_).generic_string();
        if (e.is_directory()) disk_.dirs[lower(rel)].path = rel;
    }
    take_outside_writes();
    record("start");
}

bool power_cut_host::locate_directory(std::string_view dos_dir, std::string& out) const {
    std::string native = lower(native_path_from_dos(dos_dir));
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    if (native == root_key_) {
        out.clear();
        return true;
    }
    // The character after the root must be a slash: with the root /tmp/r, /tmp/r/util gives util,
    // while /tmp/r2 shares the prefix but lies outside.
    if (native.size() <= root_key_.size() || native.compare(0, root_key_.size(), root_key_) != 0 ||
        native[root_key_.size()] != '/')
        return false;
    out = native.substr(root_key_.size() + 1);
    return disk_.dirs.count(out) > 0;
}

// A name without a backslash, a path ending in one and a directory the model does not know all
// give false; the callers then return the inner host's result and leave the model alone.
bool power_cut_host::locate(std::string_view dos_path, place& out) const {
    std::size_t cut = dos_path.rfind('\\');
    if (cut == std::string_view::npos) return false;
    if (!locate_directory(dos_path.substr(0, cut), out.dir)) return false;
    out.real_name = std::string(dos_path.substr(cut + 1));
    out.name = lower(out.real_name);
    return !out.name.empty();
}

void power_cut_host::record(const std::string& what) {
    moments.push_back({calls, what, disk_});
}

void power_cut_host::add_change(directory_state& d, entry_change c) {
    apply_change(d.now, c);
    d.unsynced.push_back(std::move(c));
}

void power_cut_host::commit_directory(directory_state& d, std::size_t through) {
    // Applied in order, as a later change can build on an earlier one: a file created and then
    // renamed must end under its new name only.
    for (std::size_t i = 0; i < through && i < d.unsynced.size(); ++i)
        apply_change(d.synced, d.unsynced[i]);
    d.unsynced.erase(d.unsynced.begin(),
                     d.unsynced.begin() + std::ptrdiff_t(std::min(through, d.unsynced.size())));
}

// Numbers the sync even when it is the one left out, so the syncs after it keep their numbers.
// False tells the caller to leave the changes pending in the model; the real call has been made by
// then.
bool power_cut_host::counts_sync(const std::string& what) {
    std::size_t index = syncs.size();
    syncs.push_back({calls, what});
    return index != skip_sync;
}

void power_cut_host::take_outside_writes() {
    std::map<std::string, std::map<std::string, bool>> seen;  // dir -> name -> on the disk
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
        std::string rel = e.path().lexically_relative(root_).generic_string();
        std::size_t slash = rel.rfind('/');
        std::string dir_rel = slash == std::string::npos ? "" : rel.substr(0, slash);
        std::string name = slash == std::string::npos ? rel : rel.substr(slash + 1);
        if (e.is_directory()) {
            if (!disk_.dirs.count(lower(rel))) disk_.dirs[lower(rel)].path = rel;
            continue;
        }
        if (!e.is_regular_file()) continue;
        directory_state& d = disk_.dirs[lower(dir_rel)];
        if (d.path.empty()) d.path = dir_rel;
        seen[lower(dir_rel)][lower(name)] = true;
        std::string bytes = read_bytes(e.path());
        auto it = d.now.find(lower(name));
        if (it == d.now.end()) {
            disk_.files.push_back({});
            file_state& f = disk_.files.back();
            f.synced = f.now = std::make_shared<const std::string>(bytes);
            entry en{name, disk_.files.size() - 1};
            d.now[lower(name)] = en;
            d.synced[lower(name)] = en;
            continue;
        }
        file_state& f = disk_.files[it->second.file];
        // Equal bytes are taken as no outside write, so writes still pending stay pending and a
        // cut can lose them.
        if (*f.now == bytes) continue;
        if (!f.unsynced.empty()) ++outside_over_unsynced;
        f.synced = f.now = std::make_shared<const std::string>(bytes);
        f.unsynced.clear();
    }
    // Names gone from the real tree leave both states. Their file_state stays in the list, as
    // removing it would shift the indices that other entries and open ids hold.
    for (auto& [key, d] : disk_.dirs) {
        for (auto it = d.now.begin(); it != d.now.end();) {
            if (seen[key].count(it->first)) {
                ++it;
                continue;
            }
            d.synced.erase(it->first);
            it = d.now.erase(it);
        }
    }
}

// The directories choose independently, so their ways multiply: with 2 and 3 pending changes there
// are 3 * 4 = 12 ways in order, or 4 * 8 = 32 as free subsets.
std::uint64_t power_cut_host::entry_choices(const disk& d) {
    std::uint64_t ways = 1;
    constexpr std::uint64_t many = std::uint64_t(1) << 40;
    for (const auto& [key, dir] : d.dirs) {
        std::uint64_t n = dir.unsynced.size();
        std::uint64_t here = d.ordered_entries ? n + 1 : (n >= 40 ? many : std::uint64_t(1) << n);
        ways = ways >= many || here >= many ? many : ways * here;
    }
    return ways;
}

power_cut_host::tree power_cut_host::cut(const disk& d, const cut_choice& c) {
    std::mt19937 pick(c.seed);
    const bool by_choice =
        c.form == cut_form::entries_files_kept || c.form == cut_form::entries_files_lost;
    auto kept = [&](std::size_t n) -> std::size_t {
        switch (c.form) {
            case cut_form::all_lost:
            case cut_form::entries_files_lost:
                return 0;
            case cut_form::all_kept:
            case cut_form::entries_files_kept:
                return n;
            case cut_form::random:
                return n == 0 ? 0 : std::size_t(pick() % (n + 1));
        }
        return n;
    };
    // Each file's bytes are settled once and remembered. A file can end up under two names, as
    // when a rename between directories keeps the new entry but loses the removal, and both must
    // show the same bytes.
    std::map<std::size_t, bytes_ptr> contents;
    auto bytes_of = [&](std::size_t file) -> bytes_ptr {
        auto it = contents.find(file);
        if (it != contents.end()) return it->second;
        const file_state& f = d.files[file];
        std::size_t n = kept(f.unsynced.size());
        if (n == 0) return contents[file] = f.synced;
        if (n == f.unsynced.size()) return contents[file] = f.now;
        std::string bytes = *f.synced;
        for (std::size_t i = 0; i < n; ++i) apply_write(bytes, f.unsynced[i]);
        return contents[file] = std::make_shared<const std::string>(std::move(bytes));
    };
    // The entry forms read their choice digit by digit: one per directory of n + 1 values
    // (ordered entries), or one bit per entry change.
    std::uint64_t rest = c.entries;
    // With ordered entries and directories of 2 and 1 pending changes the bases are 3 and 2:
    // choice 5 gives 5 % 3 = 2, then 1 % 2 = 1, so both keep all their changes, and choices 0 to 5
    // cover the six ways.
    auto digit = [&rest](std::uint64_t base) {
        std::uint64_t v = rest % base;
        rest /= base;
        return v;
    };
    tree out;
    for (const auto& [key, dir] : d.dirs) {
        std::map<std::string, entry> entries = dir.synced;
        const std::size_t n = dir.unsynced.size();
        if (!d.ordered_entries && (by_choice || c.form == cut_form::random)) {
            for (const entry_change& change : dir.unsynced)
                if ((by_choice ? digit(2) : pick() % 2) == 1) apply_change(entries, change);
        } else {
            std::size_t keep = by_choice ? std::size_t(digit(n + 1)) : kept(n);
            for (std::size_t i = 0; i < keep; ++i) apply_change(entries, dir.unsynced[i]);
        }
        // Only files that still have a name appear: even synced bytes are missing from the tree
        // when the entry of a new file was not kept.
        for (const auto& [name, e] : entries)
            out[dir.path.empty() ? e.name : dir.path + "/" + e.name] = bytes_of(e.file);
    }
    return out;
}

// Calls that change nothing on the disk are counted but record no moment. The count goes up first
// in each override, so a moment's count includes the call that made it.
std::string power_cut_host::current_directory() {
    ++calls;
    return inner().current_directory();
}

int power_cut_host::change_directory(std::string_view p) {
    ++calls;
    return inner().change_directory(p);
}

bool power_cut_host::exists(std::string_view p) {
    ++calls;
    return inner().exists(p);
}

file_id power_cut_host::open(std::string_view p, open_mode m) {
    ++calls;
    file_id f = inner().open(p, m);
    place at;
    if (f == no_file || !locate(p, at)) return f;
    directory_state& d = disk_.dirs[at.dir];
    auto it = d.now.find(at.name);
    if (m != open_mode::create_truncate) {
        if (it != d.now.end()) open_[f] = {it->second.file, std::string(p)};
        return f;
    }
    if (it != d.now.end()) {
        // An existing file emptied: its old bytes stay until the truncation is synced.
        file_state& fs_ = disk_.files[it->second.file];
        fs_.unsynced.push_back({0, {}, true});
        fs_.now = std::make_shared<const std::string>();
        open_[f] = {it->second.file, std::string(p)};
    } else {
        disk_.files.push_back({});
        // Taken after push_back, which can move the list's elements. The new file starts as synced
        // and empty; its name is what is pending.
        file_state& fs_ = disk_.files.back();
        fs_.synced = fs_.now = std::make_shared<const std::string>();
        open_[f] = {disk_.files.size() - 1, std::string(p)};
        add_change(d, {"", at.name, at.real_name, disk_.files.size() - 1});
    }
    record("create " + std::string(p));
    return f;
}

file_lock power_cut_host::take_lock(std::string_view p) {
    ++calls;
    file_lock l = inner().take_lock(p);
    place at;
    if (l.file == no_file || !locate(p, at)) return l;
    directory_state& d = disk_.dirs[at.dir];
    auto it = d.now.find(at.name);
    if (it != d.now.end()) {
        open_[l.file] = {it->second.file, std::string(p)};
        return l;
    }
    disk_.files.push_back({});
    file_state& fs_ = disk_.files.back();
    fs_.synced = fs_.now = std::make_shared<const std::string>();
    open_[l.file] = {disk_.files.size() - 1, std::string(p)};
    add_change(d, {"", at.name, at.real_name, disk_.files.size() - 1});
    record("lock " + std::string(p));
    return l;
}

std::int64_t power_cut_host::length(file_id f) {
    ++calls;
    return inner().length(f);
}

std::int64_t power_cut_host::read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) {
    ++calls;
    return inner().read_at(f, at, out);
}

std::int64_t power_cut_host::write_at(file_id f, std::uint64_t at,
                                      std::span<const std::uint8_t> data) {
    ++calls;
    std::int64_t n = inner().write_at(f, at, data);
    auto it = open_.find(f);
    if (n <= 0 || it == open_.end()) return n;
    file_state& fs_ = disk_.files[it->second.file];
    file_write w{at, std::string(reinterpret_cast<const char*>(data.data()), std::size_t(n)),
                 false};
    // The bytes are changed in a copy, as recorded moments may still point to the old string.
    std::string now = *fs_.now;
    apply_write(now, w);
    fs_.now = std::make_shared<const std::string>(std::move(now));
    fs_.unsynced.push_back(std::move(w));
    record("write " + std::to_string(n) + " bytes to " + it->second.path);
    return n;
}

int power_cut_host::sync(file_id f) {
    ++calls;
    int r = inner().sync(f);
    auto it = open_.find(f);
    if (r != 0 || it == open_.end()) return r;
    // Covers the file's writes through any id, but not its directory entry. A skipped sync still
    // records a moment, so runs with and without it line up.
    if (counts_sync("sync of " + it->second.path)) {
        file_state& fs_ = disk_.files[it->second.file];
        fs_.synced = fs_.now;
        fs_.unsynced.clear();
    }
    record("sync of " + it->second.path);
    return r;
}

void power_cut_host::close(file_id f) {
    ++calls;
    open_.erase(f);
    inner().close(f);
}

int power_cut_host::remove(std::string_view p) {
    ++calls;
    int r = inner().remove(p);
    place at;
    if (r != 0 || !locate(p, at)) return r;
    directory_state& d = disk_.dirs[at.dir];
    auto it = d.now.find(at.name);
    if (it == d.now.end()) return r;
    // The file's state is kept, as a cut that loses the removal brings the name back with its
    // bytes.
    add_change(d, {at.name, "", "", it->second.file});
    record("remove " + std::string(p));
    return r;
}

int power_cut_host::rename(std::string_view a, std::string_view b) {
    ++calls;
    int r = inner().rename(a, b);
    place from, to;
    if (r != 0 || !locate(a, from) || !locate(b, to)) return r;
    directory_state& src = disk_.dirs[from.dir];
    auto it = src.now.find(from.name);
    if (it == src.now.end()) return r;
    // Copied out first, because add_change erases the entry that `it` points to.
    std::size_t file = it->second.file;
    if (from.dir == to.dir) {
        add_change(src, {from.name, to.name, to.real_name, file});
    } else {
        // Two changes in two directories can part in a cut: the file may then be under both names
        // or under neither.
        add_change(src, {from.name, "", "", file});
        add_change(disk_.dirs[to.dir], {"", to.name, to.real_name, file});
    }
    directory_state& dst = disk_.dirs[to.dir];
    // Only the target directory is committed, so after a rename between directories the removal
    // from the source is still pending. Under the posix rules counts_sync is not reached and the
    // rename takes no number.
    if (rules_ == rules::windows && counts_sync("write-through rename to " + std::string(b)))
        commit_directory(dst, dst.unsynced.size());
    record("rename " + std::string(a) + " to " + std::string(b));
    return r;
}

int power_cut_host::set_read_only(std::string_view p, bool ro) {
    ++calls;
    return inner().set_read_only(p, ro);
}

int power_cut_host::sync_directory(std::string_view dir) {
    ++calls;
    int r = inner().sync_directory(dir);
    std::string key;
    if (r != 0 || rules_ == rules::windows || !locate_directory(dir, key)) return r;
    directory_state& d = disk_.dirs[key];
    if (counts_sync("sync of directory " + std::string(dir)))
        commit_directory(d, d.unsynced.size());
    record("sync directory " + std::string(dir));
    return r;
}

int power_cut_host::spawn_and_wait(std::string_view program, const std::vector<std::string>& args) {
    ++calls;
    // What was written from outside before the start is taken in first; the program's whole run
    // then becomes one moment, with no cut inside it.
    take_outside_writes();
    int r = inner().spawn_and_wait(program, args);
    take_outside_writes();
    record("run " + std::string(program));
    return r;
}

std::string power_cut_host::last_error() {
    ++calls;
    return inner().last_error();
}

}  // namespace velt::test
