/*
 * Builds ready rows that say why the qualifying evaluation cannot match an entry or work out a
 * starting grid. Each function joins its values straight into the Windows text and the DOS lines,
 * so the rows need no fill(). text_veltdos stays empty, which makes render() fall back to
 * text_veltwin for veltdos too.
 */
#include "notices/grid_notices.hpp"

namespace velt::grid_notice {

// Number "24" and name "A. Driver" give "#24, A. Driver", which as the second DOS line is the one
// shown in red. The wording takes up all four DOS lines, so none is left to ask for a key.
notice_text unmatched_entry(const std::string& car_number, const std::string& name) {
    notice_text n;
    n.title_win = "Error ! Different entries in NNqual.txt and TRK files (or missing TRK)";
    n.title_dos = "Error !!!";
    n.text_veltwin = "Different entries in NNqual.txt and TRK files (or missing TRK): \n#" +
                     car_number + ", " + name +
                     " listed in NNqual has different driver name in TRK file !!!\n"
                     "Please exit, correct NNqual or TRK file to match the driver's name !";
    n.lines = {"Different entries in NNqual.txt and TRK files (or missing TRK):",
               "#" + car_number + ", " + name,
               "listed in NNqual has different driver name in TRK file !!!",
               "Please exit, correct NNqual or TRK file to match the driver's name !"};
    n.colour = colour_red;
    n.icon = notice_icon::error;
    return n;
}

// The path stands second in the DOS lines because the row's colour applies to that line.
notice_text player_result_missing(const std::string& stn_qual_path) {
    notice_text n;
    n.title_win = "Error !";
    n.title_dos = "Error !!!";
    n.text_veltwin =
        "Your qualifying result was not found in the saved qualify results (NNqual.stn) file:\n  "
        "'" +
        stn_qual_path +
        "'\nPlease qualify and save the qualification results with correct name !\n"
        "I can't determine the starting grid !\n";
    n.lines = {"Your result was not found in the qualify results (NNqual.stn):", stn_qual_path,
               "I can't determine the starting grid", "Press any key to continue"};
    n.colour = colour_red;
    n.icon = notice_icon::error;
    return n;
}

// Both forms end by saying that no grid can be determined, so this fits only a caller that gives
// up on the grid.
notice_text saved_game_too_large(const std::string& bin_path) {
    notice_text n;
    n.title_win = "Error !";
    n.title_dos = "Error !!!";
    n.text_veltwin = "The saved game is too large to be a game saved by the simulator:\n  '" +
                     bin_path +
                     "'\nPlease qualify and save the game again !\nI can't determine the "
                     "starting grid !\n";
    n.lines = {"The saved game is too large to be a saved game:", bin_path,
               "I can't determine the starting grid", "Press any key to continue"};
    n.colour = colour_red;
    n.icon = notice_icon::error;
    return n;
}

}  // namespace velt::grid_notice
