/*
 * Builds a simulator directory on disk, runs the copied program in it as a child process and reads
 * back what it wrote. The constructor lays down car files, entry list, track and race.cfg, but no
 * control file, so a test calls control() before run(). Changes to `options` reach the disk only
 * through write_options().
 */
#include "sim_fixture.hpp"

#include <filesystem>

#include "host.hpp"
#include "le.hpp"
#include "text_file.hpp"

namespace fs = std::filesystem;

namespace velt::test {
namespace {

// race.cfg as the season manager patches it, written out here on their own so that the
// stand-in's reading is checked against the layout rather than against itself.
constexpr std::size_t strength_at = 0, field_at = 21, zero_at = 37, temperature_at = 45,
                      wind_dir_at = 52, wind_speed_at = 53, one_at = 70, carset_at = 74,
                      carset_size = 8;

}  // namespace

std::string options_bytes(const options_values& o) {
    std::vector<std::uint8_t> b(o.size);
    // The filler runs from 0x30 to 0x6F and is never zero, so a zero field has to be written
    // explicitly and a read at a wrong offset does not pass for one.
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = std::uint8_t(0x30 + i % 64);
    auto put = [&](std::size_t at, std::uint32_t v) {
        // A value that would not fit whole is left out, so a small `size` gives a truncated file
        // instead of a write past the end.
        if (at + 4 <= b.size()) le::put_u32(b, at, v);
    };
    put(strength_at, o.strength);
    put(field_at, o.field);
    put(zero_at, 0);
    put(temperature_at, o.temperature);
    if (b.size() > wind_dir_at) b[wind_dir_at] = o.wind_dir;
    put(wind_speed_at, o.wind_speed);
    put(one_at, 1);
    // The name is cut at eight bytes and padded with zeros; with a size of 80 only its first six
    // bytes, 74 to 79, are written.
    for (std::size_t i = 0; i < carset_size && carset_at + i < b.size(); ++i)
        b[carset_at + i] = i < o.carset.size() ? std::uint8_t(o.carset[i]) : 0;
    return std::string(b.begin(), b.end());
}

sim_dir::sim_dir(int trucks) : field(workspace::field(trucks)) {
    std::vector<std::string> names;
    for (const auto& t : field) {
        ws.car_file(t);
        names.push_back(t.file);
    }
    ws.entry_list(names);
    ws.base_carset();
    ws.track("tst");
    // The field size must be set before write_options(), since the default of 0 would ask for no
    // trucks.
    options.field = std::uint32_t(trucks);
    write_options();
    fs::copy_file(VELTORA_SIM, ws.sim / program_name());
    fs::permissions(ws.sim / program_name(), fs::perms::owner_all, fs::perm_options::add);
}

std::string sim_dir::program_name() const {
    return fs::path(VELTORA_SIM).filename().string();
}

void sim_dir::write_options() {
    ws.write("sim/race.cfg", options_bytes(options));
}

void sim_dir::control(const std::string& text) {
    ws.write_text("sim/velsim.ctl", text);
}

void sim_dir::race_values(bool on) {
    constexpr std::uint32_t race_shift = 3;  // the week's form of the truck
    // The shift is made on a copy, so `field` keeps the truck's own values and a later call with
    // false writes them back. at() throws if there are fewer than two trucks.
    truck t = field.at(1);
    if (on)
        for (auto& v : t.values.v) v += race_shift;
    ws.car_file(t);
}

int sim_dir::run(const std::vector<std::string>& extra) {
    host& h = native_host();
    std::string back = h.current_directory();
    // The working directory belongs to the whole process, so it is put back once the child has
    // ended.
    h.change_directory(ws.sim_dos);
    std::vector<std::string> args = {program_name()};
    args.insert(args.end(), extra.begin(), extra.end());
    int status = h.spawn_and_wait(program_name(), args);
    h.change_directory(back);
    return status;
}

std::set<std::string> sim_dir::files() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(ws.sim))
        if (e.is_regular_file()) out.insert(fs::relative(e.path(), ws.sim).generic_string());
    return out;
}

std::vector<std::string> text_lines(const std::string& bytes) {
    std::vector<std::string> out;
    std::string text = dos_text_decode(bytes);
    std::size_t at = 0;
    // A final line end adds no empty line, while blank lines inside are kept: "a\n\nb\n" gives
    // "a", "" and "b".
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    return le::get_u32({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, at);
}

void put_u32_at(std::string& bytes, std::size_t at, std::uint32_t v) {
    le::put_u32({reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()}, at, v);
}

}  // namespace velt::test
