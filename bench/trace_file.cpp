/*
 * Writes a trace to a binary file and reads it back. The file holds the number of files, the
 * number of events, then the stored fields of each event one after another with no tags between
 * them, so `save_trace` and `trace_stream::next` must keep the same order and widths. Loading a
 * whole trace goes through the same stream, event by event.
 */
#include "trace_file.hpp"

#include <fstream>

namespace velt::bench {
namespace {

// Each field as its bytes in this machine's order: the file is read back by the same program
// on the same machine, never kept.
template <typename T>
void put(std::ofstream& out, T v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
// The length goes first, so the text may hold any byte, zero included, as the data of a write can.
void put_text(std::ofstream& out, const std::string& s) {
    put(out, std::uint64_t(s.size()));
    out.write(s.data(), std::streamsize(s.size()));
}
template <typename T>
bool get(std::ifstream& in, T& v) {
    return bool(in.read(reinterpret_cast<char*>(&v), sizeof v));
}
bool get_text(std::ifstream& in, std::string& s) {
    std::uint64_t n = 0;
    if (!get(in, n)) return false;
    s.resize(std::size_t(n));
    return bool(in.read(s.data(), std::streamsize(n)));
}

}  // namespace

bool save_trace(const trace& t, const std::string& native_path) {
    std::ofstream out(native_path, std::ios::binary | std::ios::trunc);
    put(out, std::int32_t(t.files));
    put(out, std::uint64_t(t.events.size()));
    for (const event& e : t.events) {
        put(out, std::uint8_t(e.call));
        put_text(out, e.path);
        put_text(out, e.to);
        put(out, std::int32_t(e.file));
        put(out, e.offset);
        put(out, e.size);
        put_text(out, e.data);
        put(out, e.result);
        put(out, std::uint8_t(e.read_only ? 1 : 0));
    }
    return bool(out);
}

bool load_trace(trace& t, const std::string& native_path) {
    trace_stream in(native_path);
    if (!in.ok()) return false;
    // A header that cannot be read leaves `t` as it was; a file cut short later leaves in `t` the
    // whole events read up to there, and the result is false.
    t = {};
    t.files = in.files();
    event e;
    while (in.next(e)) t.events.push_back(std::move(e));
    return in.ok();
}

trace_stream::trace_stream(const std::string& native_path) : in_(native_path, std::ios::binary) {
    ok_ = get(in_, files_) && get(in_, left_);
}

bool trace_stream::next(event& e) {
    if (!ok_ || left_ == 0) return false;
    // Read in the widths the file uses, then converted to the event's own types.
    std::uint8_t c = 0, ro = 0;
    std::int32_t file = 0;
    if (!get(in_, c) || !get_text(in_, e.path) || !get_text(in_, e.to) || !get(in_, file) ||
        !get(in_, e.offset) || !get(in_, e.size) || !get_text(in_, e.data) || !get(in_, e.result) ||
        !get(in_, ro)) {
        ok_ = false;
        return false;
    }
    e.call = call(c);
    e.file = file;
    e.read_only = ro != 0;
    --left_;
    return true;
}

}  // namespace velt::bench
