#include "inputs.hpp"

#include <span>

#include "le.hpp"
#include "text_file.hpp"

namespace velt::sim {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The text of `len` bytes at `at`, or false when the file ends first.
bool text_at(const std::string& b, std::size_t at, std::size_t len, std::string& out) {
    if (at > b.size() || len > b.size() - at) return false;
    out = b.substr(at, len);
    return true;
}

bool read_truck(host& h, const std::string& trucks_dir, const std::string& file, truck& t,
                std::string& error) {
    std::string b;
    t.file = file;
    if (!read_whole_file(h, trucks_dir + "\\" + file, b)) {
        error = "truck " + upper(file) + " is missing in the trucks directory";
        return false;
    }
    std::string damaged = "car file " + upper(file) + " is damaged";
    if (b.size() < car_offsets::full_name) {
        error = damaged + " (too short)";
        return false;
    }
    auto in = bytes_of(b);
    t.number = in[car_offsets::number];
    for (std::size_t i = 0; i < car_offsets::value_count; ++i)
        t.values[i] = le::get_u32(in, car_offsets::values + 4 * i);
    std::uint32_t l1 = le::get_u32(in, car_offsets::full_name_len);
    std::size_t short_len_at = car_offsets::full_name + l1;
    if (l1 > car_offsets::max_name || !text_at(b, car_offsets::full_name, l1, t.full_name) ||
        short_len_at + 4 > b.size()) {
        error = damaged + " (full name)";
        return false;
    }
    std::uint32_t l2 = le::get_u32(in, short_len_at);
    if (l2 > car_offsets::max_name || !text_at(b, short_len_at + 4, l2, t.short_name)) {
        error = damaged + " (short name)";
        return false;
    }
    return true;
}

}  // namespace

inputs_result read_inputs(host& h, std::string_view sim_dir) {
    inputs_result r;
    std::string dir(sim_dir);
    std::string cfg;
    if (!read_whole_file(h, dir + "\\race.cfg", cfg)) {
        r.error = "race.cfg was not found in " + native_path_from_dos(dir);
        return r;
    }
    if (cfg.size() < options_offsets::min_size) {
        r.error = "race.cfg is too short (" + std::to_string(cfg.size()) + " bytes)";
        return r;
    }
    auto o = bytes_of(cfg);
    std::string name = cfg.substr(options_offsets::carset, options_offsets::carset_size);
    r.value.cond.carset = name.substr(0, name.find('\0'));
    if (r.value.cond.carset != accepted_carset) {
        r.error = "race.cfg names the carset '" + r.value.cond.carset +
                  "'; this stand-in races only the carset '" + std::string(accepted_carset) + "'";
        return r;
    }
    conditions& c = r.value.cond;
    c.strength = le::get_u32(o, options_offsets::strength);
    c.field_size = le::get_u32(o, options_offsets::field_size);
    c.temperature = le::get_u32(o, options_offsets::temperature);
    c.wind_dir = o[options_offsets::wind_dir];
    c.wind_speed = le::get_u32(o, options_offsets::wind_speed);
    if (c.field_size == 0 || c.field_size > max_field) {
        r.error = "race.cfg asks for " + std::to_string(c.field_size) + " trucks (1 to 40 race)";
        return r;
    }

    std::string trucks_dir = dir + "\\trucks";
    std::string list;
    if (!read_whole_file(h, trucks_dir + "\\" + std::string(accepted_carset) + ".lst", list)) {
        r.error = "the entry list trucks\\veltora.lst was not found";
        return r;
    }
    std::size_t at = 0;
    while (r.value.field.size() < c.field_size && at + 4 <= list.size()) {
        std::uint32_t len = le::get_u32(bytes_of(list), at);
        at += 4;
        if (len == 0) break;
        std::string file;
        if (len > max_entry_name || !text_at(list, at, len, file)) {
            r.error =
                "the entry list trucks\\veltora.lst is damaged at byte " + std::to_string(at - 4);
            return r;
        }
        at += len;
        truck t;
        if (!read_truck(h, trucks_dir, file, t, r.error)) return r;
        r.value.field.push_back(t);
    }
    if (r.value.field.empty()) {
        r.error = "the entry list trucks\\veltora.lst names no truck";
        return r;
    }
    if (r.value.field.front().short_name.empty()) {
        r.error = "the player's truck " + upper(r.value.field.front().file) + " has no short name";
        return r;
    }
    r.ok = true;
    return r;
}

std::string_view wind_name(std::uint8_t wind_dir) {
    static constexpr std::string_view names[] = {"E", "NE", "N", "NW", "W", "SW", "S", "SE"};
    return names[(wind_dir / 32) % 8];
}

}  // namespace velt::sim
