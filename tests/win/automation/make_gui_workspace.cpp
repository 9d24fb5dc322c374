// make_gui_workspace: lays out the weekend workspace of the tests (weekend_workspace.hpp) in a
// folder of its own for the tests under Wine, with the simulator stand-in as the simulator and
// its control files for each session.
//
// Usage: make_gui_workspace DEST EDITION STAND_IN
//   DEST/util   the util directory (the state file names DEST/sim/nascar.exe)
//   DEST/sim    the simulator directory: nascar.exe (the stand-in), velsim.ctl for qualifying,
//               velsim-qualify.ctl, velsim-race.ctl and velsim-unsaved.ctl (a race left
//               without saving) to copy over it between the sessions
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "formats/formats.hpp"
#include "host.hpp"
#include "weekend_workspace.hpp"

namespace fs = std::filesystem;
using namespace velt;

namespace {

std::string control_file(const edition& ed, const char* session, const char* save) {
    return "# " + std::string(session) + " of the weekend, as " + std::string(ed.name) +
           "'s simulator\r\nedition = " + std::string(ed.name) +
           "\r\ntrack = " + test::weekend_track + "\r\nsession = " + session +
           "\r\nrace = " + std::to_string(test::weekend_race) +
           "\r\nform = speed\r\nsave = " + save + "\r\nseed = 7\r\nlength = 1.5\r\n";
}

std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

void write(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_gui_workspace DEST EDITION STAND_IN\n");
        return 2;
    }
    fs::path dest = fs::absolute(argv[1]);
    std::string name = argv[2];
    const edition ed = name == "veltdos" ? edition::veltdos() : edition::veltwin();
    if (name != "veltwin" && name != "veltdos") {
        std::fprintf(stderr, "make_gui_workspace: EDITION is veltwin or veltdos\n");
        return 2;
    }
    {
        test::workspace ws(ed);
        test::weekend_workspace(ws);
        fs::create_directories(dest);
        fs::copy(ws.root, dest, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    fs::copy_file(argv[3], dest / "sim" / "nascar.exe", fs::copy_options::overwrite_existing);
    std::string exe = lower_ascii(dos_path_from_native((dest / "sim" / "nascar.exe").string()));
    std::string state;
    state += char(std::uint8_t(test::weekend_race + state_file::race_bias));
    state += char(1);
    state += char(std::uint8_t(exe.size()));
    write(dest / "util" / std::string(ed.state_file), state + exe);
    write(dest / "sim" / "velsim.ctl", control_file(ed, "qualify", "all"));
    write(dest / "sim" / "velsim-qualify.ctl", control_file(ed, "qualify", "all"));
    write(dest / "sim" / "velsim-race.ctl", control_file(ed, "race", "all"));
    write(dest / "sim" / "velsim-unsaved.ctl", control_file(ed, "race", "none"));
    std::printf("%s\n", dest.string().c_str());
    return 0;
}
