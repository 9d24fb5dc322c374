// A host that passes every call to another one, except that writes into the files it is told to
// break stop short, as on a full disk. Tests use it for failures a real disk will not make.
#pragma once

#include <map>
#include <string>

#include "host.hpp"

namespace velt::test {

class faulty_host : public host {
  public:
    explicit faulty_host(host& inner) : inner_(inner) {}

    // Writes into files whose DOS path contains this text (case as given) fail once
    // `write_budget` bytes have gone into the file. Empty: nothing fails.
    std::string break_writes_to;
    std::uint64_t write_budget = 0;

    std::string current_directory() override { return inner_.current_directory(); }
    int change_directory(std::string_view p) override { return inner_.change_directory(p); }
    bool exists(std::string_view p) override { return inner_.exists(p); }
    file_id open(std::string_view p, open_mode m) override;
    std::int64_t length(file_id f) override { return inner_.length(f); }
    std::int64_t read_at(file_id f, std::uint64_t at, std::span<std::uint8_t> out) override {
        return inner_.read_at(f, at, out);
    }
    std::int64_t write_at(file_id f, std::uint64_t at, std::span<const std::uint8_t> data) override;
    int sync(file_id f) override { return inner_.sync(f); }
    void close(file_id f) override;
    int remove(std::string_view p) override { return inner_.remove(p); }
    int rename(std::string_view a, std::string_view b) override { return inner_.rename(a, b); }
    int set_read_only(std::string_view p, bool ro) override { return inner_.set_read_only(p, ro); }
    int sync_directory(std::string_view d) override { return inner_.sync_directory(d); }
    int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) override {
        return inner_.spawn_and_wait(program, args);
    }
    std::string last_error() override { return inner_.last_error(); }

  private:
    host& inner_;
    std::map<file_id, std::uint64_t> written_;  // bytes written so far into each broken file
};

}  // namespace velt::test
