// The physical floor of a trace (trace.hpp): what the disk must do for the files the engine
// touched, however the engine splits its calls.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "trace.hpp"

namespace velt::bench {
namespace {

// The opens of one file within one phase, taken together.
struct group {
    // Only ever widened, from open_read to open_existing to open_create, so that the single open
    // put out allows what every open in the group did.
    call mode = call::open_read;
    bool writes = false;
    // An empty range: the first read sets both ends through min and max, and without a read
    // read_to stays below read_from.
    std::uint64_t read_from = UINT64_MAX, read_to = 0;
    std::string image;          // the bytes written, at their offsets
    // Tells gaps from data, since growing the image fills it with zero bytes that nobody wrote.
    std::vector<bool> written;  // which bytes of the image were written
    int syncs = 0;              // opens that synced: files patched, journal records
    bool emitted = false;
};

// "/a/b.dat" gives "/a" and "/b.dat" gives "/"; a path without a slash gives "/" as well.
std::string directory_of(const std::string& path) {
    std::size_t cut = path.rfind('/');
    return cut == std::string::npos || cut == 0 ? std::string("/") : path.substr(0, cut);
}

// Later data replaces earlier data where they overlap: "abcd" at 0 and then "XY" at 2 leave
// "abXY", which goes out as one write of four bytes.
void write_into(group& g, std::uint64_t offset, const std::string& data) {
    std::size_t end = std::size_t(offset) + data.size();
    if (g.image.size() < end) {
        g.image.resize(end);
        g.written.resize(end, false);
    }
    std::copy(data.begin(), data.end(), g.image.begin() + std::ptrdiff_t(offset));
    std::fill(g.written.begin() + std::ptrdiff_t(offset), g.written.begin() + std::ptrdiff_t(end),
              true);
    g.writes = true;
}

}  // namespace

// Takes two passes because a group's single open, read and writes stand where its first open was,
// and what they must cover is known only after its last call.
trace physical_floor(const trace& t) {
    // Pass 1: every successful open joins the group of its path in its phase, unless a rename or
    // remove of that path came between (the file is then another one).
    std::vector<int> group_of(std::size_t(t.files), -1);
    std::vector<group> groups;
    // Holds indices into groups, not references, as adding a group may move the others.
    std::map<std::pair<int, std::string>, int> open_groups;
    std::vector<bool> synced_this_open(std::size_t(t.files), false);
    for (const event& e : t.events) {
        switch (e.call) {
            case call::open_existing:
            case call::open_read:
            case call::open_create: {
                // A failed open has no file number and leaves no work for the disk.
                if (e.file < 0) break;
                auto key = std::make_pair(e.phase, e.path);
                auto it = open_groups.find(key);
                if (it == open_groups.end()) {
                    it = open_groups.emplace(key, int(groups.size())).first;
                    groups.emplace_back().mode = e.call;
                }
                group& g = groups[std::size_t(it->second)];
                if (e.call == call::open_create) g.mode = call::open_create;
                if (e.call == call::open_existing && g.mode == call::open_read)
                    g.mode = call::open_existing;
                // Later calls find their group through the file number alone, so a file still open
                // across a rename of its path keeps its group.
                group_of[std::size_t(e.file)] = it->second;
                break;
            }
            case call::read:
                // Failed reads and reads at the end of the file move no bytes and do not widen the
                // range.
                if (e.file >= 0 && e.result > 0) {
                    group& g = groups[std::size_t(group_of[std::size_t(e.file)])];
                    g.read_from = std::min(g.read_from, e.offset);
                    g.read_to = std::max(g.read_to, e.offset + std::uint64_t(e.result));
                }
                break;
            case call::write:
                if (e.file >= 0) {
                    group& g = groups[std::size_t(group_of[std::size_t(e.file)])];
                    write_into(g, e.offset, e.data);
                    if (g.mode == call::open_read) g.mode = call::open_existing;
                }
                break;
            case call::sync:
                // Several syncs on one open count once; a sync on another open of the same group
                // counts again.
                if (e.file >= 0 && !synced_this_open[std::size_t(e.file)]) {
                    synced_this_open[std::size_t(e.file)] = true;
                    ++groups[std::size_t(group_of[std::size_t(e.file)])].syncs;
                }
                break;
            case call::rename:
                // The file that had the target name is replaced, so both names are forgotten. The
                // groups themselves stay, and only later opens of these paths start new ones.
                open_groups.erase({e.phase, e.to});
                [[fallthrough]];
            case call::remove:
                open_groups.erase({e.phase, e.path});
                break;
            default:
                break;
        }
    }

    // Pass 2: each group's calls where its first open was; renames, removes and read-only
    // switches in their places; a directory sync only after a change of the directory's names.
    trace out;
    // Files are renumbered: a file number in the result is the index of its group.
    out.files = int(groups.size());
    std::set<std::string> changed_directories;
    // The returned reference holds only until the next event is added, which may move the list.
    auto add = [&](call c, const std::string& path, int phase) -> event& {
        event& n = out.events.emplace_back();
        n.call = c;
        n.path = path;
        n.phase = phase;
        return n;
    };
    for (const event& e : t.events) {
        switch (e.call) {
            case call::open_existing:
            case call::open_read:
            case call::open_create: {
                if (e.file < 0) break;
                int gi = group_of[std::size_t(e.file)];
                group& g = groups[std::size_t(gi)];
                if (g.emitted) break;
                g.emitted = true;
                // Any create counts as a change of names, whether or not the file was there
                // before.
                if (g.mode == call::open_create) changed_directories.insert(directory_of(e.path));
                add(g.mode, e.path, e.phase).file = gi;
                // One read spans everything from the lowest to the highest byte read, gaps
                // included: reads of 0-127 and 512-639 become one of 640 bytes at 0.
                if (g.read_to > g.read_from) {
                    event& r = add(call::read, e.path, e.phase);
                    r.file = gi;
                    r.offset = g.read_from;
                    r.size = g.read_to - g.read_from;
                    r.result = std::int64_t(r.size);
                }
                // One write for each unbroken run of written bytes: bytes 0-3 and 8-9 give a write
                // of 4 at 0 and one of 2 at 8.
                for (std::size_t at = 0; at < g.written.size();) {
                    if (!g.written[at]) {
                        ++at;
                        continue;
                    }
                    std::size_t end = at;
                    while (end < g.written.size() && g.written[end]) ++end;
                    event& w = add(call::write, e.path, e.phase);
                    w.file = gi;
                    w.offset = at;
                    w.data = g.image.substr(at, end - at);
                    w.size = w.data.size();
                    w.result = std::int64_t(w.size);
                    at = end;
                }
                // All syncs come after the group's last write, one for each open that synced.
                for (int k = 0; k < g.syncs; ++k) add(call::sync, e.path, e.phase).file = gi;
                add(call::close, e.path, e.phase).file = gi;
                break;
            }
            case call::rename:
                changed_directories.insert(directory_of(e.to));
                [[fallthrough]];
            case call::remove:
                changed_directories.insert(directory_of(e.path));
                [[fallthrough]];
            case call::set_read_only: {
                event& n = out.events.emplace_back(e);
                // The recorded number belongs to the old numbering and would point at an unrelated
                // group.
                n.file = -1;
                break;
            }
            case call::sync_directory:
                // Erasing the mark drops further syncs of this directory until its names change
                // again.
                if (changed_directories.erase(e.path) != 0) out.events.push_back(e);
                break;
            // Reads, writes, syncs and closes were put out with their group; other calls, such as
            // length or exists, are not part of the floor.
            default:
                break;
        }
    }
    return out;
}

}  // namespace velt::bench
