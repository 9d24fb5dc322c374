/*
 * Creates a temporary directory tree with a util and a sim side and writes game files into it, so
 * each test works on files of its own. The file builders end in `write`, which makes missing
 * directories and replaces an existing file, so a test can call `standard` first and then
 * overwrite single files. `enter` makes util the current directory of the process, and the
 * destructor goes back before it deletes the tree.
 */
#include "workspace.hpp"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "formats/formats.hpp"
#include "host.hpp"
#include "le.hpp"
#include "text_file.hpp"

namespace fs = std::filesystem;

namespace velt::test {
namespace {

// Shared by all workspaces, since the current directory belongs to the process; empty means there
// is no directory to go back to.
std::string previous_dir;

fs::path unique_root() {
    static std::atomic<int> serial{0};
    std::random_device rd;
    std::ostringstream name;
    // The random number separates processes running at once, the serial number the workspaces
    // within one process.
    name << "veltora-test-" << rd() << "-" << serial++;
    fs::path p = fs::temp_directory_path() / name.str();
    fs::create_directories(p);
    return p;
}

}  // namespace

std::string two_digits(int race) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", race);
    return buf;
}

std::string race_line(int race, const race_entry& r) {
    char buf[300];
    // The race stands at column 0, event at 4, track at 25 and cars at 37; the rest start at 43,
    // 50, 58, 65, 71 and 77. An event name over 20 characters shifts all that follows.
    std::snprintf(buf, sizeof buf, "%-4d%-20s %-10s  %-6d%-7d%-8d%-7d%-6d%-6d%s", race,
                  r.event.c_str(), r.track.c_str(), r.cars, r.ai_factor, r.ai_strength, r.qual_stat,
                  r.temperature, r.wind_speed, r.wind.c_str());
    return buf;
}

workspace::workspace(const edition& e) : ed(e) {
    root = unique_root();
    util = root / "util";
    sim = root / "sim";
    fs::create_directories(util / "races");
    fs::create_directories(sim / "trucks");
    fs::create_directories(sim / "tracks");
    util_dos = dos_path_from_native(util.string());
    sim_dos = dos_path_from_native(sim.string());
}

workspace::~workspace() {
    // Comes first, because some systems refuse to delete a directory that is the current one.
    if (!previous_dir.empty()) {
        native_host().change_directory(previous_dir);
        previous_dir.clear();
    }
    std::error_code ec;
    // Tests may leave read-only files, which some systems do not delete until they are writable
    // again.
    for (auto& p : fs::recursive_directory_iterator(root, ec))
        fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
}

void workspace::enter() {
    // Kept from the first call only, so a second `enter` does not store util as the place to go
    // back to.
    if (previous_dir.empty()) previous_dir = native_host().current_directory();
    if (native_host().change_directory(util_dos) != 0)
        throw std::runtime_error("cannot enter " + util_dos);
}

void workspace::write(const std::string& rel, const std::string& bytes) {
    fs::path p = root / rel;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void workspace::write_text(const std::string& rel, const std::string& text) {
    write(rel, dos_text_encode(text));
}

std::string workspace::read(const std::string& rel) const {
    // A file that cannot be opened gives an empty string; `exists` tells a missing file from an
    // empty one.
    std::ifstream in(root / rel, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool workspace::exists(const std::string& rel) const {
    return fs::exists(root / rel);
}

void workspace::remove(const std::string& rel) {
    std::error_code ec;
    fs::remove(root / rel, ec);
}

std::string workspace::simulator_path() const {
    std::string p = sim_dos + "\\" + exe_name;
    for (char& c : p)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return p;
}

void workspace::state_file(int race, const std::string& simulator) {
    std::string path = simulator.empty() ? simulator_path() : simulator;
    std::string bytes;
    bytes += char(std::uint8_t(race + state_file::race_bias));
    bytes += char(1);
    // The length has one byte, so the path must not exceed 255 characters.
    bytes += char(std::uint8_t(path.size()));
    bytes += path;
    write("util/" + std::string(ed.state_file), bytes);
}

void workspace::simulator_exe() {
    write("sim/" + exe_name, "MZ");
}
void workspace::base_carset() {
    write("sim/trucks/ct1999.lst", std::string(16, '\0'));
}
void workspace::track(const std::string& name) {
    write("sim/tracks/" + name + "/" + name + ".dat", "track");
}

void workspace::calendar(const std::vector<race_entry>& races, int declared) {
    // A negative count means the real number of races; any other value is written as given, so it
    // can disagree with the lines below.
    std::string text = std::to_string(declared < 0 ? int(races.size()) : declared) + "\n";
    text += "No  Event                Track       cars  AIf    AIs     type   temp  wind  dir\n";
    for (std::size_t i = 0; i < races.size(); ++i) text += race_line(int(i) + 1, races[i]) + "\n";
    write_text("util/veltora.cal", text);
}

std::string workspace::entry_list_bytes(const std::vector<std::string>& names) {
    std::string bytes;
    for (const auto& n : names) {
        std::uint8_t len[4];
        // The list has no count and no terminator: tr01.trk takes 12 bytes, four for the length 8
        // and eight for the name.
        le::put_u32(len, 0, std::uint32_t(n.size()));
        bytes.append(reinterpret_cast<char*>(len), 4);
        bytes += n;
    }
    return bytes;
}

void workspace::entry_list(const std::vector<std::string>& names) {
    write("sim/trucks/veltora.lst", entry_list_bytes(names));
}

void workspace::race_entry_list(int race, const std::vector<std::string>& names) {
    std::string nn = two_digits(race);
    write("util/races/" + nn + "/veltora.lst", entry_list_bytes(names));
}

std::string workspace::car_file_bytes(const truck& t, std::size_t size) {
    std::size_t need = car_file::full_name + t.full_name.size() + 4 + t.short_name.size();
    std::vector<std::uint8_t> b(std::max(size, need));
    // The filler runs from 0xA0 to 0xBF and is laid before the fields, so bytes that no field
    // covers stay recognisable.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::uint8_t(0xA0 + i % 32);
    b[car_file::truck_number] = std::uint8_t(t.number);
    for (std::size_t i = 0; i < 8; ++i) le::put_u32(b, car_file::values + 4 * i, t.values.v[i]);
    le::put_u32(b, car_file::full_name_len, std::uint32_t(t.full_name.size()));
    std::copy(t.full_name.begin(), t.full_name.end(), b.begin() + car_file::full_name);
    // The short name has no fixed place: after a full name of 10 bytes its length stands at
    // `full_name` + 10 and its text at `full_name` + 14.
    std::size_t at = car_file::full_name + t.full_name.size();
    le::put_u32(b, at, std::uint32_t(t.short_name.size()));
    std::copy(t.short_name.begin(), t.short_name.end(), b.begin() + std::ptrdiff_t(at + 4));
    return std::string(b.begin(), b.end());
}

void workspace::car_file(const truck& t) {
    write("sim/trucks/" + t.file, car_file_bytes(t));
}

void workspace::player_file(const std::string& full_name) {
    car_file({"t_player.trk", 0, full_name, "Player", {}});
}

void workspace::options(std::size_t size) {
    std::string b(size, '\0');
    for (std::size_t i = 0; i < size; ++i) b[i] = char(std::uint8_t(0x30 + i % 64));
    write("sim/race.cfg", b);
}

void workspace::race_file(int race, const std::string& name, const std::string& text) {
    std::string nn = two_digits(race);
    // The two digits also go before `name`: race 1 with ".set" gives util/races/01/01.set.
    write_text("util/races/" + nn + "/" + nn + name, text);
}

std::vector<truck> workspace::field(int count) {
    std::vector<truck> out;
    for (int i = 0; i < count; ++i) {
        truck t;
        char file[16];
        std::snprintf(file, sizeof file, "tr%02d.trk", i);
        t.file = file;
        // The player has number 99 and the others their index, so numbers stay distinct in a field
        // of up to 99 trucks.
        t.number = i == 0 ? 99 : i;
        t.full_name = i == 0 ? "Pat Player" : "Driver Number" + std::to_string(i);
        t.short_name = i == 0 ? "P.Player" : "D.Num" + std::to_string(i);
        // Each value shows where it came from: truck 2, value 3 is 2030.
        for (std::uint32_t k = 0; k < 8; ++k) t.values.v[k] = std::uint32_t(1000 * i) + 10 * k;
        out.push_back(t);
    }
    return out;
}

std::string workspace::settings_line(int number, const car_values& v) {
    // Columns 0, 3, 7, ... 31; the values stand in the file as aggression, drag, traction, power.
    constexpr int order[8] = {6, 7, 4, 5, 2, 3, 0, 1};
    char buf[64];
    int at = std::snprintf(buf, sizeof buf, "%02d ", number);
    // Each value fills four columns, so it must stay below 10000 to keep them. With values 0, 10,
    // 20 up to 70 the line for number 2 holds 02, then 60, 70, 40, 50, 20, 30, 0 and 10.
    for (int k : order) at += std::snprintf(buf + at, sizeof buf - std::size_t(at), "%-4u", v.v[k]);
    return buf;
}

void workspace::settings_file(int race, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    race_file(race, ".set", text);
}

void workspace::standard(int race, const std::vector<truck>& trucks, race_entry r) {
    r.cars = int(trucks.size());
    // The calendar needs a line numbered `race`, so the same entry is repeated up to it: race 3
    // gives three equal entries.
    std::vector<race_entry> races(std::size_t(std::max(race, 1)), r);
    state_file(race);
    simulator_exe();
    base_carset();
    track(r.track);
    calendar(races);
    std::vector<std::string> names;
    for (const auto& t : trucks) {
        names.push_back(t.file);
        car_file(t);
    }
    entry_list(names);
    race_entry_list(race, names);
    player_file(trucks.empty() ? "Pat Player" : trucks.front().full_name);
    options();
}

}  // namespace velt::test
