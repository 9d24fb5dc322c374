#include "season_view.hpp"

#include <cstdio>

#include "session_memory.hpp"

namespace velt::sim {

session_request interactive_request(const control& c, const season_race& r, session_kind kind,
                                    save_choice save) {
    session_request req;
    req.game = c.game;
    req.track = r.track;
    req.kind = kind;
    req.race = r.number;
    req.form = r.form;
    req.save = save;
    req.seed = c.seed;
    req.laps = c.laps;
    req.skill = c.skill;
    req.remember = true;
    return req;
}

std::vector<race_status> season_state(host& h, std::string_view sim_dir, const control& c,
                                      const inputs* in) {
    std::vector<race_status> out;
    std::string dir(sim_dir);
    for (const auto& r : c.season) {
        race_status s;
        s.race = r;
        session_request req = interactive_request(c, r, session_kind::qualify, save_choice::all);
        s.raced = h.exists(dir + "\\" + race_results_name(r.number));
        s.qualified = h.exists(dir + "\\" + qual_results_name(r.number)) &&
                      h.exists(dir + "\\" + saved_game_path(req));
        out.push_back(s);
    }
    if (in == nullptr || out.empty()) return out;
    std::optional<session_memory> memory = read_memory(h, dir);
    if (!memory) return out;
    if (race_values_written(*memory, *in)) {
        // The race of the qualifying remembered, raced already or not (a race run again).
        for (auto& s : out)
            if (s.race.number == memory->race && s.qualified) {
                s.prepared = session_kind::race;
                break;
            }
        return out;
    }
    // The trucks' own values: a qualifying, again for a race not yet raced, or the next race's.
    out[next_race(out)].prepared = session_kind::qualify;
    return out;
}

std::size_t next_race(const std::vector<race_status>& season) {
    for (std::size_t i = 0; i < season.size(); ++i)
        if (season[i].prepared) return i;
    for (std::size_t i = 0; i < season.size(); ++i)
        if (!season[i].raced) return i;
    return season.empty() ? 0 : season.size() - 1;
}

session_kind offered_session(const race_status& r) {
    if (r.prepared) return *r.prepared;
    return r.qualified ? session_kind::race : session_kind::qualify;
}

std::string season_line(const race_status& r) {
    char buf[96];
    const char* state = r.raced ? "raced" : r.qualified ? "qualified" : "";
    std::snprintf(buf, sizeof buf, "%3d  %-8s  %-5s  %s", r.race.number, r.race.track.name.c_str(),
                  std::string(form_name(r.race.form)).c_str(), state);
    std::string s = buf;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string conditions_line(const inputs& in) {
    const conditions& c = in.cond;
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "Carset %s, %zu trucks, strength %u, temperature %.1f, wind %.1f from %s",
                  c.carset.c_str(), in.field.size(), c.strength, c.temperature / 10.0,
                  c.wind_speed / 10.0, std::string(wind_name(c.wind_dir)).c_str());
    return std::string(buf) + "; you drive " + in.field.front().full_name + " (#" +
           std::to_string(in.field.front().number) + ")";
}

}  // namespace velt::sim
