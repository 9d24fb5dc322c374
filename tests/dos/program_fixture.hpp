// The corvel_t program in a test workspace, on a headless display, with the simulator stand-in
// as a real child process. The test gives the screens it expects and the key for each: at every
// wait for a key the screen is read back (screen_reader.hpp), compared and answered.
#pragma once

#include <deque>
#include <filesystem>
#include <optional>
#include <sstream>

#include "corvel_t.hpp"
#include "hook_host.hpp"
#include "presenter.hpp"
#include "screen_reader.hpp"
#include "screen_support.hpp"
#include "workspace.hpp"

namespace velt::dos::test {

// What the user sees (its start: describe() of the screen) and the keys pressed then.
struct step {
    std::string screen;
    std::string keys;  // bytes; "\0H" is the up arrow
};

inline const std::string up_arrow("\0H", 2);
inline const std::string down_arrow("\0P", 2);
inline const std::string left_arrow("\0K", 2);
inline const std::string enter = "\r";
inline const std::string escape = "\x1b";

class program_test : public headless_test {
  protected:
    void SetUp() override;

    // What the stand-in does in each of the next simulator runs: "qualify all", "race none", ...
    // (session and save choice of its control file). A run with nothing queued cannot start.
    std::deque<std::string> simulator_runs;

    // Runs the program through the steps; returns its exit status. Every step must be used.
    int run(const std::vector<step>& steps);

    // The screens the user saw, in order.
    std::vector<std::string> seen;

    velt::test::workspace ws{edition::corvel_t()};
    velt::test::hook_host hs;
    std::ostringstream out;
    std::optional<corvel_t_program> program;
    std::string options_before;
    int fields = 6;

  private:
    std::deque<step> pending_;
};

// The farewell the text screen shows at a normal end.
inline const std::string farewell_text = "\n\nBye for now ! See you soon !\n";

}  // namespace velt::dos::test
