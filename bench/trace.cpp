/*
 * Turns a recorded trace into one line of figures. The summary walks a fixed list of call kinds,
 * asks for the count of each and, for reads and writes, the byte total; each such question is a
 * fresh pass over the events. The ways of opening are not in that list, since their number comes
 * from the trace's own file count.
 */
#include "trace.hpp"

namespace velt::bench {

const char* call_name(call c) {
    switch (c) {
        case call::current_directory:
            return "getcwd";
        case call::change_directory:
            return "chdir";
        case call::exists:
            return "stat";
        case call::open_existing:
        case call::open_read:
        case call::open_create:
            return "open";
        case call::length:
            return "fstat";
        case call::read:
            return "read";
        case call::write:
            return "write";
        case call::sync:
            return "fsync";
        case call::close:
            return "close";
        case call::remove:
            return "unlink";
        case call::rename:
            return "rename";
        case call::set_read_only:
            return "chmod";
        case call::sync_directory:
            return "fsync-dir";
        case call::spawn:
            return "spawn";
        case call::link:
            return "link";
    }
    // Reached only by a value outside the enumerators, which can come from a trace file, where the
    // kind is stored as a plain byte.
    return "?";
}

std::uint64_t trace::count(call c) const {
    std::uint64_t n = 0;
    for (const event& e : events) n += e.call == c ? 1 : 0;
    return n;
}

std::uint64_t trace::bytes(call c) const {
    std::uint64_t n = 0;
    // A failed call's -1 would become a huge unsigned number, so only positive results are added:
    // 512, -1 and 100 give 612.
    for (const event& e : events)
        if (e.call == c && e.result > 0) n += std::uint64_t(e.result);
    return n;
}

std::string trace::summary() const {
    constexpr call order[] = {call::exists,
                              call::length,
                              call::read,
                              call::write,
                              call::sync,
                              call::sync_directory,
                              call::rename,
                              call::link,
                              call::remove,
                              call::set_read_only,
                              call::change_directory,
                              call::current_directory,
                              call::spawn};
    // The recording host raises `files` only for an open that succeeded, so a failed one does not
    // show here.
    std::string out = "open " + std::to_string(files);
    for (call c : order) {
        std::uint64_t n = count(c);
        if (n == 0) continue;
        out += ", " + std::string(call_name(c)) + " " + std::to_string(n);
        if (c == call::read || c == call::write) out += " (" + std::to_string(bytes(c)) + " B)";
    }
    return out;
}

}  // namespace velt::bench
