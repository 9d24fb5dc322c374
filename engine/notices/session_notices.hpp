// The notices of the qualify and race sessions.
#pragma once

#include <string>

#include "notices/notices.hpp"

namespace velt::session_notice {

notice_text qualify_start();
notice_text saved_game_missing(const std::string& bin_path);
notice_text qualify_results_missing(const std::string& stn_qual_path);
notice_text qualify_success();
notice_text race_start();
notice_text race_results_missing(const std::string& stn_race_path);
notice_text race_success();

}  // namespace velt::session_notice
