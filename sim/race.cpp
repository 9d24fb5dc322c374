#include "race.hpp"

#include <algorithm>
#include <cstdio>

#include "pace.hpp"
#include "qualifying.hpp"
#include "saved_game.hpp"

namespace velt::sim {
namespace {

constexpr double race_form = 0.08;     // spread of the day's form in the score
constexpr double race_spread = 0.012;  // lap share between the worst and the best truck
constexpr double lap_noise = 0.006;    // lap to lap spread in traffic
constexpr double grid_gap = 0.25;      // seconds between two starting places
constexpr double base_risk = 0.00005;  // chance a lap to retire, and more with aggression
constexpr double aggression_risk = 0.0003;

std::string pad(std::string s, std::size_t width) {
    if (s.size() > width) s.resize(width);
    s.resize(width, ' ');
    return s;
}

std::string row(const std::string& fin, const std::string& st, const std::string& no,
                const std::string& name, const std::string& laps, const std::string& led,
                const std::string& status) {
    namespace C = race_columns;
    std::string line = pad(fin, C::start) + pad(st, C::number - C::start) +
                       pad(no, C::name - C::number) + pad(name, C::name_width);
    line = pad(line, C::laps) + pad(laps, C::led - C::laps) + pad(led, C::status - C::led) + status;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

std::string decimal(double v, int places) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", places, v);
    return buf;
}

std::string race_time(double seconds) {
    auto ms = std::uint64_t(seconds * 1000.0 + 0.5);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%u:%02u:%02u.%03u", unsigned(ms / 3600000),
                  unsigned(ms / 60000 % 60), unsigned(ms / 1000 % 60), unsigned(ms % 1000));
    return buf;
}

}  // namespace

race_run run_race(const inputs& in, const track_info& track,
                  const std::vector<std::uint32_t>& slot_ms, int laps, rng& r) {
    race_run run;
    run.track = complete_track(track);
    run.laps = laps;
    const std::size_t n = in.field.size();
    std::vector<std::size_t> grid = grid_order(slot_ms);
    std::vector<int> start(n);
    for (std::size_t p = 0; p < n; ++p) start[grid[p]] = int(p) + 1;

    std::vector<double> scores = truck_scores(in.field, r, race_form);
    std::vector<double> risk = aggression(in.field);
    double weather = weather_factor(in.cond);
    // cum[i][l]: truck i's race time when it completed lap l (l = 0: its place on the grid).
    std::vector<std::vector<double>> cum(n);
    std::vector<int> done(n, 0);  // laps completed before retiring, or all of them
    for (std::size_t i = 0; i < n; ++i) cum[i].push_back(grid_gap * (start[i] - 1));
    std::vector<bool> out(n, false);
    for (int l = 1; l <= laps; ++l) {
        for (std::size_t i = 0; i < n; ++i) {
            if (out[i]) continue;
            if (r.uniform() < base_risk + aggression_risk * risk[i]) {
                out[i] = true;
                continue;
            }
            double pace = lap_for_score(run.track, scores[i], race_spread) * weather *
                          strength_factor(in.cond, i);
            cum[i].push_back(cum[i].back() + pace * (1.0 + lap_noise * r.noise()));
            done[i] = l;
        }
    }

    // The flag falls when the first truck completes the last lap; everyone still running then
    // completes the lap they are on.
    double flag = -1;
    for (std::size_t i = 0; i < n; ++i)
        if (done[i] == laps && (flag < 0 || cum[i][std::size_t(laps)] < flag))
            flag = cum[i][std::size_t(laps)];
    for (std::size_t i = 0; i < n; ++i) {
        race_row row_i;
        row_i.index = i;
        row_i.start = start[i];
        row_i.laps = done[i];
        row_i.running = false;
        for (int l = 1; flag >= 0 && l <= done[i]; ++l) {
            if (cum[i][std::size_t(l)] >= flag) {
                row_i.laps = l;
                row_i.running = true;
                break;
            }
        }
        row_i.seconds = cum[i][std::size_t(row_i.laps)];
        run.rows.push_back(row_i);
    }
    for (int l = 1; l <= laps; ++l) {
        race_row* leader = nullptr;
        for (auto& row_i : run.rows) {
            if (row_i.laps < l) continue;
            if (!leader || cum[row_i.index][std::size_t(l)] < cum[leader->index][std::size_t(l)])
                leader = &row_i;
        }
        if (leader) ++leader->led;
    }
    std::stable_sort(run.rows.begin(), run.rows.end(), [](const race_row& a, const race_row& b) {
        if (a.laps != b.laps) return a.laps > b.laps;
        return a.seconds < b.seconds;
    });
    return run;
}

std::string race_results_text(const inputs& in, const race_run& run, int race, bool broken) {
    const conditions& c = in.cond;
    std::vector<std::string> lines;
    lines.push_back("Race results, race " + race_text(race) + " at " + run.track.name);
    lines.push_back(std::to_string(run.laps) + " laps of " + decimal(run.track.length, 3) +
                    " miles, " + std::to_string(in.field.size()) + " trucks, strength " +
                    std::to_string(c.strength) + ", temperature " +
                    decimal(c.temperature / 10.0, 1) + ", wind " + decimal(c.wind_speed / 10.0, 1) +
                    " from " + std::string(wind_name(c.wind_dir)));
    const race_row& winner = run.rows.front();
    double avg = winner.seconds > 0 ? winner.laps * run.track.length * 3600.0 / winner.seconds : 0;
    lines.push_back("Winner's race time " + race_time(winner.seconds) + ", average speed " +
                    decimal(avg, 3));
    lines.push_back(row("P", "St", "No", "Driver", "Lap", "Led", "Status"));
    lines.push_back(row("--", "----", "----", std::string(race_columns::name_width, '-'), "---",
                        "---", "--------"));
    if (broken)
        lines.resize(race_columns::broken_lines);
    else {
        int pos = 0;
        for (const auto& r : run.rows) {
            const truck& t = in.field[r.index];
            lines.push_back(row(std::to_string(++pos), std::to_string(r.start),
                                std::to_string(t.number), t.full_name, std::to_string(r.laps),
                                std::to_string(r.led), r.running ? "Running" : "Accident"));
        }
    }
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

}  // namespace velt::sim
