// A host that passes every call on and counts, per file (lower-case DOS path), the opens, reads
// and writes made through it, with each write's offset and size: the tests of how many calls a
// step makes on a file.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "forwarding_host.hpp"

namespace velt::test {

class counting_host : public forwarding_host {
  public:
    explicit counting_host(host& inner) : forwarding_host(inner) {}

    struct file_calls {
        int opens = 0;
        int reads = 0;
        int syncs = 0;
        std::vector<std::pair<std::uint64_t, std::size_t>> writes;  // offset, size
    };
    std::map<std::string, file_calls> calls;
    // Every write and sync in order, as "write PATH" and "sync PATH".
    std::vector<std::string> order;

    // The calls on `dos_path` (any letter case).
    const file_calls& of(const std::string& dos_path) { return calls[lower(dos_path)]; }
    void clear() {
        calls.clear();
        order.clear();
    }

    file_id open(std::string_view p, open_mode m) override {
        file_id f = forwarding_host::open(p, m);
        ++calls[lower(p)].opens;
        if (f != no_file) paths_[f] = lower(p);
        return f;
    }
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override {
        ++calls[paths_[f]].reads;
        return forwarding_host::read_at(f, at, out);
    }
    std::int64_t write_at(file_id f, std::uint64_t at,
                          std::span<const std::uint8_t> data) override {
        calls[paths_[f]].writes.emplace_back(at, data.size());
        order.push_back("write " + paths_[f]);
        return forwarding_host::write_at(f, at, data);
    }
    int sync(file_id f) override {
        ++calls[paths_[f]].syncs;
        order.push_back("sync " + paths_[f]);
        return forwarding_host::sync(f);
    }
    void close(file_id f) override {
        paths_.erase(f);
        forwarding_host::close(f);
    }

  private:
    static std::string lower(std::string_view p) {
        std::string s(p);
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return s;
    }
    std::map<file_id, std::string> paths_;
};

}  // namespace velt::test
