#include "page/season_chart.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "page/web_text.hpp"

namespace velt::season {
namespace {

// The drawing, in the units of the viewBox.
inline constexpr int width = 960;
inline constexpr int points_height = 380;
inline constexpr int positions_height = 260;
inline constexpr int left = 64;
inline constexpr int right = 24;
inline constexpr int top = 20;
inline constexpr int bottom = 44;
inline constexpr int plot_w = width - left - right;
inline constexpr int tick_target = 5;        // about this many value ticks
inline constexpr int most_race_labels = 20;  // beyond this, only every n-th race is labelled
inline constexpr int position_step = 5;

// As "%.1f" prints it (to_chars with a precision is printf's conversion in the C locale), without
// a format parsed per number: a long season's chart has thousands of them.
std::string num(double v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1).ptr;
    return std::string(buf, end);
}

inline constexpr std::int64_t most_position_ticks = 20;  // beyond this, wider steps

// A step of 1, 2 or 5 times a power of ten that splits 0 to top_value into about five ticks.
// Any int a report holds fits: the arithmetic is 64-bit, and the step never passes 10^10.
std::int64_t nice_step(std::int64_t top_value) {
    for (std::int64_t magnitude = 1;; magnitude *= 10)
        for (std::int64_t m : {1, 2, 5})
            if (m * magnitude * tick_target >= top_value) return m * magnitude;
}

// The smallest multiple of `step` that is at least `v` (v >= 0).
std::int64_t round_up(std::int64_t v, std::int64_t step) {
    return (v + step - 1) / step * step;
}

struct axis {
    std::int64_t low = 0, high = 1;  // the values at the two ends
    bool down = false;               // positions: low at the top
    int height = points_height;
    std::vector<std::int64_t> ticks;

    double y(std::int64_t v) const {
        const int plot_h = height - top - bottom;
        double f = double(v - low) / double(high - low);
        return down ? top + f * plot_h : top + (1.0 - f) * plot_h;
    }
};

axis make_axis(const std::vector<chart_series>& series, chart_scale scale) {
    std::int64_t most = 0;
    for (const auto& s : series)
        for (const auto& v : s.values) most = std::max<std::int64_t>(most, v.value_or(0));
    axis a;
    if (scale == chart_scale::points) {
        std::int64_t step = nice_step(std::max<std::int64_t>(most, 1));
        a.high = std::max(step, round_up(most, step));
        for (std::int64_t t = 0; t <= a.high; t += step) a.ticks.push_back(t);
    } else {
        a.low = 1;
        a.down = true;
        a.height = positions_height;
        // Steps of five as long as they stay few; a position no field has gets wider ones.
        std::int64_t step = position_step;
        if (round_up(most, step) / step > most_position_ticks)
            step = std::max<std::int64_t>(step, nice_step(most));
        a.high = std::max(step, round_up(most, step));
        a.ticks.push_back(1);
        for (std::int64_t t = step; t <= a.high; t += step) a.ticks.push_back(t);
    }
    return a;
}

double x_of(int race, int races) {
    if (races <= 1) return left + plot_w / 2.0;
    return left + double(plot_w) * (race - 1) / (races - 1);
}

std::string value_text(int v, chart_scale scale) {
    return scale == chart_scale::points ? std::to_string(v) + " points"
                                        : "position " + std::to_string(v);
}

}  // namespace

std::string line_chart(const std::vector<chart_series>& series, int races, chart_scale scale,
                       std::string_view label) {
    axis a = make_axis(series, scale);
    const int height = a.height;
    std::string out = "<svg class=\"chart\" viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(height) + "\" role=\"img\" aria-label=\"" +
                      web_text::html(label) + "\" xmlns=\"http://www.w3.org/2000/svg\">\n";

    out += "<g class=\"grid\">\n";
    for (std::int64_t t : a.ticks) {
        std::string y = num(a.y(t));
        out += "<line x1=\"" + std::to_string(left) + "\" y1=\"" + y + "\" x2=\"" +
               std::to_string(width - right) + "\" y2=\"" + y + "\"/>";
        out += "<text class=\"tick\" x=\"" + std::to_string(left - 8) + "\" y=\"" + y +
               "\" dy=\"4\" text-anchor=\"end\">" + std::to_string(t) + "</text>\n";
    }
    int every = (races + most_race_labels - 1) / most_race_labels;
    for (int race = 1; race <= races; ++race) {
        if ((race - 1) % every != 0 && race != races) continue;
        out += "<text class=\"tick\" x=\"" + num(x_of(race, races)) + "\" y=\"" +
               std::to_string(height - bottom + 20) + "\" text-anchor=\"middle\">" +
               std::to_string(race) + "</text>\n";
    }
    out += "<text class=\"axis\" x=\"" + num(left + plot_w / 2.0) + "\" y=\"" +
           std::to_string(height - 6) + "\" text-anchor=\"middle\">Race</text>\n";
    out += "</g>\n";

    // Every series has a point over each race: each race's x once.
    std::vector<std::string> xs;
    xs.reserve(std::size_t(std::max(races, 0)));
    for (int race = 1; race <= races; ++race) xs.push_back(num(x_of(race, races)));
    for (const auto& s : series) {
        std::string name = web_text::html(s.name);
        std::string values, path, dots;
        bool pen_down = false;
        for (int race = 1; race <= races; ++race) {
            std::size_t i = std::size_t(race - 1);
            if (!values.empty()) values += ' ';
            if (i >= s.values.size() || !s.values[i].has_value()) {
                values += '-';
                pen_down = false;
                continue;
            }
            const int v = s.values[i].value();
            values += std::to_string(v);
            const std::string& x = xs[i];
            const std::string y = num(a.y(v));
            path += (pen_down ? " L" : (path.empty() ? "M" : " M")) + x + " " + y;
            pen_down = true;
            dots += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"4\"><title>" + name +
                    " &#183; race " + std::to_string(race) + " &#183; " + value_text(v, scale) +
                    "</title></circle>";
        }
        out += "<g class=\"series " + s.css_class + "\" data-driver=\"" + name +
               "\" data-values=\"" + values + "\">\n";
        if (!path.empty()) out += "<path d=\"" + path + "\"/>\n";
        out += dots + "\n</g>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace velt::season
