// Line charts of the season page, drawn as inline SVG: the season points after each race, and
// the player's starting and finishing positions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velt::season {

// One line of a chart: a value per race (none where the race's report is missing).
struct chart_series {
    std::string name;       // bytes as the reports give them
    std::string css_class;  // colour class of the line ("c0" ... "c9", "player", ...)
    std::vector<std::optional<int>> values;
};

enum class chart_scale {
    points,    // 0 at the bottom
    positions  // 1 at the top
};

// One <svg> element; races are numbered 1 to `races` along the bottom. The series are drawn in
// order, so a later one lies on top.
std::string line_chart(const std::vector<chart_series>& series, int races, chart_scale scale,
                       std::string_view label);

}  // namespace velt::season
