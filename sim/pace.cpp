#include "pace.hpp"

#include <algorithm>

namespace velt::sim {
namespace {

constexpr double default_speed = 150.0;  // miles an hour of an average truck
constexpr double race_distance = 150.0;  // miles, for the default race length
constexpr int min_default_laps = 20;
constexpr int max_laps = 999;
constexpr double heat_per_degree = 0.0002;     // lap share per degree above 70
constexpr double wind_per_unit = 0.0003;       // lap share per unit of wind speed
constexpr double strength_per_point = 0.0005;  // lap share per point of strength

struct weights {
    double power = 0.4, traction = 0.3, drag = 0.2, aggression = 0.1;
};

double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// A value drawn within the range [lo, hi] of one truck (either order).
double draw(std::uint32_t a, std::uint32_t b, rng& r) {
    double lo = std::min(a, b), hi = std::max(a, b);
    return lo + (hi - lo) * r.uniform();
}

// Where `v` lies within the field's range of the pair (min_index, min_index + 1), 0..1.
double within_field(const std::vector<truck>& field, std::size_t min_index, double v) {
    double lo = 1e300, hi = -1e300;
    for (const auto& t : field) {
        double a = t.values[min_index], b = t.values[min_index + 1];
        lo = std::min({lo, a, b});
        hi = std::max({hi, a, b});
    }
    return hi > lo ? clamp01((v - lo) / (hi - lo)) : 0.5;
}

}  // namespace

track_info complete_track(const track_info& t) {
    track_info out = t;
    if (out.length <= 0) out.length = 0.5 + double(mix(0, t.name) % 2100) / 1000.0;
    if (out.lap <= 0) out.lap = out.length * 3600.0 / default_speed;
    return out;
}

int race_laps(const track_info& t, int laps) {
    if (laps > 0) return std::min(laps, max_laps);
    int n = int(race_distance / complete_track(t).length + 0.5);
    return std::clamp(n, min_default_laps, max_laps);
}

std::vector<double> truck_scores(const std::vector<truck>& field, rng& r, double form) {
    const weights w;
    std::vector<double> out;
    for (const auto& t : field) {
        double p =
            within_field(field, power_min, draw(t.values[power_min], t.values[power_max], r));
        double tr = within_field(field, traction_min,
                                 draw(t.values[traction_min], t.values[traction_max], r));
        double d = within_field(field, drag_min, draw(t.values[drag_min], t.values[drag_max], r));
        double a = within_field(field, agression_min,
                                draw(t.values[agression_min], t.values[agression_max], r));
        double s = w.power * p + w.traction * tr + w.drag * (1.0 - d) + w.aggression * a;
        out.push_back(clamp01(s + form * r.noise()));
    }
    return out;
}

std::vector<double> aggression(const std::vector<truck>& field) {
    std::vector<double> out;
    for (const auto& t : field) {
        double mid = (double(t.values[agression_min]) + double(t.values[agression_max])) / 2.0;
        out.push_back(within_field(field, agression_min, mid));
    }
    return out;
}

double weather_factor(const conditions& c) {
    double degrees = std::clamp(double(c.temperature) / 10.0, -50.0, 150.0);
    double wind = std::clamp(double(c.wind_speed) / 10.0, 0.0, 100.0);
    return 1.0 + heat_per_degree * std::max(0.0, degrees - 70.0) + wind_per_unit * wind;
}

double strength_factor(const conditions& c, std::size_t index) {
    if (index == 0) return 1.0;
    double s = std::clamp(double(c.strength), 50.0, 150.0);
    return 1.0 + strength_per_point * (100.0 - s);
}

double lap_for_score(const track_info& t, double score, double spread) {
    return t.lap * (1.0 + spread * (0.5 - clamp01(score)));
}

}  // namespace velt::sim
