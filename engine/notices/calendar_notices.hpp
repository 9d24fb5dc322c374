// The notices of the race-start checks.
#pragma once

#include <string>

#include "notices/notices.hpp"

namespace velt::calendar_notice {

notice_text carset_missing();
notice_text entry_list_missing();
notice_text calendar_missing();
// The calendar is there but cannot be read, for `reason` (the system's words or the host's).
notice_text calendar_not_read(const std::string& path, const std::string& reason);
notice_text not_enough_races();
notice_text season_over();
notice_text no_data_for_current_race();
notice_text unknown_track_name();
notice_text track_missing(const std::string& track);
notice_text race_file_missing_grid(const std::string& grid_path);
notice_text race_file_missing_qual(const std::string& qual_path);
notice_text points_file_missing();

}  // namespace velt::calendar_notice
