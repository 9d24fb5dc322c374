#include "trust/path_safety.hpp"

#include <array>
#include <vector>

#include "formats/ascii.hpp"

namespace velt::path_safety {
namespace {

constexpr std::size_t base_chars = 8;
constexpr std::size_t extension_chars = 3;
constexpr std::size_t longest_name = base_chars + 1 + extension_chars;
// Every punctuation character a DOS short name may hold; none of them separates, names a drive
// or a device, or means anything to the host calls (no shell ever sees a name).
constexpr std::string_view extra_characters = "!#$%&'()-@^_`{}~";

constexpr std::array<std::string_view, 4> plain_devices = {"con", "prn", "aux", "nul"};
constexpr std::array<std::string_view, 2> numbered_devices = {"com", "lpt"};

bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii::lower(a[i]) != ascii::lower(b[i])) return false;
    return true;
}

// The components of a DOS path; empty components (a doubled or closing "\") are left out.
std::vector<std::string_view> components(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        std::size_t cut = path.find('\\');
        std::string_view part = path.substr(0, cut);
        if (!part.empty()) out.push_back(part);
        if (cut == std::string_view::npos) break;
        path.remove_prefix(cut + 1);
    }
    return out;
}

}  // namespace

bool name_character(char c) {
    if (c >= 'a' && c <= 'z') return true;
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= '0' && c <= '9') return true;
    return extra_characters.find(c) != std::string_view::npos;
}

bool device_name(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    // Trailing blanks are dropped by the system before it looks a device name up.
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (std::string_view d : plain_devices)
        if (same_ignoring_case(base, d)) return true;
    if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
    for (std::string_view d : numbered_devices)
        if (same_ignoring_case(base.substr(0, 3), d)) return true;
    return false;
}

bool plain_name(std::string_view name, name_kind kind) {
    if (name.empty() || name.size() > longest_name) return false;
    if (device_name(name)) return false;
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    if (base.empty() || base.size() > base_chars) return false;
    if (dot != std::string_view::npos) {
        if (kind == name_kind::directory) return false;
        std::string_view extension = name.substr(dot + 1);
        // A trailing dot, and "." or ".." themselves, end up here with an empty base or
        // extension.
        if (extension.empty() || extension.size() > extension_chars) return false;
        for (char c : extension)
            if (!name_character(c)) return false;
    }
    for (char c : base)
        if (!name_character(c)) return false;
    return true;
}

bool lies_in(std::string_view dir, std::string_view path, std::size_t depth) {
    std::vector<std::string_view> inner = components(dir);
    std::vector<std::string_view> outer = components(path);
    if (inner.empty() || outer.size() != inner.size() + depth) return false;
    for (std::size_t i = 0; i < inner.size(); ++i)
        if (!same_ignoring_case(inner[i], outer[i])) return false;
    for (std::size_t i = inner.size(); i < outer.size(); ++i)
        if (!plain_name(outer[i], name_kind::file)) return false;
    return true;
}

std::optional<std::string> child(std::string_view dir, std::string_view name, name_kind kind) {
    if (!plain_name(name, kind)) return std::nullopt;
    std::string out(dir);
    if (out.empty() || out.back() != '\\') out += '\\';
    out += name;
    if (!lies_in(dir, out)) return std::nullopt;
    return out;
}

}  // namespace velt::path_safety
