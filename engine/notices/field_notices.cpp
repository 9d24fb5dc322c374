/*
 * Supplies the notices about truck files that are missing or unusable and about a race with too
 * many trucks. Most are constants with "%s" marks to be filled before they are shown;
 * unopenable_truck instead builds a finished notice from its arguments. The two missing-truck
 * notices stay private to this file and are reached through missing_trucks.
 */
#include "notices/field_notices.hpp"

namespace velt::field_notices {
namespace {

// Must stay above the two notices that copy it: objects in one source file are initialised in the
// order they are defined. It has no "%s", since it sends the user to missing.txt for the names.
const std::vector<std::string> missing_lines = {
    "There were missing trucks in your TRUCKS dir !",
    "The list of those trucks was stored in 'missing.txt' file !",
    "Please exit the util and check TRUCKS directory"};

const notice_text missing_qualifying = {
    "Error !",
    "Error !!",
    "Following trucks are missing in the TRUCKS dir:\n%s"
    "\nExit the util and make sure ALL those trucks are in the TRUCKS dir"
    "\nWithout them, the util can't determine qualifying results !!!\n",
    "Following trucks are missing in the TRUCKS dir:\n%s"
    "\nExit the util and make sure ALL those trucks in the TRUCKS dir"
    "\nWithout them, the util can't determine qualifying results !!!\n",
    missing_lines,
    colour_white,
    notice_icon::error,
    notice_buttons::ok};

const notice_text missing_race = {"Error !",
                                  "Error !!",
                                  "Following trucks are missing in the TRUCKS dir:\n%s"
                                  "\nExit the util and make sure ALL those trucks in the TRUCKS dir"
                                  "\nWithout them, the util can't determine race results !!!\n",
                                  "Following cars are missing in the CARS dir:\n%s"
                                  "\nExit the util and make sure ALL those cars in the CARS dir"
                                  "\nWithout them, the util can't determine race results !!!\n",
                                  missing_lines,
                                  colour_white,
                                  notice_icon::error,
                                  notice_buttons::ok};

}  // namespace

// Any occasion other than race gets the qualifying notice. The result refers to a shared constant,
// so a caller fills "%s" in a copy.
const notice_text& missing_trucks(missing_occasion occasion) {
    return occasion == missing_occasion::race ? missing_race : missing_qualifying;
}

const notice_text unreadable_truck = {
    "Error !",
    "Error !!!",
    "The following truck file can't be read:\n  '%s'"
    "\nExit the util and make sure this truck is a complete file in the TRUCKS dir !",
    "",
    {"The following truck file can't be read:", "%s",
     "Please exit the util and check TRUCKS directory", "Press any key to continue"},
    colour_red,
    notice_icon::error,
    notice_buttons::ok};

// Starts from a copy of unreadable_truck to keep its titles, colour, icon and buttons. Both the
// window text and the lines are then replaced, as the copied ones still hold "%s" while path and
// reason are joined in directly here.
notice_text unopenable_truck(const std::string& path, const std::string& reason) {
    notice_text n = unreadable_truck;
    n.text_veltwin = "The following truck file can't be opened for reading and writing:\n  '" +
                     path + "'\n" + reason +
                     "\nExit the util and make sure this truck is a file you may change in the "
                     "TRUCKS dir !";
    n.lines = {"The following truck file can't be opened:", path, reason,
               "Please exit the util and check TRUCKS directory"};
    return n;
}

// The two "%s" marks depend on their order: first the race's number of trucks, then the limit.
// With 50 and 40 the line reads "The race has 50 trucks, but no race can have more than 40 !". The
// window text and the lines keep the same order.
const notice_text too_many_trucks = {
    "Error !",
    "Error !!!",
    "Wrong entry in 'veltora.cal' file - too many trucks for current race !!!"
    "\nThe race has %s trucks, but no race can have more than %s !"
    "\nExit and correct the number of trucks in 'veltora.cal' file !",
    "",
    {"Wrong entry in 'veltora.cal' file - too many trucks !!!",
     "The race has %s trucks, but no race can have more than %s !",
     "Press any key to exit and correct the number of trucks in 'veltora.cal' file !"},
    colour_black,
    notice_icon::error,
    notice_buttons::ok};

}  // namespace velt::field_notices
