/*
 * Builds the messages about the user's files being kept from harm: what was put back after an
 * interrupted session, a season in use by another program, and a file that could not be written.
 * Most come as rows for render(), while season_held_line() and too_large() return plain text for
 * use without a notice box or inside one.
 */
#include "notices/trust_notices.hpp"

namespace velt::trust_notice {

// Says that all the simulator files are back, so it must follow the restoring and fits only when
// nothing was held back.
notice_text session_interrupted() {
    notice_text n;
    n.title_win = "Information !";
    n.title_dos = "Info !";
    n.text_veltwin =
        "Veltora was stopped during a session.\nYour simulator files were put back as they were "
        "before it.\n";
    n.lines = {"Veltora was stopped during a session",
               "Your simulator files were put back as they were before it",
               "Press any key to continue"};
    n.colour = colour_white;
    n.icon = notice_icon::information;
    return n;
}

// The case where only the options were put back. The trucks still carry the race settings, and the
// text says until when, so the user does not take them for leftovers.
notice_text session_interrupted_race_kept() {
    notice_text n;
    n.title_win = "Information !";
    n.title_dos = "Info !";
    n.text_veltwin =
        "Veltora was stopped during a session.\nYour simulator options were put back as they were "
        "before it.\nThe trucks keep this race's settings until the race is finished.\n";
    n.lines = {"Veltora was stopped during the race", "Your simulator options were put back",
               "The trucks keep the race settings until it ends", "Press any key to continue"};
    n.colour = colour_white;
    n.icon = notice_icon::information;
    return n;
}

// `holder` is put into a sentence and followed by a full stop in the Windows text, so it should
// bring none of its own. In the DOS edition it has a line to itself.
notice_text season_held(const std::string& folder, const std::string& holder) {
    notice_text n;
    n.title_win = "Error !";
    n.title_dos = "Error !!!";
    n.text_veltwin = "The season in\n  '" + folder + "'\nis in use by " + holder +
                     ".\nNothing was changed. Close that program first, then try again.\n";
    n.lines = {"The season is in use by another program", folder, holder,
               "Press any key to continue"};
    n.colour = colour_red;
    n.icon = notice_icon::error;
    return n;
}

// The same message as season_held() on one line. It does not pass through render(), so the folder
// appears just as the caller gives it.
std::string season_held_line(const std::string& folder, const std::string& holder) {
    return folder + ": the season is in use by " + holder + "; nothing was changed";
}

// `reason` stands on its own line in both forms with nothing added, so it must read as a complete
// remark.
notice_text write_failed(const std::string& path, const std::string& reason) {
    notice_text n;
    n.title_win = "Error !";
    n.title_dos = "Error !!!";
    n.text_veltwin = "Veltora could not write the file\n  '" + path + "'\n" + reason + "\n";
    n.lines = {"Veltora could not write the file", path, reason, "Press any key to continue"};
    n.colour = colour_red;
    n.icon = notice_icon::error;
    return n;
}

// Written in the form of a reason: a limit of 4096 gives "the file is too large (more than 4096
// bytes)". A file of exactly the limit is not covered by these words.
std::string too_large(std::uint64_t max_bytes) {
    return "the file is too large (more than " + std::to_string(max_bytes) + " bytes)";
}

}  // namespace velt::trust_notice
