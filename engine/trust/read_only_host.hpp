// A host that reads the disk of another and changes nothing on it: files are opened for reading
// only whatever is asked, and every change is refused as a failure. The season check and the
// veltora command's reading subcommands run the engine over it.
#pragma once

#include "host.hpp"

namespace velt {

class read_only_host final : public host {
  public:
    explicit read_only_host(host& inner) : inner_(inner) {}

    std::string current_directory() override { return inner_.current_directory(); }
    int change_directory(std::string_view p) override { return inner_.change_directory(p); }
    bool exists(std::string_view p) override { return inner_.exists(p); }
    file_id open(std::string_view p, open_mode m) override {
        if (m == open_mode::create_truncate) return refuse(no_file);
        return inner_.open(p, open_mode::read_only);
    }
    std::int64_t length(file_id f) override { return inner_.length(f); }
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override {
        return inner_.read_at(f, at, out);
    }
    std::int64_t write_at(file_id, std::uint64_t, std::span<const std::uint8_t>) override {
        return refuse(-1);
    }
    int sync(file_id) override { return 0; }  // nothing was written
    void close(file_id f) override { inner_.close(f); }
    int remove(std::string_view) override { return refuse(-1); }
    int rename(std::string_view, std::string_view) override { return refuse(-1); }
    int set_read_only(std::string_view, bool) override { return refuse(-1); }
    int sync_directory(std::string_view) override { return 0; }
    int make_directory(std::string_view) override { return refuse(-1); }
    int spawn_and_wait(std::string_view, const std::vector<std::string>&) override {
        return refuse(-1);
    }
    // A lock may make its file and writes its holder's name: what reads only takes none.
    file_lock take_lock(std::string_view) override { return refuse(file_lock{}); }
    entry_kind kind_of(std::string_view p) override { return inner_.kind_of(p); }
    void operation_starts() override { inner_.operation_starts(); }
    std::string last_error() override {
        return refused_ ? "nothing may be changed here" : inner_.last_error();
    }

  private:
    template <typename T>
    T refuse(T value) {
        refused_ = true;
        return value;
    }
    host& inner_;
    bool refused_ = false;
};

}  // namespace velt
