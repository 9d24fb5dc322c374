// The notices of the season tools: taking back the last standings and archiving the season.
#pragma once

#include <string>

#include "notices.hpp"

namespace velt::season_tools_notice {

// No race of this season has standings yet.
notice_text nothing_to_undo();
// The season file before the merge of race `nn` was not kept (a season begun with a version that
// did not keep it).
notice_text not_kept(const std::string& nn, const std::string& kept_path);
// A session or the standings of race `nn` is not finished: the journal has its record.
notice_text session_open(const std::string& nn);
// The standings of race `nn` were taken back.
notice_text undone(const std::string& nn, const std::string& event);
// No file of a season is in the util directory.
notice_text nothing_to_archive();
// The season went into `archive` (a directory); the state file is at race 1.
notice_text archived(const std::string& archive);

}  // namespace velt::season_tools_notice
