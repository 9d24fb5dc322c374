// Two of the reports a race leaves in the util directory, written by tests in the layouts the
// engine writes them: the qualifying order report NNqual_r.stn and the standings report
// NNstand.stn (the race report is in result_files.hpp). Each function gives the file's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "formats/edition.hpp"

namespace velt::test {

// One row of the qualifying order, in qualifying order.
struct qual_line {
    std::string name;
    float speed = 0.0f;  // speed mode only
    std::uint32_t time_ms = 0;
};
std::string qual_report_bytes(const edition& ed, int race, const std::string& track,
                              bool speed_mode, const std::vector<qual_line>& rows);

// One driver of the season standings, in standings order.
struct standing_line {
    int number = 0;
    std::string name;
    int points = 0, starts = 0, wins = 0, poles = 0, laps_completed = 0, laps_led = 0;
    int top_5 = 0, top_10 = 0, best = 0, worst = 0;
};
std::string stand_report_bytes(const edition& ed, int race, const std::string& event,
                               const std::string& track, const std::vector<standing_line>& rows);

}  // namespace velt::test
