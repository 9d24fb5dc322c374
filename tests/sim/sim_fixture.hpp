// A simulator directory for the stand-in's tests: trucks, entry list, track and race.cfg as the
// season manager leaves them before a run, the control file, and the real program run as a
// child from that directory.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "formats/edition.hpp"
#include "workspace.hpp"

namespace velt::test {

// race.cfg's fields as the season manager patches them.
struct options_values {
    std::string carset = "veltora";
    std::uint32_t strength = 95;
    std::uint32_t field = 0;  // 0: the fixture's field size
    std::uint32_t temperature = 750;
    std::uint8_t wind_dir = 32;
    std::uint32_t wind_speed = 50;
    std::size_t size = 100;
};
std::string options_bytes(const options_values& o);

class sim_dir {
  public:
    explicit sim_dir(int trucks = 8);

    workspace ws{edition::veltwin()};
    std::vector<truck> field;
    options_values options;

    void write_options();                   // sim\race.cfg from `options`
    void control(const std::string& text);  // sim\velsim.ctl
    // What the season manager does around a race: the race's values into a truck's car file
    // before it, the truck's own back after it.
    void race_values(bool on);
    // Runs the program from the simulator directory; returns its exit status.
    int run(const std::vector<std::string>& extra = {});
    std::string program_name() const;

    // Files below the simulator directory, as "tracks/tst/truksave.biw".
    std::set<std::string> files() const;
    std::string read(const std::string& rel) const { return ws.read("sim/" + rel); }
    bool exists(const std::string& rel) const { return ws.exists("sim/" + rel); }
};

// The lines of a DOS text file, without line ends.
std::vector<std::string> text_lines(const std::string& bytes);
// The 32-bit little-endian value at `at`.
std::uint32_t u32_at(const std::string& bytes, std::size_t at);
void put_u32_at(std::string& bytes, std::size_t at, std::uint32_t v);

}  // namespace velt::test
