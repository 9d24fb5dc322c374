#include "session.hpp"

#include <algorithm>
#include <cstdio>

#include "pace.hpp"
#include "qualifying.hpp"
#include "race.hpp"
#include "rng.hpp"
#include "saved_game.hpp"
#include "session_memory.hpp"
#include "text_file.hpp"

namespace velt::sim {
namespace {

// Each session draws its own numbers: the seed, the session, the race and the track.
rng session_rng(const session_request& req) {
    std::string key = (req.kind == session_kind::qualify ? "qualify " : "race ") +
                      std::to_string(req.race) + " " + req.track.name;
    return rng(mix(req.seed, key));
}

bool saves_game(save_choice s) {
    return s == save_choice::all || s == save_choice::game || s == save_choice::broken;
}
bool saves_results(save_choice s) {
    return s == save_choice::all || s == save_choice::results || s == save_choice::broken;
}

bool save(host& h, const std::string& dir, const std::string& rel, const std::string& bytes,
          bool text, session_report& rep) {
    std::string path = dir + "\\" + rel;
    bool ok = text ? write_text_file(h, path, bytes) : write_whole_file(h, path, bytes);
    if (!ok) {
        rep.error = "could not write " + rel + ": " + h.last_error();
        return false;
    }
    rep.saved.push_back(rel);
    return true;
}

std::string decimal3(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

void qualify(host& h, const std::string& dir, const inputs& in, const session_request& req,
             session_report& rep) {
    if (!h.exists(dir + "\\" + track_dir(req))) {
        rep.error = "the track directory " + track_dir(req) + " does not exist";
        return;
    }
    rng r = session_rng(req);
    qualifying q = run_qualifying(in, req.track, r, req.skill);
    auto at = std::find(q.order.begin(), q.order.end(), std::size_t(0));
    std::uint32_t ms = q.lap_ms.front();
    rep.lines.push_back("Qualifying at " + req.track.name + ", race " + race_text(req.race) + ": " +
                        in.field.front().short_name + " " + ordinal(int(at - q.order.begin()) + 1) +
                        " of " + std::to_string(in.field.size()) + ", lap " + lap_text(ms) + " (" +
                        decimal3(lap_speed(q.track, ms)) + ")");
    bool broken = req.save == save_choice::broken;
    rep.ran = rep.ok = true;
    if (saves_game(req.save)) {
        std::string game = saved_game_bytes(req.game, req.race, req.track.name, q.lap_ms);
        if (broken) game.resize(std::min<std::size_t>(game.size(), req.game.slot_base));
        if (!save(h, dir, saved_game_path(req), game, false, rep)) rep.ok = false;
    }
    if (rep.ok && saves_results(req.save)) {
        std::string text = qualifying_text(in, q, req.race, req.form, !broken);
        if (!save(h, dir, qual_results_name(req.race), text, true, rep)) rep.ok = false;
    }
    // The memory tells the next start whether the season manager prepared this race or another
    // qualifying; one that cannot be written leaves the saved files as they are.
    if (req.remember && !rep.saved.empty() && !write_memory(h, dir, req.race, in))
        rep.lines.push_back("Could not write " + std::string(memory_file_name) + ": " +
                            h.last_error());
}

void race(host& h, const std::string& dir, const inputs& in, const session_request& req,
          session_report& rep) {
    std::string game;
    if (!read_whole_file(h, dir + "\\" + saved_game_path(req), game)) {
        rep.error = "no saved game " + saved_game_path(req) + " to start the race from";
        return;
    }
    std::vector<std::uint32_t> slots = slot_times(game, req.game.slot_base, in.field.size());
    rng r = session_rng(req);
    race_run run = run_race(in, req.track, slots, race_laps(req.track, req.laps), r);
    const race_row& win = run.rows.front();
    auto mine = std::find_if(run.rows.begin(), run.rows.end(),
                             [](const race_row& x) { return x.index == 0; });
    rep.lines.push_back(
        "Race at " + req.track.name + ", race " + race_text(req.race) + ", " +
        std::to_string(run.laps) + " laps: won by " + in.field[win.index].full_name + "; " +
        in.field.front().full_name + " started " + ordinal(mine->start) + ", finished " +
        ordinal(int(mine - run.rows.begin()) + 1) + ", led " + std::to_string(mine->led) + " laps");
    rep.ran = rep.ok = true;
    if (saves_results(req.save)) {
        std::string text = race_results_text(in, run, req.race, req.save == save_choice::broken);
        if (!save(h, dir, race_results_name(req.race), text, true, rep)) rep.ok = false;
    }
}

}  // namespace

session_request scripted_request(const control& c) {
    session_request req;
    req.game = c.game;
    req.track = c.track;
    req.kind = c.session.value_or(session_kind::qualify);
    req.race = c.race;
    req.form = c.form;
    req.save = c.save;
    req.seed = c.seed;
    req.laps = c.laps;
    req.skill = c.skill;
    return req;
}

session_report run_session(host& h, std::string_view sim_dir, const inputs& in,
                           const session_request& req) {
    session_report rep;
    std::string dir(sim_dir);
    if (req.kind == session_kind::qualify)
        qualify(h, dir, in, req, rep);
    else
        race(h, dir, in, req, rep);
    if (rep.ok && rep.saved.empty()) rep.lines.push_back("Nothing was saved.");
    for (const auto& s : rep.saved) rep.lines.push_back("Saved " + s);
    return rep;
}

std::string track_dir(const session_request& req) {
    return "tracks\\" + req.track.name;
}
std::string saved_game_path(const session_request& req) {
    return track_dir(req) + "\\" + req.game.name;
}
std::string qual_results_name(int race) {
    return race_text(race) + "qual.stn";
}
std::string race_results_name(int race) {
    return race_text(race) + "race.stn";
}

std::string ordinal(int n) {
    int last2 = n % 100, last = n % 10;
    const char* suffix = "th";
    if (last2 < 11 || last2 > 13) {
        if (last == 1) suffix = "st";
        if (last == 2) suffix = "nd";
        if (last == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

}  // namespace velt::sim
