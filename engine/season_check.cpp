#include "season_check.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "engine.hpp"
#include "formats/ascii.hpp"
#include "formats/car_file.hpp"
#include "formats/entry_list.hpp"
#include "formats/race_text.hpp"
#include "formats/season_file.hpp"
#include "formats/trucks_dir.hpp"
#include "notices/calendar_notices.hpp"
#include "notices/carset_notices.hpp"
#include "notices/field_notices.hpp"
#include "page/season_tools.hpp"
#include "race_settings.hpp"
#include "text_file.hpp"
#include "trust/path_safety.hpp"
#include "trust/read_only_host.hpp"

namespace velt::season_check {
namespace {

// Keeps the notices instead of showing them; a question is answered with Cancel.
class collector final : public notices_only_frontend {
  public:
    std::vector<notice> notices;
    int message(const notice& n) override {
        notices.push_back(n);
        return n.buttons == notice_buttons::ok ? answer_ok : answer_cancel;
    }
};

std::string trim(std::string_view s) {
    std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// The notice as one line: its lines up to the first that tells the user what to do next.
std::string one_line(const notice& n) {
    std::vector<std::string> lines = n.lines;
    if (lines.empty()) {
        std::size_t at = 0;
        while (at <= n.text.size()) {
            std::size_t lf = n.text.find('\n', at);
            if (lf == std::string::npos) lf = n.text.size();
            lines.push_back(n.text.substr(at, lf - at));
            at = lf + 1;
        }
    }
    std::string out;
    for (const std::string& raw : lines) {
        std::string line = trim(raw);
        if (line.empty()) continue;
        if (line.starts_with("Exit") || line.starts_with("Please exit") ||
            line.starts_with("Press any key"))
            break;
        if (!out.empty()) out += ' ';
        out += line;
    }
    return out;
}

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

class checker {
  public:
    checker(host& h, const edition& ed) : ro_(h), ed_(ed) {}

    result run() {
        engine base(ed_, fe_, ro_);
        base.get_util_path();
        util_dir_ = base.ws.current_dir;
        if (!ro_.exists(base.util_file(ed_.state_file))) {
            res_.problems.push_back({season_problem::state_file_missing, 0,
                                     base.shown(base.util_file(ed_.state_file)),
                                     "The state file was not found: start Veltora once and choose "
                                     "the simulator first !"});
            return res_;
        }
        const outcome loaded = base.load_state();
        base.close_state_file();
        if (loaded != outcome::done) {
            // The state file is there: it is damaged (refused), or it cannot be read (a failed
            // write).
            take(loaded == outcome::refused ? season_problem::state_damaged
                                            : season_problem::state_not_read,
                 0, base.state_path());
            return res_;
        }
        current_ = base.current.race_number;
        if (base.check_simulator_carset() != 0) {
            base.close_state_file();
            for (const auto& [kind, what] : told(base))
                add(kind, current_,
                    kind == season_problem::carset_missing ? base.paths.nascar_path
                                                           : base.paths.drivers_path,
                    what);
        }
        for (int race = current_; race <= season_tools::max_race; ++race)
            if (!check_race(race)) break;
        return res_;
    }

  private:
    // The notices collected since the last take, all of the one call that gave them, as
    // problems of `kind` in `race` at `file`. Files are named as the engine's notices name them
    // (engine::shown).
    void take(season_problem kind, int race, const std::string& file) {
        for (const notice& n : fe_.notices)
            res_.problems.push_back({kind, race, shown(file), one_line(n)});
        fe_.notices.clear();
    }
    void add(season_problem kind, int race, const std::string& file, std::string what) {
        res_.problems.push_back({kind, race, shown(file), std::move(what)});
    }
    // What the race-start check of `e` has just told: each notice's condition as the check
    // recorded it, with the notice as one line. The notices are taken.
    std::vector<std::pair<season_problem, std::string>> told(const engine& e) {
        std::vector<std::pair<season_problem, std::string>> out;
        const std::vector<season_problem>& kinds = e.problems_told();
        for (std::size_t i = 0; i < kinds.size(); ++i)
            out.emplace_back(kinds[i], i < fe_.notices.size() ? one_line(fe_.notices[i]) : "");
        fe_.notices.clear();
        return out;
    }
    std::string shown(const std::string& file) const { return engine::shown_in(file, util_dir_); }
    // The notice `row` as this edition shows it.
    notice rendered(engine& e, const notice_text& row) {
        e.show(row);
        notice n = fe_.notices.back();
        fe_.notices.pop_back();
        return n;
    }

    // False when the calendar has no race `race` (or cannot be read): the check ends.
    bool check_race(int race) {
        engine e(ed_, fe_, ro_);
        if (e.load_state() != outcome::done) return false;
        e.close_state_file();
        e.current.race_number = std::uint8_t(race);
        int outcome = e.check_race_line();
        e.close_state_file();
        const std::string calendar = e.util_file("veltora.cal");
        bool fatal = outcome == 1;
        for (auto& [kind, what] : told(e)) {
            // A calendar that is not there, cannot be read or is short of races is one problem
            // of the season's calendar, not one of every race the check would go on to.
            if (kind == season_problem::calendar_missing ||
                kind == season_problem::calendar_not_read ||
                kind == season_problem::not_enough_races) {
                add(kind, current_, calendar, std::move(what));
                return false;
            }
            if (kind == season_problem::season_over) {
                // Past the last race there is nothing to check, and nothing wrong: the season
                // has been run to its end.
                if (race == current_) res_.season_over = true;
                return false;
            }
            std::string file = calendar;
            if (kind == season_problem::points_file_missing) {
                // The standings of the races before will have made it by then.
                if (race > current_) continue;
                file = e.util_file(season_file::name);
            } else if (kind == season_problem::grid_file_missing) {
                file = e.paths.grid_path;
            } else if (kind == season_problem::qual_file_missing) {
                file = e.paths.qual_path;
            } else if (kind == season_problem::track_missing) {
                file = e.paths.track_data;
            }
            add(kind, race, file, std::move(what));
        }
        ++res_.races_checked;
        if (!fatal) check_field(e, race);
        return true;
    }

    // The entry list of the race update, its trucks, and the files that name the trucks.
    void check_field(engine& e, int race) {
        const std::string nn = race_text(race);
        const std::string race_dir = e.ws.start_path + "\\races\\" + nn;
        const std::string list = race_dir + "\\" + std::string(entry_list::file_name);
        const std::string trucks = trucks_dir_of(e.ws.simulator_dir);
        file_id f = ro_.open(list, open_mode::read_only);
        if (f == no_file) {
            add(season_problem::carset_list_not_found, race, list,
                one_line(rendered(e, fill_row(carset_notices::not_found, {list}))));
            return;
        }
        entry_list_io::entry_reader entries(ro_, f, ro_.length(f));
        const std::uint32_t limit = std::min<std::uint32_t>(e.current.number_of_cars, max_field);
        std::vector<cars> field;
        bool ended = false, whole = true;
        std::string name;
        for (std::uint32_t i = 0; i < limit; ++i) {
            if (!entries.next(name)) break;
            // An empty entry ends the field; the trucks named after it are still looked for.
            if (name.empty()) {
                ended = true;
                continue;
            }
            // A later race's trucks may still wait in its race folder; the current race's must be
            // in TRUCKS, where its sessions look.
            auto in_trucks = path_safety::child(trucks, name);
            auto in_race = path_safety::child(race_dir, name);
            std::optional<std::string> path;
            if (in_trucks && ro_.exists(*in_trucks))
                path = in_trucks;
            else if (race > current_ && in_race && ro_.exists(*in_race))
                path = in_race;
            if (!path) {
                notice n = rendered(
                    e, fill_row(field_notices::missing_trucks(missing_occasion::qualifying),
                                {ascii::upper(name)}));
                // The DOS edition's window does not name the trucks (missing.txt does): its
                // first line, and the name.
                std::string what = n.lines.empty() ? one_line(n) : n.lines.front();
                if (what.find(ascii::upper(name)) == std::string::npos)
                    what += ": " + ascii::upper(name);
                if (!path_safety::plain_name(name)) what += " (not a plain file name)";
                add(season_problem::truck_missing, race, in_trucks.value_or(trucks + name), what);
                whole = false;
                continue;
            }
            cars c;
            c.CAR_name = name;
            if (!car_file_io::read(ro_, *path, ed_, c)) {
                add(season_problem::unreadable_truck, race, *path,
                    one_line(rendered(e, fill_row(field_notices::unreadable_truck, {*path}))));
                whole = false;
                continue;
            }
            if (!ended) field.push_back(c);
        }
        ro_.close(f);
        // Without all its trucks the field is not known: its names and numbers cannot be matched.
        if (!whole) return;
        load_field(e, field, limit);
        check_real_qualifying(e, race);
        check_settings(e, race);
    }

    // The field into the engine's tables, as read_drivers2 leaves them.
    static void load_field(engine& e, const std::vector<cars>& field, std::uint32_t limit) {
        for (std::size_t i = 0; i < field.size(); ++i) {
            e.lineup.car[i] = field[i];
            drivers& d = e.scores.drivers_data[i];
            d.driver_number = e.ed.record_int(field[i].car_number);
            d.driver_name = field[i].full_name.substr(0, driver_name_chars);
            d.short_name = field[i].name.substr(0, short_name_chars);
        }
        if (field.size() < limit) e.current.number_of_cars = std::uint32_t(field.size());
        e.lineup.counter = e.ed.record_int(std::int64_t(field.size()));
    }

    // NNqual.txt: every line names an entry, and every real driver has a line.
    void check_real_qualifying(engine& e, int race) {
        if (!ro_.exists(e.paths.qual_path)) return;
        e.lineup.player_result_found = true;  // the player's own result comes on race night
        e.get_qualify_times();
        // With the player's result taken as found, a line that matches no entry is all it tells.
        take(season_problem::qualifying_line_for_no_entry, race, e.paths.qual_path);
        const std::size_t n = std::min<std::size_t>(e.current.number_of_cars, max_field);
        const std::string file_name = e.paths.qual_path.substr(e.paths.qual_path.rfind('\\') + 1);
        for (std::size_t i = 1; i < n; ++i) {
            const drivers& d = e.scores.drivers_data[i];
            if (d.offset != 0) continue;
            add(season_problem::entry_not_in_qualifying, race, e.paths.qual_path,
                "#" + std::to_string(d.driver_number) + ", " + std::string(d.driver_name) +
                    " of the entry list is listed on no line of " + file_name +
                    ": the truck gets no qualifying time !");
        }
    }

    // NN.set: every line names a truck of the field (the player's never takes one).
    void check_settings(engine& e, int race) {
        const std::string path = race_settings::settings_path(e.paths.qual_path);
        if (path.empty()) return;
        text_reader in(ro_, path);
        const std::size_t n = std::min<std::size_t>(e.current.number_of_cars, max_field);
        std::string line;
        for (int k = 1; in.next_line(line, race_settings::line_chars); ++k) {
            if (blank(line)) continue;
            std::int64_t number = race_settings::truck_number(line);
            bool found = false;
            for (std::size_t i = 1; i < n && !found; ++i)
                found = std::int64_t(e.lineup.car[i].car_number) == number;
            if (found) continue;
            add(season_problem::settings_line_for_no_truck, race, path,
                "Line " + std::to_string(k) + " is for truck #" + std::to_string(number) +
                    ", which is not in the field of this race: its settings are never used !");
        }
    }

    read_only_host ro_;
    collector fe_;
    const edition ed_;
    result res_;
    int current_ = 1;
    std::string util_dir_;  // as the system names it
};

}  // namespace

result check(host& h, const edition& ed) {
    return checker(h, ed).run();
}

std::string line(const problem& p) {
    std::string where = p.race == 0 ? "season" : "race " + race_text(p.race);
    return where + ": " + p.file + ": " + p.what;
}

std::string summary(const result& r) {
    const bool over = r.season_over;
    std::string out = over ? "The season is over: no race is left to check"
                           : std::to_string(r.races_checked) + " race" +
                                 (r.races_checked == 1 ? "" : "s") + " checked: ";
    if (over && r.problems.empty()) return out;
    if (over) out += "; ";
    if (r.problems.empty()) return out + "no problems";
    std::set<int> races;
    bool season = false;
    for (const problem& p : r.problems) {
        if (p.race == 0)
            season = true;
        else
            races.insert(p.race);
    }
    out += std::to_string(r.problems.size()) + " problem" + (r.problems.size() == 1 ? "" : "s");
    std::string where;
    for (int race : races) where += (where.empty() ? "" : ", ") + race_text(race);
    if (!races.empty()) out += std::string(races.size() == 1 ? " in race " : " in races ") + where;
    if (season) out += races.empty() ? " in the season's state" : " and the season's state";
    return out;
}

}  // namespace velt::season_check
