/*
 * Builds two start-up notices, for a simulator executable that is not found and for a state file
 * of the wrong size. They only describe the problem; acting on the answer is left to the caller.
 */
#include "notices/state_notices.hpp"

namespace velt {

notice_text simulator_missing_notice(const std::string& path) {
    notice_text n;
    n.title_win = "Error !";
    n.title_dos = "Error !!!";
    n.text_veltwin = "' " + path + "' file \nwas not found in your system !";
    n.lines = {"The following file was not found in your system", path,
               "Press any key or press ESCAPE to exit"};
    n.colour = colour_red;
    n.icon = notice_icon::error;
    // This notice asks a question, so the caller must read the answer by edition: answer_retry or
    // answer_cancel from a Windows box, key_escape or another key in the DOS edition.
    n.buttons = notice_buttons::retry_cancel;
    return n;
}

notice_text damaged_state_notice() {
    notice_text n;
    n.title_win = "Error !";
    n.title_dos = "Error !!!";
    n.text_veltwin =
        "'veltora.ini' file is probably damaged !!!\nThe util will try to delete this file, but "
        "if it'll be\nunsuccesful, please delete it by yourself !!!\n";
    // Set separately because the state file has another name in this edition; an empty text would
    // make render() show 'veltora.ini'.
    n.text_veltdos =
        "'corvel.ini' file is probably damaged !!!\nThe util will try to delete this file, but "
        "if it'll be\nunsuccesful, please delete it by yourself !!!\n";
    n.lines = {"'corvel.ini' file is probably damaged !!!", "The size of this file is illegal !",
               "Press any key to exit, and correct this error !"};
    n.colour = colour_black;
    n.icon = notice_icon::error;
    return n;
}

}  // namespace velt
