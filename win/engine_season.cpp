#include "engine_season.hpp"

#include "season_check.hpp"
#include "season_tools.hpp"

namespace velt::win {

std::vector<std::string> engine_season::check_season() {
    season_check::result r = season_check::check(e_.hs, e_.ed);
    std::vector<std::string> lines;
    for (const season_check::problem& p : r.problems) lines.push_back(season_check::line(p));
    lines.push_back(season_check::summary(r));
    return lines;
}

std::string engine_season::next_archive_dir() {
    return season_tools::archive_path(e_.current_dir, e_.next_archive()) + "\\";
}

season_maker engine_maker(const edition& ed, host& hs) {
    return [ed, &hs](frontend& fe) -> std::unique_ptr<season> {
        return std::make_unique<engine_season>(ed, fe, hs);
    };
}

}  // namespace velt::win
