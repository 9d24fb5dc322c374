// What the season tools keep and where: the season file as each race's merge found it (for
// taking those standings back) and the archived seasons below the util directory. The season's own
// files count the page's two, and the page lists the archived seasons, so this lives with the page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host.hpp"

namespace velt::season_tools {

// NNundo.pts in the util directory: veltora.pts as it was just before race NN was merged into
// it, empty when there was none.
inline constexpr std::string_view kept_ending = "undo.pts";
// NNredo.pts: veltora.pts as the undo of race NN found it, until race NN is scored again.
inline constexpr std::string_view redo_ending = "redo.pts";
// NNredo.stn: the standings report NNstand.stn that the undo of race NN took away, for redo.
inline constexpr std::string_view redo_report_ending = "redo.stn";
// seasons\K\ below the util directory, K counted from 1.
inline constexpr std::string_view archive_dir = "seasons";
inline constexpr int max_archives = 999;
// Race numbers are held in eight bits.
inline constexpr int max_race = 255;

// The names of the season's own files that are in the util directory `util_dir`: veltora.pts,
// the three reports of every race, the season page and its CSV file, and what undo keeps.
std::vector<std::string> season_files(host& h, std::string_view util_dir);

// The archived seasons whose page is there (seasons\K\season.html), in order.
std::vector<int> archived_pages(host& h, std::string_view util_dir);

// seasons\K below the util directory.
std::string archive_path(std::string_view util_dir, int season);

}  // namespace velt::season_tools
