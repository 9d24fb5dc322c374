#include "session_memory.hpp"

#include <cstdlib>

#include "text_file.hpp"

namespace velt::sim {
namespace {

constexpr std::size_t max_line = 120;  // a car line: an 8.3 name and eight values
constexpr int max_race = 255;
constexpr std::string_view heading =
    "# velsim: the car values of its last qualifying (other values now mean the race)";

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::vector<std::string> words(std::string_view s) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < s.size()) {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t' || s[at] == '\r')) ++at;
        std::size_t end = at;
        while (end < s.size() && s[end] != ' ' && s[end] != '\t' && s[end] != '\r') ++end;
        if (end > at) out.emplace_back(s.substr(at, end - at));
        at = end;
    }
    return out;
}

std::optional<std::uint32_t> number(const std::string& w) {
    if (w.empty() || w.size() > 10 || w.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    unsigned long long v = std::strtoull(w.c_str(), nullptr, 10);
    if (v > 0xffffffffULL) return std::nullopt;
    return std::uint32_t(v);
}

std::string memory_path(std::string_view sim_dir) {
    return std::string(sim_dir) + "\\" + std::string(memory_file_name);
}

}  // namespace

std::string memory_text(int race, const inputs& in) {
    std::string text = std::string(heading) + "\nrace = " + std::to_string(race) + "\n";
    for (const auto& t : in.field) {
        text += "car = " + t.file;
        for (auto v : t.values) text += " " + std::to_string(v);
        text += "\n";
    }
    return text;
}

std::optional<session_memory> parse_memory(std::string_view text) {
    session_memory m;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        if (w.size() < 3 || w[1] != "=") return std::nullopt;
        if (w[0] == "race" && w.size() == 3) {
            auto n = number(w[2]);
            if (!n || *n < 1 || *n > std::uint32_t(max_race)) return std::nullopt;
            m.race = int(*n);
        } else if (w[0] == "car" && w.size() == 3 + car_offsets::value_count &&
                   w[2].size() <= max_entry_name && m.cars.size() < max_field) {
            remembered_car c;
            c.file = w[2];
            for (std::size_t k = 0; k < car_offsets::value_count; ++k) {
                auto v = number(w[3 + k]);
                if (!v) return std::nullopt;
                c.values[k] = *v;
            }
            m.cars.push_back(c);
        } else {
            return std::nullopt;
        }
    }
    if (m.race == 0 || m.cars.empty()) return std::nullopt;
    return m;
}

std::optional<session_memory> read_memory(host& h, std::string_view sim_dir) {
    // Read a line at a time with a limit: whatever stands under the name (a huge file, one that
    // is not ours) costs no more than a memory would.
    text_reader in(h, memory_path(sim_dir));
    if (!in.is_open()) return std::nullopt;
    constexpr std::size_t max_lines = 2 + max_field;
    std::string text, line;
    for (std::size_t n = 0; in.next_line(line, max_line); ++n) {
        if (n >= max_lines) return std::nullopt;
        // A line longer than any of ours comes in pieces: not a memory.
        if (!line.empty() && line.back() != '\n' && line.size() >= max_line) return std::nullopt;
        text += line;
    }
    if (in.failed()) return std::nullopt;
    return parse_memory(text);
}

bool write_memory(host& h, std::string_view sim_dir, int race, const inputs& in) {
    return write_text_file(h, memory_path(sim_dir), memory_text(race, in));
}

bool race_values_written(const session_memory& m, const inputs& in) {
    for (const auto& t : in.field)
        for (const auto& c : m.cars)
            if (lower(c.file) == lower(t.file)) {
                if (c.values != t.values) return true;
                break;
            }
    return false;
}

}  // namespace velt::sim
