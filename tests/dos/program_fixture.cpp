#include "program_fixture.hpp"

#include <sstream>

#include "result_files.hpp"

namespace velt::dos::test {

namespace fs = std::filesystem;

void program_test::SetUp() {
    headless_test::SetUp();
    auto trucks = velt::test::workspace::field(fields);
    velt::test::race_entry first{.event = "Dust Bowl 200", .track = "dust", .qual_stat = 0};
    velt::test::race_entry second{.event = "Lakeside 150", .track = "lakes", .qual_stat = 0};
    ws.standard(1, trucks, first);
    first.cars = second.cars = fields;
    ws.calendar({first, second});
    ws.track("lakes");
    std::vector<std::string> names;
    for (const auto& t : trucks) names.push_back(t.file);
    ws.race_entry_list(2, names);
    for (int race : {1, 2}) {
        std::vector<std::string> lines;
        for (int i = 1; i < fields; ++i) {
            const auto& t = trucks[std::size_t(i)];
            std::ostringstream value;
            value << 152.5 - 0.4 * i;
            lines.push_back(velt::test::real_qual_line(i, velt::test::two_digits(t.number),
                                                       t.full_name, value.str()));
        }
        velt::test::real_qual(ws, race, lines);
        ws.race_file(race, ".set", "03 10  20  30  40  50  60  70  80\n");
    }
    fs::copy_file(VELTORA_SIM, ws.sim / ws.exe_name, fs::copy_options::overwrite_existing);
    fs::permissions(ws.sim / ws.exe_name, fs::perms::owner_all, fs::perm_options::add);
    options_before = ws.read("sim/race.cfg");
    ws.enter();

    hs.on_spawn = [this](const std::string& exe, const std::vector<std::string>& args) {
        if (simulator_runs.empty()) return -1;
        std::istringstream run_spec(simulator_runs.front());
        simulator_runs.pop_front();
        std::string session, save;
        run_spec >> session >> save;
        std::string race = program->eng.no;
        ws.write_text("sim/velsim.ctl",
                      "mode = scripted\nedition = corvel_t\ntrack = " +
                          std::string(race == "01" ? "dust" : "lakes") + "\nsession = " + session +
                          "\nrace = " + race +
                          "\nform = speed\nlength = 1.5\nseed = 5\nsave = " + save + "\n");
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
