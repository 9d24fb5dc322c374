// A host that does everything as the machine's own host does, except that starting a program
// calls a test's function instead: an in-process simulator for the session tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forwarding_host.hpp"

namespace velt::test {

class hook_host : public forwarding_host {
  public:
    hook_host() : forwarding_host(native_host()) {}

    using spawn_fn =
        std::function<int(const std::string& program, const std::vector<std::string>& args)>;
    spawn_fn on_spawn;
    // Each start: the current directory, the program and its arguments, "|"-joined.
    std::vector<std::string> spawns;

    int spawn_and_wait(std::string_view program, const std::vector<std::string>& args) override {
        std::string record = current_directory() + "|" + std::string(program);
        for (const auto& a : args) record += "|" + a;
        spawns.push_back(record);
        return on_spawn ? on_spawn(std::string(program), args) : -1;
    }
};

}  // namespace velt::test
