// The notices of the workspace and season state.
#pragma once

#include <string>

#include "notices/notices.hpp"

namespace velt {

notice_text simulator_missing_notice(const std::string& path);
notice_text damaged_state_notice();

}  // namespace velt
