// A host that does everything as the machine's own host does, except that starting a program
// calls a test's function instead: an in-process simulator for the session tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host.hpp"

namespace velt::test {

class hook_host : public host {
  public:
    using spawn_fn =
        std::function<int(const std::string& program, const std::vector<std::string>& args)>;
    spawn_fn on_spawn;
    // Each start: the current directory, the program and its arguments, "|"-joined.
    std::vector<std::string> spawns;

    std::string current_directory() override { return base().current_directory(); }
    int change_directory(std::string_view p) override { return base().change_directory(p); }
    bool exists(std::string_view p) override { return base().exists(p); }
    file_id open(std::string_view p, open_mode m) override { return base().open(p, m); }
    std::int64_t length(file_id f) override { return base().length(f); }
    std::int64_t read_at(file_id f, std::uint64_t o, std::span<std::uint8_t> b) override {
        return base().read_at(f, o, b);
    }
    std::int64_t write_at(file_id f, std::uint64_t o, std::span<const std::uint8_t> b) override {
        return base().write_at(f, o, b);
    }
    int sync(file_id f) override { return base().sync(f); }
    void close(file_id f) override { base().close(f); }
    int remove(std::string_view p) override { return base().remove(p); }
    int rename(std::string_view a, std::string_view b) override { return base().rename(a, b); }
    int set_read_only(std::string_view p, bool r) override { return base().set_read_only(p, r); }
    int sync_directory(std::string_view p) override { return base().sync_directory(p); }
    std::string last_error() override { return base().last_error(); }

    int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) override {
        std::string record = base().current_directory() + "|" + std::string(program);
        for (const auto& a : args) record += "|" + a;
        spawns.push_back(record);
        return on_spawn ? on_spawn(std::string(program), args) : -1;
    }

  private:
    static host& base() { return native_host(); }
};

}  // namespace velt::test
