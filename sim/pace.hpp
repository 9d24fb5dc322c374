// How fast a truck goes: the stand-in turns each truck's performance ranges (power, traction,
// drag, aggression, as its car file holds them) into a score against the rest of the field,
// and the score into lap times at the track. The numbers are plausible, not a physics model:
// the season manager relies only on the files, and the files must look like a real session.
#pragma once

#include <vector>

#include "control.hpp"
#include "inputs.hpp"
#include "rng.hpp"

namespace velt::sim {

// The track's measures, with the defaults for what the control file leaves out: a length of
// 0.5 to 2.6 miles drawn from the name, and an average lap at 150 an hour.
track_info complete_track(const track_info& t);

// The race length: the control file's laps, or about 150 miles (20 to 999 laps).
int race_laps(const track_info& t, int laps);

// One draw of every truck's strength in 0..1 (1 the best of the field): each value is drawn
// within the truck's own range and placed within the range of the whole field; power and
// traction help, drag hurts, aggression helps a little. `form` adds a per-session spread.
std::vector<double> truck_scores(const std::vector<truck>& field, rng& r, double form);

// Each truck's aggression within the field, 0..1, from the middle of its range.
std::vector<double> aggression(const std::vector<truck>& field);

// The lap time factor of the conditions: hotter and windier is slower; the real trucks'
// strength (percent) makes every truck but the player's faster above 100 and slower below.
double weather_factor(const conditions& c);
double strength_factor(const conditions& c, std::size_t index);

// Lap in seconds for a score: the average lap, `spread` of it between the worst and the best
// score (qualifying laps spread wider than race laps in traffic).
double lap_for_score(const track_info& t, double score, double spread);

}  // namespace velt::sim
