// A host whose disk is a map in memory: DOS paths (ASCII case aside) to bytes. The fuzz targets
// run the engine's readers on it, fast and without touching a real disk. Starting a program does
// nothing.
#pragma once

#include <map>
#include <set>
#include <string>

#include "host.hpp"

namespace velt::test {

class memory_host : public host {
  public:
    std::map<std::string, std::string> files;  // by lower-case DOS path
    std::string cwd = "c:\\util";
    // Lock files (lower-case DOS paths) another process holds: take_lock finds them held.
    std::set<std::string> held_elsewhere;

    void put(std::string_view path, std::string_view bytes) { files[key(path)] = bytes; }
    static std::string key(std::string_view path);

    std::string current_directory() override { return cwd; }
    int change_directory(std::string_view p) override {
        cwd = std::string(p);
        return 0;
    }
    bool exists(std::string_view p) override { return files.count(key(p)) > 0; }
    std::vector<std::int64_t> regular_sizes(std::span<const std::string> paths) override {
        std::vector<std::int64_t> sizes;
        for (const std::string& p : paths) {
            auto at = files.find(key(p));
            sizes.push_back(at == files.end() ? -1 : std::int64_t(at->second.size()));
        }
        return sizes;
    }
    file_id open(std::string_view p, open_mode m) override;
    std::int64_t length(file_id f) override;
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override;
    std::int64_t write_at(file_id f, std::uint64_t at, std::span<const std::uint8_t> data) override;
    int sync(file_id) override { return 0; }
    void close(file_id f) override { open_.erase(f); }
    int remove(std::string_view p) override { return files.erase(key(p)) ? 0 : -1; }
    int rename(std::string_view a, std::string_view b) override;
    int set_read_only(std::string_view p, bool) override { return exists(p) ? 0 : -1; }
    int sync_directory(std::string_view) override { return 0; }
    int make_directory(std::string_view) override { return 0; }  // directories are implied
    int spawn_and_wait(std::string_view, const std::vector<std::string>&) override { return -1; }
    file_lock take_lock(std::string_view p) override;
    std::string last_error() override { return "no such file"; }

  private:
    std::map<file_id, std::string> open_;
    file_id next_ = 1;
};

}  // namespace velt::test
