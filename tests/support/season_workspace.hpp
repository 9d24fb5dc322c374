// A season of two races for the tests that play whole weekends: race 1 "Dust Bowl 200" at dust
// (real qualifying in speed form), race 2 "Lakeside 150" at lakes (time form), both of type 0
// with their entry lists, real qualifying files and race car settings; and the simulator
// stand-in installed as the simulator.
#pragma once

#include <string>
#include <vector>

#include "workspace.hpp"

namespace velt::test {

inline constexpr const char* season_tracks[] = {"dust", "lakes"};

// The two-race season for `trucks` (workspace::field), the player first.
std::vector<truck> two_race_season(workspace& ws, int trucks);

// Copies the stand-in program (a native path) into the simulator directory under the state
// file's executable name.
void install_stand_in(workspace& ws, const std::string& program);

// The stand-in's control file for one scripted session of `race` ("qualify" or "race").
std::string stand_in_control(const edition& ed, int race, const std::string& session,
                             const std::string& save = "all", int seed = 11);

}  // namespace velt::test
