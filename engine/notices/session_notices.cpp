/*
 * Builds the notices that lead the user through a qualify session and then a race session: a start
 * notice before the simulator runs, an error when a file the session needs is not found, and a
 * success notice naming the next step. info() and error() set the title, icon and colour, and the
 * public functions supply the wording. Paths are joined in directly, so no fill() is needed.
 */
#include "notices/session_notices.hpp"

namespace velt::session_notice {
namespace {

// The Windows title and the colour are parameters because they vary between callers: the start
// notices use black and the success notices white. The DOS title is the same for all of them.
notice_text info(std::string win_title, std::string text, std::vector<std::string> lines,
                 int colour) {
    notice_text n;
    n.title_win = std::move(win_title);
    n.title_dos = "Info !";
    n.text_veltwin = std::move(text);
    n.lines = std::move(lines);
    n.colour = colour;
    n.icon = notice_icon::information;
    return n;
}

// Leaves text_veltdos empty, so veltdos shows the same Windows text unless the caller sets its own
// afterwards, as saved_game_missing() does.
notice_text error(std::string text, std::vector<std::string> lines) {
    notice_text n;
    n.title_win = "Error !";
    n.title_dos = "Error !!!";
    n.text_veltwin = std::move(text);
    n.lines = std::move(lines);
    n.colour = colour_red;
    n.icon = notice_icon::error;
    return n;
}

}  // namespace

// Asks for the results to be saved under the correct name because the session looks for that file
// afterwards; qualify_results_missing() is the notice for when it is not there.
notice_text qualify_start() {
    return info("Information !",
                "Now the game will start\nPlease qualify and save the qualification results with "
                "correct name !\n",
                {"Now the game will start !!!!",
                 "Please qualify and save the qualification results with correct name",
                 "Press any key to continue"},
                colour_black);
}

// The one notice here with three wordings: text_veltwin, text_veltdos and the DOS lines. A change
// to the message has to be made in each of them.
notice_text saved_game_missing(const std::string& bin_path) {
    notice_text n = error("Saved qualify results (truksave.biw) file was not found:\n  '" +
                              bin_path + "'\nI can't start the race !\n",
                          {"Saved qualify results (truksave.bin file) was not found", bin_path,
                           "I can't start the race", "Press any key to continue"});
    // The veltdos text names truksave.bin although that edition's file is racesave.bin.
    n.text_veltdos = "Saved qualify results (truksave.bin) file was not found:\n  '" + bin_path +
                     "'\nI can't start the race !\n";
    return n;
}

// The path is the second DOS line, so it is the part shown in red.
notice_text qualify_results_missing(const std::string& stn_qual_path) {
    return error("Saved qualify results (NNqual.STN) file was not found:\n  '" + stn_qual_path +
                     "'\nI can't start the race !\n",
                 {"Following file (NNqual.stn qualify results) was not found:", stn_qual_path,
                  "I can't start the race", "Press any key to continue"});
}

notice_text qualify_success() {
    return info("Info !", "Qualification is over !\nNow you can run the race session !",
                {"Qualification is over !!!!", "Now you can run the race session",
                 "Press any key to continue"},
                colour_white);
}

// Leaving without saving is offered as a normal way out, so a missing result file after this
// notice can simply mean that the race was put off.
notice_text race_start() {
    return info("Info !",
                "Now the game will start !\nPlease run the Race and save the race results with "
                "correct name.\nYou may also exit the race and return later to race, but do not "
                "save results.\n",
                {"Now the game will start !!!!",
                 "Please run the Race and save the race results with correct name",
                 "You may also exit the race and return later to race, but do not save results",
                 "Press any key to continue"},
                colour_black);
}

// Without the race results there is nothing to make standings from, so the text rules out that
// next step where race_success() invites the user to it.
notice_text race_results_missing(const std::string& stn_race_path) {
    return error("Following file (race results) was not found:\n  '" + stn_race_path +
                     "'\nI can't generate the standings and statistics !\n",
                 {"Following file (race results) was not found:", stn_race_path,
                  "I can't generate the standings and statistics", "Press any key to continue"});
}

// Only announces that standings can be made; the user starts them as a separate step.
notice_text race_success() {
    return info("Info !", "Race is over !!!\nNow you can generate the standings and statistics.\n",
                {"Race is over !!!!", "Now you can generate the standings and statistics",
                 "Press any key to continue"},
                colour_white);
}

}  // namespace velt::session_notice
