// Builds a util directory and a simulator directory in a fresh temporary folder from a few
// lines of test code, and reads back what the engine wrote there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/edition.hpp"

namespace velt::test {

// The eight performance values of a car file, in file order (power, traction, drag, aggression).
struct car_values {
    std::uint32_t v[8] = {100, 200, 300, 400, 500, 600, 700, 800};
};

// One truck of a test field.
struct truck {
    std::string file;  // car file name in TRUCKS, e.g. "ab01.trk"
    int number = 0;    // byte 28
    std::string full_name;
    std::string short_name;
    car_values values;
};

// A calendar race line in the calendar's fixed columns.
struct race_entry {
    std::string event = "Test 200";
    std::string track = "tst";
    int cars = 3;
    int ai_factor = 100;
    int ai_strength = 95;
    int qual_stat = 3;
    int temperature = 75;
    int wind_speed = 5;
    std::string wind = "NE";
};
std::string race_line(int race, const race_entry& r);

class workspace {
  public:
    explicit workspace(const edition& ed);
    ~workspace();
    workspace(const workspace&) = delete;
    workspace& operator=(const workspace&) = delete;

    const edition ed;
    std::filesystem::path root, util, sim;  // native paths
    std::string util_dos, sim_dos;          // the same in DOS form, as the engine sees them
    std::string exe_name = "nascar.exe";

    // Makes the util directory the current one (as the program is started there), and puts back
    // the previous current directory when the workspace goes.
    void enter();

    // Raw files, by path relative to the workspace root ("util/veltora.cal").
    void write(const std::string& rel, const std::string& bytes);
    void write_text(const std::string& rel, const std::string& text);  // DOS line ends
    std::string read(const std::string& rel) const;
    bool exists(const std::string& rel) const;
    void remove(const std::string& rel);

    // The state file for `race` naming the simulator executable (default: sim\nascar.exe).
    void state_file(int race, const std::string& simulator_path = "");
    std::string simulator_path() const;   // DOS path of sim\<exe_name>, lower case
    void simulator_exe();                 // an (empty) simulator executable file
    void base_carset();                   // sim\trucks\ct1999.lst
    void track(const std::string& name);  // sim\tracks\T\T.dat
    void calendar(const std::vector<race_entry>& races, int declared = -1);
    // The entry list bytes for `names` (each a 4-byte length and the name).
    static std::string entry_list_bytes(const std::vector<std::string>& names);
    void entry_list(const std::vector<std::string>& names);  // sim\trucks\veltora.lst
    void race_entry_list(int race,
                         const std::vector<std::string>& names);  // util\races\NN\veltora.lst
    static std::string car_file_bytes(const truck& t, std::size_t size = 128);
    void car_file(const truck& t);
    void player_file(const std::string& full_name);  // sim\trucks\t_player.trk
    void options(std::size_t size = 100);            // sim\race.cfg with a recognisable pattern
    void race_file(int race, const std::string& name,
                   const std::string& text);  // util\races\NN\NN<name>
    // One line of a race car settings file (NN.set): the truck number and the values of `v` in
    // the file's columns (aggression, drag, traction, power; each below 1000).
    static std::string settings_line(int number, const car_values& v);
    // util\races\NN\NN.set from whole lines.
    void settings_file(int race, const std::vector<std::string>& lines);

    // A whole race start for `race`: state file, simulator, carset, track, calendar, entry lists,
    // car files and options, so that load_state and check_race_start pass.
    void standard(int race, const std::vector<truck>& field, race_entry r = {});
    static std::vector<truck> field(int count);
};

std::string two_digits(int race);

}  // namespace velt::test
