#include "qualifying.hpp"

#include <algorithm>
#include <cstdio>

#include "pace.hpp"

namespace velt::sim {
namespace {

constexpr double lap_noise = 0.002;   // a driver's lap to lap spread
constexpr double qual_form = 0.04;    // spread of the day's form in the score
constexpr double qual_spread = 0.03;  // lap share between the worst and the best truck
constexpr std::uint32_t min_lap_ms = 1000;
constexpr double skill_percent = 100.0;
constexpr double skill_form = 0.15;  // spread of the player's day around the skill
// Lap share between skill 0 and 100: twice the field's, so that a skilled player can beat the
// best real drivers' laps (the season manager ranks the player among them) and a poor one trail.
constexpr double skill_spread = 0.06;
constexpr double min_skill_score = -1.0, max_skill_score = 2.0;

std::string pad(std::string s, std::size_t width) {
    if (s.size() > width) s.resize(width);
    s.resize(width, ' ');
    return s;
}

std::string row(std::string pos, std::string number, std::string name, std::string speed,
                std::string time) {
    namespace C = qual_columns;
    std::string line = pad(pos, C::number - C::position) + pad(number, C::name - C::number) +
                       pad(name, C::name_width);
    line = pad(line, C::speed) + pad(speed, C::speed_width);
    line = pad(line, C::time) + time;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string speed_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

std::string race_text(int race) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", race);
    return buf;
}

std::string lap_text(std::uint32_t ms) {
    char buf[32];
    if (ms < 60000)
        std::snprintf(buf, sizeof buf, "%u.%03u", ms / 1000, ms % 1000);
    else
        std::snprintf(buf, sizeof buf, "%2u:%02u.%03u", ms / 60000, ms % 60000 / 1000, ms % 1000);
    return buf;
}

double lap_speed(const track_info& t, std::uint32_t ms) {
    return ms == 0 ? 0.0 : t.length * 3600.0 * 1000.0 / double(ms);
}

qualifying run_qualifying(const inputs& in, const track_info& track, rng& r,
                          std::optional<int> skill) {
    qualifying q;
    q.track = complete_track(track);
    std::vector<double> scores = truck_scores(in.field, r, qual_form);
    double weather = weather_factor(in.cond);
    auto lap_ms = [&](std::size_t i, double score) {
        double lap = lap_for_score(q.track, score, qual_spread) * weather *
                     strength_factor(in.cond, i) * (1.0 + lap_noise * r.noise());
        return std::max(min_lap_ms, std::uint32_t(lap * 1000.0 + 0.5));
    };
    for (std::size_t i = 0; i < in.field.size(); ++i) q.lap_ms.push_back(lap_ms(i, scores[i]));
    if (skill) {
        double score = std::clamp(double(*skill) / skill_percent + skill_form * r.noise(),
                                  min_skill_score, max_skill_score);
        double lap = q.track.lap * (1.0 + skill_spread * (0.5 - score)) * weather *
                     (1.0 + lap_noise * r.noise());
        q.lap_ms.front() = std::max(min_lap_ms, std::uint32_t(lap * 1000.0 + 0.5));
    }
    q.order.resize(in.field.size());
    for (std::size_t i = 0; i < q.order.size(); ++i) q.order[i] = i;
    std::stable_sort(q.order.begin(), q.order.end(),
                     [&](std::size_t a, std::size_t b) { return q.lap_ms[a] < q.lap_ms[b]; });
    return q;
}

std::string qualifying_text(const inputs& in, const qualifying& q, int race, lap_form form,
                            bool with_player) {
    const std::string& player = in.field.front().short_name;
    std::vector<std::size_t> order = q.order;
    auto at = std::find(order.begin(), order.end(), std::size_t(0));
    // The player's row goes in front of the first faster row that would be taken for it.
    for (auto it = order.begin(); it != at; ++it) {
        const std::string& name = in.field[*it].short_name;
        bool hides = name.find(player) != std::string::npos ||
                     (form == lap_form::speed && name.find("Time") != std::string::npos);
        if (hides) {
            std::rotate(it, at, at + 1);
            break;
        }
    }

    std::string text = "Qualifying results, race " + race_text(race) + "\n";
    bool speed = form == lap_form::speed;
    text += row("Pos", "No", "Driver", speed ? "Speed" : "", speed ? "Lap" : "Time") + "\n";
    text += row("---", "---", std::string(qual_columns::name_width, '-'),
                speed ? std::string(qual_columns::speed_width, '-') : "", "---------") +
            "\n";
    std::size_t pos = 0;
    for (std::size_t k : order) {
        if (k == 0 && !with_player) continue;
        const truck& t = in.field[k];
        std::string v = speed ? speed_text(lap_speed(q.track, q.lap_ms[k])) : "";
        text += row(std::to_string(++pos), std::to_string(t.number), t.short_name, v,
                    lap_text(q.lap_ms[k])) +
                "\n";
    }
    return text;
}

}  // namespace velt::sim
