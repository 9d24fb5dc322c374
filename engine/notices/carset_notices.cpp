/*
 * Holds the carset notices as constants that are filled in later: in the three errors "%s" is
 * still to be replaced by a path. The values are given by position, so they must follow the order
 * of notice_text's fields. The include matters to the linker as well: a const at namespace scope
 * is private to its source file unless an extern declaration comes first.
 */
#include "notices/carset_notices.hpp"

namespace velt::carset_notices {

// "%s" occurs twice, inside the window text and as a whole entry of the lines, so both have to be
// filled.
const notice_text not_found = {
    "Error !",
    "Error !!!",
    "The following file was not found:\n  '%s'\nPatching can't continue - check the directories !",
    "",
    {"The following file was not found:", "%s",
     "Patching can't continue - check the directories !!!", "Press any key to continue"},
    colour_red,
    notice_icon::error,
    notice_buttons::ok};

const notice_text not_written = {
    "Error !",
    "Error !!!",
    "The following file could not be written:\n  '%s'"
    "\nPatching can't continue - check the directories !",
    "",
    {"The following file could not be written:", "%s",
     "Patching can't continue - check the directories !!!", "Press any key to continue"},
    colour_red,
    notice_icon::error,
    notice_buttons::ok};

const notice_text too_large = {
    "Error !",
    "Error !!!",
    "The following file is too large to be an entry list:\n  '%s'"
    "\nPatching can't continue - check the race update !",
    "",
    {"The following file is too large to be an entry list:", "%s",
     "Patching can't continue - check the race update !!!", "Press any key to continue"},
    colour_red,
    notice_icon::error,
    notice_buttons::ok};

// The one notice here that reports success; it has no "%s" and can be shown as it is.
const notice_text carset_in_place = {
    "Information !",
    "Message !!!",
    "New trucks were added to TRUCKS directory\nand new starting grid (LST) file was created !\n",
    "",
    {"New trucks were added to TRUCKS directory", "and new starting grid (LST) file was created",
     "Press any key to continue"},
    colour_black,
    notice_icon::information,
    notice_buttons::ok};

}  // namespace velt::carset_notices
