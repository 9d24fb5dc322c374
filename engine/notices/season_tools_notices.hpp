// The notices of the season tools: taking back the last standings and archiving the season.
#pragma once

#include <string>
#include <string_view>

#include "notices/notices.hpp"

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

// The copy kept before the standings of race `nn` is there but not one that undo may put in
// place of the season file: `what` says why ("damaged", "cut short", ...).
notice_text copy_refused(const std::string& nn, const std::string& kept_path,
                         std::string_view what);
// The season file as it is now cannot be kept for taking the undo back: `what` says why.
notice_text season_not_kept(const std::string& nn, const std::string& season_path,
                            std::string_view what);
// The season cannot be archived: `path` (the seasons directory, one below it, or a file of the
// season) is a link or not what it must be.
notice_text archive_refused(const std::string& path, std::string_view what);
// No undo of the standings of this race is kept to be taken back.
notice_text nothing_to_redo();
// What redo needs to put the standings of race `nn` back (`path`) is not what it must be.
notice_text redo_refused(const std::string& nn, const std::string& path, std::string_view what);
// The standings of race `nn` that an undo took back are back.
notice_text redone(const std::string& nn, const std::string& event);
// The next start found an undo or a new season that could not be completed: the season is as it
// was before it. `step` is "The undo of race NN" or "The new season".
notice_text step_dropped(const std::string& step, const std::string& path, std::string_view what);

}  // namespace velt::season_tools_notice
