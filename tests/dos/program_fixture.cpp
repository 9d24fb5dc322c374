#include "program_fixture.hpp"

#include <sstream>

#include "result_files.hpp"
#include "season_workspace.hpp"

namespace velt::dos::test {

namespace fs = std::filesystem;

void program_test::SetUp() {
    headless_test::SetUp();
    velt::test::two_race_season(ws, fields);
    velt::test::install_stand_in(ws, VELTORA_SIM);
    options_before = ws.read("sim/race.cfg");
    ws.enter();

    hs.on_spawn = [this](const std::string& exe, const std::vector<std::string>& args) {
        if (simulator_runs.empty()) return -1;
        std::istringstream run_spec(simulator_runs.front());
        simulator_runs.pop_front();
        std::string session, save;
        run_spec >> session >> save;
        std::string race = program->eng.current.no;
        ws.write_text(
            "sim/velsim.ctl",
            velt::test::stand_in_control(edition::corvel_t(), std::stoi(race), session, save, 5));
        return native_host().spawn_and_wait(exe, args);
    };
    screen.on_wait = [this](const std::uint8_t* f) {
        std::string now = describe(snapshot(f));
        seen.push_back(now);
        if (pending_.empty()) return;  // the presenter then reports that keys ran out
        step s = pending_.front();
        pending_.pop_front();
        EXPECT_EQ(now.substr(0, s.screen.size()), s.screen) << "screen " << seen.size();
        for (char c : s.keys) bgi::keyboard().push(std::uint8_t(c));
    };
}

int program_test::run(const std::vector<step>& steps) {
    pending_.assign(steps.begin(), steps.end());
    seen.clear();
    // A new program is built for each call, as at a fresh start. The workspace, out and the
    // display's counters carry over between calls.
    program.emplace(hs, out);
    int status = -1;
    try {
        status = program->run();
    } catch (const bgi::keys_exhausted&) {
        ADD_FAILURE() << "the program waited at '" << (seen.empty() ? "" : seen.back())
                      << "' after the last step";
    }
    EXPECT_TRUE(pending_.empty()) << pending_.size() << " steps left, next: "
                                  << (pending_.empty() ? "" : pending_.front().screen);
    return status;
}

}  // namespace velt::dos::test
