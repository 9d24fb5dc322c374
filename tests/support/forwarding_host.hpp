// A host that passes every call to another one. The test hosts derive from it and take over only
// the calls they watch or break.
#pragma once

#include "host.hpp"

namespace velt::test {

// Results, errors and file ids come back exactly as the inner host gives them, since nothing is
// stored or translated here. A derived host overrides a call, does its own work and hands on
// through inner(); a call it leaves alone still reaches the inner host.
class forwarding_host : public host {
  public:
    // The inner host is borrowed, not owned: it must outlive this object.
    explicit forwarding_host(host& inner) : inner_(inner) {}

    std::string current_directory() override { return inner_.current_directory(); }
    int change_directory(std::string_view p) override { return inner_.change_directory(p); }
    bool exists(std::string_view p) override { return inner_.exists(p); }
    file_id open(std::string_view p, open_mode m) override { return inner_.open(p, m); }
    std::int64_t length(file_id f) override { return inner_.length(f); }
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override {
        return inner_.read_at(f, at, out);
    }
    std::int64_t write_at(file_id f, std::uint64_t at,
                          std::span<const std::uint8_t> data) override {
        return inner_.write_at(f, at, data);
    }
    int sync(file_id f) override { return inner_.sync(f); }
    void close(file_id f) override { inner_.close(f); }
    int remove(std::string_view p) override { return inner_.remove(p); }
    int rename(std::string_view a, std::string_view b) override { return inner_.rename(a, b); }
    int set_read_only(std::string_view p, bool ro) override { return inner_.set_read_only(p, ro); }
    int sync_directory(std::string_view d) override { return inner_.sync_directory(d); }
    int make_directory(std::string_view d) override { return inner_.make_directory(d); }
    int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) override {
        return inner_.spawn_and_wait(program, args);
    }
    file_lock take_lock(std::string_view p) override { return inner_.take_lock(p); }
    void operation_starts() override { inner_.operation_starts(); }
    std::string last_error() override { return inner_.last_error(); }
    bool link_outside(std::string_view p) override { return inner_.link_outside(p); }
    entry_kind kind_of(std::string_view p) override { return inner_.kind_of(p); }
    std::vector<std::int64_t> regular_sizes(std::span<const std::string> p) override {
        return inner_.regular_sizes(p);
    }

  protected:
    // For the overrides in derived hosts. An override that called the same method on this object
    // would enter itself again, so power_cut_host::open, for one, goes on with inner().open.
    host& inner() { return inner_; }

  private:
    // Bound once for the object's life; two wrappers over one host share that host's state.
    host& inner_;
};

}  // namespace velt::test
