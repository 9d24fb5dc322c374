// What the carset module tells the user while it puts the carset in place. "%s" marks the path.
#pragma once

#include "notices/notices.hpp"

namespace velt::carset_notices {

// copy_files cannot open its source; "%s" is the source path.
extern const notice_text not_found;
// copy_files cannot create or write its destination; "%s" is the destination path.
extern const notice_text not_written;
// copy_files finds its source longer than any entry list; "%s" is the source path.
extern const notice_text too_large;
// The race update's entry list is in the TRUCKS directory.
extern const notice_text carset_in_place;

}  // namespace velt::carset_notices
