// Builders for the result files of a race weekend, as the simulator and the race updates write
// them: the qualifying results (NNqual.stn), the real qualifying results (NNqual.txt), the saved
// game's lap-time slots, the race report (NNrace.stn) and the season points file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/records.hpp"
#include "workspace.hpp"

namespace velt::test {

// One line of the qualifying results: the short name at column 5, the value at column 35
// (speed form) or 47 (time form).
struct qual_result {
    std::string short_name;
    std::string value;
};
// The whole file, with a header naming "Speed" or "Time" in its column.
std::string qual_results_text(const std::vector<qual_result>& rows, bool time_form);
// sim\NNqual.stn
void qual_results(workspace& ws, int race, const std::vector<qual_result>& rows, bool time_form);
std::string qual_results_path(const workspace& ws, int race);  // DOS path, lower case

// One line of the real qualifying file: position at column 1, car number at 4, name at 7 and
// the value at column 25.
std::string real_qual_line(int position, const std::string& car, const std::string& name,
                           const std::string& value);
// util\races\NN\NNqual.txt from whole lines (each given without its line end).
void real_qual(workspace& ws, int race, const std::vector<std::string>& lines);
std::string real_qual_path(const workspace& ws, int race);  // DOS path, lower case

// The saved game in sim\tracks\T\ with `slots` from the edition's slot base on, every other
// byte a recognisable pattern; the file is `size` bytes or as long as the slots need.
void saved_game(workspace& ws, const std::string& track, const std::vector<std::uint32_t>& slots,
                std::size_t size = 600);
std::string saved_game_path(const workspace& ws, const std::string& track);  // DOS, lower case
std::string saved_game_bytes(const workspace& ws, const std::string& track);
std::uint32_t saved_slot(const workspace& ws, const std::string& track, std::size_t entry);

// One result row of the simulator's race results at the columns the standings read.
struct result_row {
    int finish = 0;
    int start = 0;
    int car = 0;
    std::string name;
    int laps = 0;
    int led = 0;
};
std::string result_row_line(const result_row& r);
// The race report as the race session files it: its two title lines, then the simulator's
// results (five header lines with blank lines among them, then the rows) in DOS text.
std::string race_report_bytes(const edition& ed, int race, const std::vector<result_row>& rows,
                              const std::string& event = "Test 200",
                              const std::string& track = "tst");
void race_report(workspace& ws, int race, const std::vector<result_row>& rows);

// util\veltora.pts from whole lines (each given without its line end).
void season_points(workspace& ws, const std::vector<std::string>& lines);

// The lines of a season of `count` drivers as the standings write them, each without its line
// end: driver_of(k) gives line k's driver.
std::vector<std::string> season_lines(int count, const std::function<drivers(int)>& driver_of);

}  // namespace velt::test
