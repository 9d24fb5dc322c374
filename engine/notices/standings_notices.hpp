// The notices of the standings.
#pragma once

#include <string>

#include "notices/notices.hpp"

namespace velt::standings_notice {

// The race report of this race cannot be opened.
notice_text race_report_missing(const std::string& file_name);
// The season points file exists but cannot be read; nothing is changed.
notice_text season_not_read(const std::string& path, const std::string& reason);

}  // namespace velt::standings_notice
