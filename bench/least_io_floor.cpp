// The least-I/O floor of a weekend (trace.hpp): the disk work the weekend's files need at the
// least, taken from the bytes the engine wrote. Against the physical floor, which keeps every
// sync the engine makes, it keeps only the syncs docs/trust.md finds needed, and does the journal
// and the undo copy in their cheapest sound form:
//
// - each file is opened once for as long as it keeps its name (a rename or removal of it ends
//   that), its bytes read once (one read over the extent the engine read, less what the floor
//   wrote itself) and its final bytes written once per stretch; the writes made before a
//   simulator run stay before it, and those after it after;
// - the journal is one file kept from race to race and written in place: the engine's records
//   (which carry their checksum) appended, one data sync per append, the records of one engine
//   operation in one append (the race's options and car records), a record's removal a done
//   record (the engine's own kind) written without a sync (every removal the engine makes but
//   one is not needed, and that one removes the slots record, which is not needed either, so it
//   is not written). The engine keeps its journal so too; it makes the syncs trust.md keeps
//   besides (the slot record and its removal, the merge mark's removal, the race's removal at
//   the session's end), and empties the file where the floor writes a done record;
// - the undo copy is a hard link to the season file as it is before the merge (its bytes are on
//   the disk since the race before; the facts its header holds would go with the merge record);
// - two syncs of the util directory, both in the standings: one before the merge record (it
//   commits the names of the standings report and the undo copy), one at their end (the season
//   file's and the page's names); and the directory of the list in TRUCKS, when it was replaced.
//
// The file syncs kept are the engine's own for every file but the journal (its temporary files)
// and the undo copy: trust.md finds each of them needed, the car files' of trucks the race left
// alone aside, which stay (see there).
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "formats/season_file.hpp"
#include "formats/undo_copy.hpp"
#include "trace.hpp"
#include "trust/journal.hpp"

namespace velt::bench {
namespace {

constexpr std::string_view journal_magic = "VJ";
constexpr std::size_t journal_kind_at = 2;
constexpr std::size_t journal_length_at = 3;
constexpr std::size_t journal_length_size = 4;
constexpr std::uint64_t journal_block = 4096;  // the journal made beforehand, in whole blocks

std::string directory_of(const std::string& path) {
    std::size_t cut = path.rfind('/');
    return cut == std::string::npos || cut == 0 ? std::string("/") : path.substr(0, cut);
}

std::string name_of(const std::string& path) {
    std::size_t cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

bool ends_with(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The journal itself, not its temporary file.
bool is_journal_itself(const std::string& path) {
    return name_of(path) == journal::file_name;
}

// The journal and its temporary file (its name with the last character a '~', as every whole
// file the engine replaces has).
bool is_journal(const std::string& path) {
    std::string name = name_of(path);
    std::string temp(journal::file_name);
    temp.back() = '~';
    return name == journal::file_name || name == temp;
}

// Bytes written into an image, with which of them were written.
struct image {
    std::string bytes;
    std::vector<bool> written;

    void put(std::uint64_t offset, const std::string& data) {
        std::size_t end = std::size_t(offset) + data.size();
        if (bytes.size() < end) {
            bytes.resize(end);
            written.resize(end, false);
        }
        std::copy(data.begin(), data.end(), bytes.begin() + std::ptrdiff_t(offset));
        std::fill(written.begin() + std::ptrdiff_t(offset), written.begin() + std::ptrdiff_t(end),
                  true);
    }
    bool covers(std::uint64_t from, std::uint64_t to) const {
        if (to > written.size()) return false;
        for (std::uint64_t k = from; k < to; ++k)
            if (!written[std::size_t(k)]) return false;
        return true;
    }
    // The stretches written, in order: (offset, bytes).
    std::vector<std::pair<std::uint64_t, std::string>> stretches() const {
        std::vector<std::pair<std::uint64_t, std::string>> out;
        for (std::size_t at = 0; at < written.size();) {
            if (!written[at]) {
                ++at;
                continue;
            }
            std::size_t end = at;
            while (end < written.size() && written[end]) ++end;
            out.emplace_back(at, bytes.substr(at, end - at));
            at = end;
        }
        return out;
    }
};

// The writes of one file between two simulator runs or syncs.
struct write_epoch {
    int spawns = 0;  // simulator runs before it
    image bytes;
    std::vector<std::pair<std::uint64_t, std::string>> writes;  // as the engine made them
    std::size_t last = 0;  // the trace's index of its last write
    bool synced = false;
};

// One file for as long as it keeps its name.
struct file_group {
    std::string path;
    call mode = call::open_read;
    std::size_t first_open = 0, first_read = SIZE_MAX, last = 0;
    std::uint64_t read_from = UINT64_MAX, read_to = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reads;  // as the engine made them
    std::vector<write_epoch> epochs;
    image known;  // bytes the floor wrote itself under another name (a file renamed in place)
    bool undo_copy = false;                   // the temporary file of the undo copy: a link instead
    std::optional<std::size_t> emptied_sync;  // synced when made or emptied, before any write
};

// What the floor does to its journal at one place of the trace.
struct journal_action {
    std::size_t at = 0;
    bool done = false;             // a record removed; else an append
    std::string bytes;             // the records appended
    std::string closes;            // the kinds a done record closes, a byte each
    bool directory_first = false;  // the merge record: the util directory synced before it
};

journal_action append_at(std::size_t at) {
    journal_action a;
    a.at = at;
    return a;
}
journal_action done_at(std::size_t at, const std::string& closes) {
    journal_action a;
    a.at = at;
    a.done = true;
    a.closes = closes;
    return a;
}

std::uint8_t kind_of(const std::string& record) {
    return record.size() > journal_kind_at ? std::uint8_t(record[journal_kind_at]) : 0;
}

// The records of bytes written to the journal, whole (a cut one is taken as it is).
std::vector<std::string> records_of(const std::string& bytes) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t size = bytes.size() - at;
        if (size >= journal::header_size) {
            std::uint32_t length = 0;
            for (std::size_t k = 0; k < journal_length_size; ++k)
                length |= std::uint32_t(std::uint8_t(bytes[at + journal_length_at + k])) << (8 * k);
            size = std::min(size, journal::header_size + length + journal::checksum_size);
        }
        out.push_back(bytes.substr(at, size));
        at += size;
    }
    return out;
}

std::string done_record(const std::string& closes) {
    journal::done_record done;
    for (char k : closes) done.kinds.push_back(journal::record_kind(std::uint8_t(k)));
    return journal::encode(done);
}

}  // namespace

least_io least_io_floor(const trace& t, const least_io_options& options) {
    const std::size_t n = t.events.size();
    // The journal as the floor writes it (in place), unless it is to be written as the engine
    // writes it, as files like the others.
    auto journal_in_place = [&](const std::string& path) {
        return !options.journal_as_engine && is_journal(path);
    };
    // The journal's directory (util), and the phase that renames a new season file in place: the
    // standings.
    std::string util;
    std::optional<int> standings_phase;
    for (const event& e : t.events) {
        if (util.empty() && is_journal(e.path)) util = directory_of(e.path);
        if (e.call == call::rename && name_of(e.to) == season_file::name) standings_phase = e.phase;
    }

    // Which syncs of the util directory commit the journal's own name (the last change of the
    // directory's names before them was the journal's): gone with the journal in place. Of the
    // others only the standings' last is kept.
    std::vector<bool> journal_sync(n, false);
    // Which syncs of the util directory follow an append to the journal in place with no name
    // changed between (the merge mark's, which commits the names of the standings report and the
    // undo copy): the engine's own, where the floor makes its sync before the mark.
    std::vector<bool> append_sync(n, false);
    std::optional<std::size_t> standings_end_sync;
    {
        bool journal_last = false;
        bool appended_last = false;
        std::set<int> journal_files;
        for (std::size_t i = 0; i < n; ++i) {
            const event& e = t.events[i];
            if ((e.call == call::open_existing || e.call == call::open_read ||
                 e.call == call::open_create) &&
                e.file >= 0 && is_journal_itself(e.path))
                journal_files.insert(e.file);
            if (e.call == call::sync && journal_files.count(e.file) != 0) appended_last = true;
            // The journal emptied where it stands makes no new name.
            bool names = e.call == call::rename || e.call == call::remove ||
                         (e.call == call::open_create && e.file >= 0 && !is_journal_itself(e.path));
            if (names && directory_of(e.path) == util) {
                journal_last = is_journal(e.path) || (e.call == call::rename && is_journal(e.to));
                appended_last = false;
            }
            if (e.call == call::sync_directory && e.path == util) {
                journal_sync[i] = journal_last;
                append_sync[i] = appended_last;
                appended_last = false;
                if (!journal_last && standings_phase && e.phase == *standings_phase)
                    standings_end_sync = i;
            }
        }
    }

    // Pass 1: the files, the journal's actions, the links.
    std::vector<file_group> groups;
    std::map<std::string, int> current;  // path -> its group while it keeps its name
    std::vector<int> group_of(std::size_t(t.files), -1);
    std::vector<std::optional<image>> journal_open(std::size_t(t.files));
    std::vector<std::size_t> journal_opened_at(std::size_t(t.files), 0);
    std::vector<journal_action> actions;
    std::map<int, std::size_t> append_of_phase;  // phase -> its append in `actions`
    std::set<std::string> appended;              // records already in the journal
    std::map<std::uint8_t, int> open_records;    // kind -> records appended and not closed
    std::map<std::size_t, event> links;          // the trace's index of the rename -> the link
    std::map<std::string, image> renamed;        // path -> the bytes the floor wrote there
    // The engine removes the records in force: one done record names their kinds. A record
    // written again after that (the race's options record holds the qualifying's bytes) is new.
    auto close_records = [&](std::size_t at) {
        std::string kinds;
        for (auto& [kind, count] : open_records)
            if (count > 0) {
                kinds += char(kind);
                count = 0;
            }
        if (!kinds.empty()) actions.push_back(done_at(at, kinds));
        appended.clear();
    };
    int spawns = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const event& e = t.events[i];
        switch (e.call) {
            case call::open_existing:
            case call::open_read:
            case call::open_create: {
                if (e.file < 0) break;
                if (journal_in_place(e.path)) {
                    journal_open[std::size_t(e.file)].emplace();
                    journal_opened_at[std::size_t(e.file)] = i;
                    // The engine empties its journal once no record is in force.
                    if (e.call == call::open_create && is_journal_itself(e.path)) close_records(i);
                    break;
                }
                // A truncating open makes another file of the same name.
                if (e.call == call::open_create) current.erase(e.path);
                auto it = current.find(e.path);
                if (it == current.end()) {
                    it = current.emplace(e.path, int(groups.size())).first;
                    file_group& g = groups.emplace_back();
                    g.path = e.path;
                    g.first_open = i;
                    if (auto k = renamed.find(e.path); k != renamed.end()) g.known = k->second;
                }
                file_group& g = groups[std::size_t(it->second)];
                if (e.call == call::open_create) g.mode = call::open_create;
                if (e.call == call::open_existing && g.mode == call::open_read)
                    g.mode = call::open_existing;
                g.last = i;
                group_of[std::size_t(e.file)] = it->second;
                break;
            }
            case call::read: {
                if (e.file < 0 || e.result <= 0 || group_of[std::size_t(e.file)] < 0) break;
                file_group& g = groups[std::size_t(group_of[std::size_t(e.file)])];
                std::uint64_t to = e.offset + std::uint64_t(e.result);
                bool known = g.known.covers(e.offset, to) ||
                             std::any_of(g.epochs.begin(), g.epochs.end(), [&](const auto& w) {
                                 return w.bytes.covers(e.offset, to);
                             });
                g.last = i;
                if (known) break;  // the floor wrote these bytes itself
                g.read_from = std::min(g.read_from, e.offset);
                g.read_to = std::max(g.read_to, to);
                g.first_read = std::min(g.first_read, i);
                g.reads.emplace_back(e.offset, std::uint64_t(e.result));
                break;
            }
            case call::write: {
                if (e.file < 0) break;
                if (auto& j = journal_open[std::size_t(e.file)]) {
                    j->put(e.offset, e.data);
                    break;
                }
                if (group_of[std::size_t(e.file)] < 0) break;
                file_group& g = groups[std::size_t(group_of[std::size_t(e.file)])];
                if (g.epochs.empty() || g.epochs.back().spawns != spawns || g.epochs.back().synced)
                    g.epochs.emplace_back().spawns = spawns;
                g.epochs.back().bytes.put(e.offset, e.data);
                g.epochs.back().writes.emplace_back(e.offset, e.data);
                g.epochs.back().last = i;
                if (g.mode == call::open_read) g.mode = call::open_existing;
                g.last = i;
                break;
            }
            case call::sync: {
                if (e.file < 0 || group_of[std::size_t(e.file)] < 0) break;
                file_group& g = groups[std::size_t(group_of[std::size_t(e.file)])];
                if (!g.epochs.empty()) g.epochs.back().synced = true;
                if (g.epochs.empty() && g.mode == call::open_create) g.emptied_sync = i;
                g.last = i;
                break;
            }
            case call::close: {
                if (e.file < 0) break;
                if (auto& j = journal_open[std::size_t(e.file)]) {
                    // The records this open wrote that the journal does not hold yet, appended
                    // with the others of the operation; a rewrite that adds none removes some.
                    std::string written;
                    for (auto& [offset, bytes] : j->stretches()) written += bytes;
                    bool added = false;
                    for (const std::string& r : records_of(written)) {
                        if (!r.starts_with(journal_magic)) continue;  // bytes zeroed past a record
                        std::uint8_t kind = kind_of(r);
                        // The engine's own done record ends the records in force.
                        if (kind == std::uint8_t(journal::record_kind::done)) {
                            close_records(i);
                            continue;
                        }
                        if (kind == std::uint8_t(journal::record_kind::slots)) continue;
                        if (!appended.insert(r).second) continue;
                        added = true;
                        ++open_records[kind];
                        auto at = append_of_phase.find(e.phase);
                        if (at == append_of_phase.end()) {
                            at = append_of_phase.emplace(e.phase, actions.size()).first;
                            actions.push_back(append_at(journal_opened_at[std::size_t(e.file)]));
                        }
                        actions[at->second].bytes += r;
                        if (kind == std::uint8_t(journal::record_kind::merge))
                            actions[at->second].directory_first = true;
                    }
                    if (!added && !written.empty()) close_records(i);
                    j.reset();
                    break;
                }
                if (group_of[std::size_t(e.file)] >= 0)
                    groups[std::size_t(group_of[std::size_t(e.file)])].last = i;
                break;
            }
            case call::remove:
                if (journal_in_place(e.path)) {
                    close_records(i);
                    break;
                }
                current.erase(e.path);
                renamed.erase(e.path);
                break;
            case call::rename:
                if (journal_in_place(e.to)) break;
                if (!options.undo_as_copy && ends_with(e.to, undo_copy::undo_ending)) {
                    auto it = current.find(e.path);
                    if (it != current.end()) groups[std::size_t(it->second)].undo_copy = true;
                    event link;
                    link.call = call::link;
                    link.path = directory_of(e.to) + "/" + std::string(season_file::name);
                    link.to = e.to;
                    link.phase = e.phase;
                    links[i] = link;
                }
                renamed.erase(e.to);
                if (auto it = current.find(e.path); it != current.end()) {
                    // A new file renamed in place: the floor knows its bytes under the new name.
                    const file_group& g = groups[std::size_t(it->second)];
                    if (g.mode == call::open_create) {
                        image all;
                        for (const write_epoch& w : g.epochs)
                            for (auto& [offset, bytes] : w.bytes.stretches())
                                all.put(offset, bytes);
                        renamed[e.to] = all;
                    }
                }
                renamed.erase(e.path);
                current.erase(e.path);
                current.erase(e.to);
                break;
            case call::spawn:
                ++spawns;
                break;
            default:
                break;
        }
    }

    // Pass 2: every call at its place in the trace (a file's open where the engine first opened
    // it, its read where it first read it, each epoch's writes and sync where the engine last
    // wrote it, its close where its last call was), sorted by place.
    least_io out;
    struct placed {
        std::size_t at;
        int order;  // at one place: opens, reads, writes, syncs, closes
        event e;
    };
    std::vector<placed> calls;
    int files = 0;
    enum : int { opening, reading, directory, writing, syncing, closing };
    auto make = [](call c, const std::string& path, int phase) {
        event e;
        e.call = c;
        e.path = path;
        e.phase = phase;
        return e;
    };
    for (file_group& g : groups) {
        if (g.undo_copy) continue;
        bool reads = g.read_to > g.read_from;
        // The engine's journal emptied in place (the floor's journal as the engine writes it) is
        // work of its own: the truncating open, and its sync where the engine syncs it.
        const bool emptied = g.mode == call::open_create && is_journal(g.path);
        if (!reads && g.epochs.empty() && !emptied) continue;
        const int file = files++;
        const int phase = t.events[g.first_open].phase;
        event open = make(g.mode, g.path, phase);
        open.file = file;
        calls.push_back({g.first_open, opening, open});
        if (reads) {
            auto extents = options.calls_as_engine
                               ? g.reads
                               : decltype(g.reads){{g.read_from, g.read_to - g.read_from}};
            for (auto& [offset, size] : extents) {
                event r = make(call::read, g.path, t.events[g.first_read].phase);
                r.file = file;
                r.offset = offset;
                r.size = size;
                r.result = std::int64_t(r.size);
                calls.push_back({g.first_read, reading, r});
            }
        }
        for (const write_epoch& w : g.epochs) {
            for (auto& [offset, bytes] : options.calls_as_engine ? w.writes : w.bytes.stretches()) {
                event wr = make(call::write, g.path, t.events[w.last].phase);
                wr.file = file;
                wr.offset = offset;
                wr.data = bytes;
                wr.size = bytes.size();
                wr.result = std::int64_t(wr.size);
                calls.push_back({w.last, writing, wr});
            }
            if (w.synced) {
                event s = make(call::sync, g.path, t.events[w.last].phase);
                s.file = file;
                calls.push_back({w.last, syncing, s});
            }
        }
        if (g.emptied_sync) {
            event s = make(call::sync, g.path, t.events[*g.emptied_sync].phase);
            s.file = file;
            calls.push_back({*g.emptied_sync, syncing, s});
        }
        event c = make(call::close, g.path, t.events[g.last].phase);
        c.file = file;
        calls.push_back({g.last, closing, c});
    }

    // The journal, made beforehand (untimed) in whole blocks, so that every record is written in
    // place.
    const std::string journal_path = util + "/" + std::string(journal::file_name);
    std::uint64_t journal_bytes = 0;
    for (journal_action& a : actions) {
        if (a.done) a.bytes = done_record(a.closes);
        journal_bytes += a.bytes.size();
    }
    if (!actions.empty()) {
        const int jf = files++;
        const int phase = t.events[actions.front().at].phase;
        event open = make(call::open_existing, journal_path, phase);
        open.file = jf;
        calls.push_back({actions.front().at, opening, open});
        std::uint64_t offset = 0;
        for (const journal_action& a : actions) {
            const int p = t.events[a.at].phase;
            if (a.directory_first && !options.engine_directory_syncs) {
                event d = make(call::sync_directory, util, p);
                calls.push_back({a.at, directory, d});
            }
            event wr = make(call::write, journal_path, p);
            wr.file = jf;
            wr.offset = offset;
            wr.data = a.bytes;
            wr.size = a.bytes.size();
            wr.result = std::int64_t(wr.size);
            calls.push_back({a.at, writing, wr});
            offset += a.bytes.size();
            if (!a.done) {
                event s = make(call::sync, journal_path, p);
                s.file = jf;
                calls.push_back({a.at, syncing, s});
            }
        }
        event c = make(call::close, journal_path, t.events[n - 1].phase);
        c.file = jf;
        calls.push_back({n, closing, c});

        std::uint64_t size = std::max<std::uint64_t>(
            journal_block, (journal_bytes + journal_block - 1) / journal_block * journal_block);
        out.setup.files = 1;
        event so = make(call::open_create, journal_path, 0);
        so.file = 0;
        event sw = make(call::write, journal_path, 0);
        sw.file = 0;
        sw.data.assign(std::size_t(size), '\0');
        sw.size = size;
        sw.result = std::int64_t(size);
        event ss = make(call::sync, journal_path, 0);
        ss.file = 0;
        event sc = make(call::close, journal_path, 0);
        sc.file = 0;
        out.setup.events = {so, sw, ss, sc, make(call::sync_directory, util, 0)};
    }

    // Names: renames and removes in their places (the journal's aside), the undo copy's link;
    // the read-only switches; the directory syncs kept.
    std::set<std::string> changed;  // directories whose names changed since their last sync
    for (std::size_t i = 0; i < n; ++i) {
        const event& e = t.events[i];
        switch (e.call) {
            case call::open_create:
                if (e.file >= 0) changed.insert(directory_of(e.path));
                break;
            case call::rename:
                if (journal_in_place(e.to)) break;
                changed.insert(directory_of(e.to));
                changed.insert(directory_of(e.path));
                if (auto l = links.find(i); l != links.end()) {
                    calls.push_back({i, opening, l->second});
                    break;
                }
                calls.push_back({i, opening, e});
                calls.back().e.file = -1;
                break;
            case call::remove:
                if (journal_in_place(e.path)) break;
                changed.insert(directory_of(e.path));
                calls.push_back({i, opening, e});
                calls.back().e.file = -1;
                break;
            case call::set_read_only:
                calls.push_back({i, opening, e});
                calls.back().e.file = -1;
                break;
            case call::sync_directory: {
                bool keep = e.path == util ? (!journal_sync[i] && standings_end_sync == i) ||
                                                 (options.journal_as_engine &&
                                                  (journal_sync[i] || append_sync[i]))
                                           : changed.count(e.path) != 0;
                keep = keep || options.engine_directory_syncs;
                changed.erase(e.path);
                if (keep) calls.push_back({i, directory, e});
                break;
            }
            default:
                break;
        }
    }

    std::stable_sort(calls.begin(), calls.end(), [](const placed& a, const placed& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    out.work.files = files;
    for (placed& p : calls) out.work.events.push_back(std::move(p.e));
    return out;
}

}  // namespace velt::bench
