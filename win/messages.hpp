// The main window's own messages, in the system's words. The engine's notices come from the
// engine's tables; these are the ones the session handlers and the results views add.
#pragma once

#include <string>
#include <string_view>

#include "frontend.hpp"

namespace velt::win {

struct window_message {
    std::string_view title;
    std::string_view text;
    notice_icon icon;
    notice_buttons buttons;

    notice as_notice() const {
        return {std::string(title), std::string(text), icon, buttons, {}, 0};
    }
};

namespace messages {

inline constexpr window_message already_qualified{
    "Warning !",
    "Qualifications were already ran !\nPlease run the race if you didn't make them  !\n",
    notice_icon::warning, notice_buttons::ok};
inline constexpr window_message qualifying_unsuccessful{
    "Error !",
    "Qualification session was unsuccessful !\n'Press 'Retry' to run  it again.\nPress 'Cancel' "
    "to exit from qualification.\n",
    notice_icon::error, notice_buttons::retry_cancel};
inline constexpr window_message qualifying_successful{
    "Info !", "Qualification session was successful !\nYou can now start Race session.\n",
    notice_icon::information, notice_buttons::ok};
inline constexpr window_message race_already_run{
    "Warning !", "Race was already ran !\nPlease run the standings if you didn't make them  !\n",
    notice_icon::warning, notice_buttons::ok};
inline constexpr window_message qualifying_not_completed{
    "Error !",
    "Qualification session was not completed !\nYou should qualify before the race !\nPlease run "
    "qualify session again !\n",
    notice_icon::information, notice_buttons::ok};
inline constexpr window_message race_unsuccessful{
    "Warning !",
    "Race session was unsuccessful !\nYou probably exit the race before the end or results file "
    "is incorrect.\nPress 'Retry' to start again, 'Cancel' to exit the session !\n",
    notice_icon::warning, notice_buttons::retry_cancel};
inline constexpr window_message race_successful{
    "Info !", "Race session was successful !\nYou can now generate 'Standings and statistics' !\n",
    notice_icon::information, notice_buttons::ok};
inline constexpr window_message standings_already_made{
    "Warning !",
    "Standings were already generated !\nPlease exit the util to complete the Race !\n",
    notice_icon::warning, notice_buttons::ok};
inline constexpr window_message race_not_over{
    "Error !",
    "You can only create Standings after the race is over !\nRun your Race before you choose "
    "this option !\n",
    notice_icon::error, notice_buttons::ok};

// *standings made*: the text names the standings report.
inline constexpr std::string_view standings_made_title = "Info !";
inline std::string standings_made_text(const std::string& report) {
    return "Standings were sucessfully generated and written to file:\n  '" + report +
           "'\nYou can check this file for your results !\n";
}

// The "stored" notice of the results views: head, file name, tail.
inline constexpr std::string_view stored_title = "Information !";
inline constexpr std::string_view stored_tail = "'\nfile in Veltora directory !";

}  // namespace messages
}  // namespace velt::win
