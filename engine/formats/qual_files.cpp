#include "formats/qual_files.hpp"

#include <cmath>

#include "formats/columns.hpp"

namespace velt::qual_files {
namespace {

inline constexpr std::size_t minutes_width = 2;
inline constexpr double seconds_per_minute = 60.0;

// Where the minutes of a time text at `col` begin and where its colon stands, if it has one.
// The minutes are the two characters in front of the colon; a text that starts one character
// before its colon takes the character in front of it from the line, as the columns lie.
struct time_parts {
    bool colon = false;
    std::size_t minutes_at = 0;
    std::size_t colon_at = 0;
};

time_parts split(std::string_view line, std::size_t col) {
    time_parts t;
    if (col >= line.size()) return t;
    std::size_t c = line.find(':', col);
    if (c == std::string_view::npos) return t;
    t.colon = true;
    t.colon_at = c;
    t.minutes_at = c >= minutes_width ? c - minutes_width : 0;
    return t;
}

double minutes_of(std::string_view line, const time_parts& t) {
    std::string_view m = line.substr(t.minutes_at, t.colon_at - t.minutes_at);
    return double(columns::number(m, 0));
}

}  // namespace

float seconds_single(std::string_view line, std::size_t col) {
    time_parts t = split(line, col);
    if (!t.colon) return float(columns::decimal(line, col));
    float seconds = float(columns::decimal(line, t.colon_at + 1));
    return float(minutes_of(line, t) * seconds_per_minute + double(seconds));
}

double seconds_double(std::string_view line, std::size_t col) {
    time_parts t = split(line, col);
    if (!t.colon) return columns::decimal(line, col);
    return minutes_of(line, t) * seconds_per_minute + columns::decimal(line, t.colon_at + 1);
}

std::optional<std::uint32_t> lap_ms(double ms) {
    constexpr double slot_limit = 4294967296.0;  // 2^32
    if (!std::isfinite(ms) || ms < 1.0 || ms >= slot_limit) return std::nullopt;
    return std::uint32_t(ms);
}

std::string car_text(std::string_view line) {
    std::string car(columns::field(line, real::car_column, real::car_width));
    std::size_t lf = car.find('\n');
    if (lf != std::string::npos) car.erase(lf);
    return car;
}

}  // namespace velt::qual_files
