// The simulator's TRUCKS folder: its car files, its carsets and the race's entry list.
#pragma once

#include <string>
#include <string_view>

namespace velt {

// The TRUCKS folder of the simulator in `simulator_dir` (its DOS path without a closing "\"),
// with its closing "\". The entry list in it is the engine's drivers_path, whose folder
// engine::trucks_dir() gives back.
inline std::string trucks_dir_of(std::string_view simulator_dir) {
    return std::string(simulator_dir) + "\\trucks\\";
}

}  // namespace velt
