// The notices of the standings.
#pragma once

#include <string>

#include "notices.hpp"

namespace velt::standings_notice {

// The race report of this race cannot be opened.
notice_text race_report_missing(const std::string& file_name);
// A file of the standings could not be written; the season stays as it was before this race.
notice_text season_not_written(const std::string& path, const std::string& reason);
notice_text report_not_written(const std::string& path, const std::string& reason);
// The season points file exists but cannot be read; nothing is changed.
notice_text season_not_read(const std::string& path, const std::string& reason);

}  // namespace velt::standings_notice
