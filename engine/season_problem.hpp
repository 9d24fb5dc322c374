// What can be wrong with a season's race before it is run, one value per condition. The race-start
// checks record the condition of each notice they give (engine::problems_told) and the season
// check reports its problems by it, so that what a problem is never depends on a notice's words:
// those differ from edition to edition and may be worded anew.
#pragma once

namespace velt {

enum class season_problem {
    // The state file (the season as a whole).
    state_file_missing,  // no state file: the program has never been started here
    state_damaged,       // too short, or its simulator path cannot be split
    state_not_read,      // there, but its length or bytes cannot be had
    // The simulator's TRUCKS directory (check_simulator_carset).
    carset_missing,      // no ct1999.lst
    entry_list_missing,  // no veltora.lst beside it
    // The calendar line of the race and the files it asks for (check_race_line).
    calendar_missing,
    calendar_not_read,  // there, but no file that can be read
    not_enough_races,   // fewer race lines than its count line gives
    season_over,        // the race is past the calendar's last: nothing wrong, nothing to check
    no_data_for_race,   // the race line ends at the track name
    unknown_track_name,
    track_missing,    // no data file of the track in the simulator's tracks directory
    too_many_trucks,  // more than the field's tables hold
    grid_file_missing,
    qual_file_missing,
    points_file_missing,
    // The race update's field, as the sessions will read it.
    carset_list_not_found,         // the race folder has no entry list to copy into TRUCKS
    truck_missing,                 // an entry names a car file that is not there
    unreadable_truck,              // a car file that is there but cannot be read
    qualifying_line_for_no_entry,  // a line of NNqual.txt that matches no entry
    entry_not_in_qualifying,       // a real driver that no line of NNqual.txt names
    settings_line_for_no_truck,    // a line of NN.set for a truck not in the field
};

}  // namespace velt
