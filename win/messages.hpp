// The main window's own messages, in the system's words. The engine's notices come from the
// engine's tables; these are the ones the session handlers and the results views add.
#pragma once

#include <string>
#include <string_view>

#include "notices/frontend.hpp"

namespace velt::win {

// A fixed notice as compile-time data. Title and text are views, so they must point at storage
// that outlives the message, as the string literals below do. Texts with a race number, event or
// path are built as std::string by the functions further down.
struct window_message {
    std::string_view title;
    std::string_view text;
    notice_icon icon;
    notice_buttons buttons;

    // Copies both views into strings the notice owns. The last two fields stay empty and zero, as
    // in the notices TMainForm::ask and open_page build by hand.
    notice as_notice() const {
        return {std::string(title), std::string(text), icon, buttons, {}, 0};
    }
};

namespace messages {

inline constexpr window_message already_qualified{
    "Warning !",
    "Qualifications were already ran !\nPlease run the race if you didn't make them  !\n",
    notice_icon::warning, notice_buttons::ok};
// The text explains the buttons by name, so it and retry_cancel have to change together.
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

// The menu "Season".
inline constexpr window_message undo_refused{
    "Warning !",
    "The last standings can't be taken back in this run of the util:\nstandings were made or a "
    "session was started since it began !\nPlease exit the util, start it again and choose "
    "this again !\n",
    notice_icon::warning, notice_buttons::ok};
// Shown by refused_after_season_change while the season_changed flag is set, which a successful
// undo or new season does.
inline constexpr window_message season_changed{
    "Warning !",
    "The season was changed from the Season menu !\nPlease exit the util and start it again to "
    "go on with the season !\n",
    notice_icon::warning, notice_buttons::ok};
// TMainForm::ask puts this over its yes/no questions and takes any answer but yes as a refusal.
inline constexpr std::string_view question_title = "Confirm !";
// The event is optional: nn "05" with event "Monza" gives "race 05 (Monza) ?", an empty event just
// "race 05 ?". nn is not checked, so it must name a race; SeasonUndoClick asks only when
// last_scored_race returns 1 or more.
inline std::string undo_question(const std::string& nn, const std::string& event) {
    return "Take back the standings of race " + nn + (event.empty() ? "" : " (" + event + ")") +
           " ?\nThe season file goes back to what it was before them and the season\nis at "
           "race " +
           nn +
           " again. The race report stays, so you can make\nthe standings again "
           "from a corrected one.\n";
}
// `nn` is the last race scored, empty when none was.
inline std::string new_season_question(const std::string& nn, const std::string& event,
                                       const std::string& archive) {
    // With an empty nn the event is ignored. Otherwise nn "05" and event "Monza" give "races 01 to
    // 05, the last Monza", and an empty event leaves "races 01 to 05".
    std::string season = nn.empty()
                             ? "no race scored yet"
                             : "races 01 to " + nn + (event.empty() ? "" : ", the last " + event);
    return "Start a new season ?\nThe season (" + season + ") is archived to\n  '" + archive +
           "'\nand the season begins again with race 01.\n";
}
// open_page takes this and page_not_opened as plain function pointers, so both must keep the same
// signature. The page is the display form from engine_->shown, not the path that is tested and
// opened.
inline std::string no_season_page(const std::string& page) {
    return "There is no season page yet:\n  '" + page +
           "'\nIt is made after the standings of each race !\n";
}
inline std::string page_not_opened(const std::string& page) {
    return "The season page could not be opened:\n  '" + page +
           "'\nPlease open it with your browser !\n";
}

inline std::string no_career_page(const std::string& page) {
    return "There is no career page yet:\n  '" + page +
           "'\nIt is made after the standings of each race !\n";
}
// For a page that exists but that OpenDocument could not open; a missing file gets no_career_page
// instead.
inline std::string career_not_opened(const std::string& page) {
    return "The career page could not be opened:\n  '" + page +
           "'\nPlease open it with your browser !\n";
}

// *standings made*: the text names the standings report.
inline constexpr std::string_view standings_made_title = "Info !";
inline std::string standings_made_text(const std::string& report) {
    return "Standings were sucessfully generated and written to file:\n  '" + report +
           "'\nYou can check this file for your results !\n";
}

// The "stored" notice of the results views: head, file name, tail.
inline constexpr std::string_view stored_title = "Information !";
// Begins with the quote that closes the one ending each view's notice_head, so head, file name and
// tail join without separators.
inline constexpr std::string_view stored_tail = "'\nfile in Veltora directory !";

}  // namespace messages
}  // namespace velt::win
