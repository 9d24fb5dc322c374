// The notices of the journal and of failed writes.
#pragma once

#include <cstdint>
#include <string>

#include "notices/notices.hpp"

namespace velt::trust_notice {

// The program had ended inside a session; the start put the simulator's files back.
notice_text session_interrupted();
// The same when the race was left unfinished: the options were put back, the car files keep the
// race's values until the race is finished.
notice_text session_interrupted_race_kept();
// Another program (`holder`, season_lock::holder_name) holds the season of util folder `folder`:
// this one changes nothing and ends.
notice_text season_held(const std::string& folder, const std::string& holder);
// The same as one line, for the veltora command's standard error.
std::string season_held_line(const std::string& folder, const std::string& holder);
// A write to `path` failed for `reason` (the system's words).
notice_text write_failed(const std::string& path, const std::string& reason);
// The reason given for a file longer than its format allows (`max_bytes`), in place of the
// system's words.
std::string too_large(std::uint64_t max_bytes);

}  // namespace velt::trust_notice
