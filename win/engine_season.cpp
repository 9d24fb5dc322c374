#include "engine_season.hpp"

#include "season_check.hpp"
#include "season_tools.hpp"

namespace velt::win {

namespace {

// A file of the util directory by its path there, a file of the simulator's by "simulator\" and
// its path there: the lines fit the view.
std::string shorter(const std::string& file, const std::string& util, const std::string& sim) {
    auto under = [&file](const std::string& dir) {
        return !dir.empty() && file.size() > dir.size() + 1 &&
               engine::lower(file.substr(0, dir.size() + 1)) == engine::lower(dir + "\\");
    };
    if (under(util)) return file.substr(util.size() + 1);
    if (under(sim)) return "simulator\\" + file.substr(sim.size() + 1);
    return file;
}

}  // namespace

std::vector<std::string> engine_season::check_season() {
    // The check works in the util directory, whatever a session left current.
    e_.hs.change_directory(e_.ws.current_dir);
    season_check::result r = season_check::check(e_.hs, e_.ed);
    std::vector<std::string> lines;
    for (season_check::problem p : r.problems) {
        p.file = shorter(p.file, e_.ws.current_dir, e_.ws.simulator_dir);
        lines.push_back(season_check::line(p));
    }
    lines.push_back(season_check::summary(r));
    return lines;
}

std::string engine_season::next_archive_dir() {
    return e_.shown(season_tools::archive_path(e_.ws.current_dir, e_.next_archive())) + "\\";
}

season_maker engine_maker(const edition& ed, host& hs) {
    return [ed, &hs](frontend& fe) -> std::unique_ptr<season> {
        return std::make_unique<engine_season>(ed, fe, hs);
    };
}

}  // namespace velt::win
