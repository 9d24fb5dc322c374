// Readers of the three reports a race leaves in the util directory, for the season page: the
// qualifying order report NNqual_r.stn, the race report NNrace.stn and the standings report
// NNstand.stn. Texts stay as the bytes of the report; numbers are read by column.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host.hpp"

namespace velt::season {

// A report's rows by driver (name_key below): the index of the first row of each name.
using name_index = std::unordered_map<std::string, std::size_t>;

// One row of the qualifying order report.
struct qual_row {
    int position = 0;
    std::string name;
    std::string key;    // name_key of the name, filled with by_name
    std::string speed;  // as written, speed mode only
    std::string time;   // lap time in seconds, as written
};

struct qual_report {
    bool found = false;
    name_index by_name;  // filled by the readers, and by index_names
    bool speed_mode = true;
    std::vector<qual_row> rows;
};

// One result row of the race report, in finishing order.
struct race_row {
    int finish = 0;
    int start = 0;
    std::string number;
    std::string name;
    std::string key;  // name_key of the name, filled with by_name
    int laps_completed = 0;
    int laps_led = 0;
};

struct race_report {
    bool found = false;
    name_index by_name;  // filled by the readers, and by index_names
    std::string event, track;
    std::vector<race_row> rows;
};

// One row of the standings report, in standings order.
struct stand_row {
    int position = 0;
    std::string number;  // as written: a truck number above 99 stands as "0N" or "NN"
    std::string name;
    std::string key;  // name_key of the name, filled with by_name
    int points = 0;
    int starts = 0;
    int wins = 0;
    int poles = 0;
    int laps_completed = 0;
    int laps_led = 0;
    int top_5 = 0;
    int top_10 = 0;
    int best = 0;
    int worst = 0;
};

struct stand_report {
    bool found = false;
    name_index by_name;  // filled by the readers, and by index_names
    std::string event, track;
    std::vector<stand_row> rows;
};

// A missing or unreadable file gives a report with found = false.
qual_report read_qual_report(host& h, std::string_view dos_path);
race_report read_race_report(host& h, std::string_view dos_path);
// `wanted` (when given) keeps only the rows of those drivers (name_key); the others are read
// past, not kept. The set holds views of keys that the caller keeps.
using name_set = std::unordered_set<std::string_view>;
stand_report read_stand_report(host& h, std::string_view dos_path,
                               const name_set* wanted = nullptr);

// Fills a report's by_name and its rows' keys.
void index_names(qual_report& r);
void index_names(race_report& r);
void index_names(stand_report& r);

// A driver's name as every report's name field holds it (up to 25 characters, ending before two
// consecutive blanks, no blanks around it): the key that finds one driver in all the reports.
std::string name_key(std::string_view name);
// The same key as a view of `name`.
std::string_view name_key_view(std::string_view name);

}  // namespace velt::season
