/*
 * Builds the notices for undoing and redoing standings and for archiving the season. Each public
 * function composes a Windows text and a list of DOS lines from its values and hands both to
 * row(), which derives titles and colour from the icon. The functions only make text: what a
 * notice says about the season's files must already be true when the caller shows it.
 */
#include "notices/season_tools_notices.hpp"

namespace velt::season_tools_notice {
namespace {

// The icon decides the rest: information gives "Info !" and a black second line, anything else
// gives a warning title and a red one. An error icon passed here would therefore still be titled
// as a warning. Both texts are taken by value and moved, so the temporaries the callers build are
// not copied again.
notice_text row(notice_icon icon, std::string win_text, std::vector<std::string> lines) {
    notice_text n;
    n.title_win = icon == notice_icon::information ? "Info !" : "Warning !";
    n.title_dos = icon == notice_icon::information ? "Info !" : "Warning !!";
    n.text_veltwin = std::move(win_text);
    n.lines = std::move(lines);
    n.colour = icon == notice_icon::information ? colour_black : colour_red;
    n.icon = icon;
    return n;
}

}  // namespace

// No value is needed, so the second DOS line, the coloured one, carries the reason where other
// notices have a path.
notice_text nothing_to_undo() {
    return row(notice_icon::warning,
               "There are no standings to take back:\nno race of this season has been scored "
               "yet !\n",
               {"There are no standings to take back !",
                "No race of this season has been scored yet !", "Press any key to continue"});
}

// Differs from copy_refused(): here there is no kept copy at all, there a copy exists but is not
// accepted. `nn` is printed as given, so the caller does any zero padding.
notice_text not_kept(const std::string& nn, const std::string& kept_path) {
    return row(notice_icon::warning,
               "The standings of race " + nn +
                   " can't be taken back:\nthe season file as it was "
                   "before them was not kept in\n  '" +
                   kept_path + "'\nThey were probably made by an earlier version of Veltora !\n",
               {"The standings of race " + nn + " can't be taken back !", kept_path,
                "The season file before them was not kept !", "Press any key to continue"});
}

// The journal name is fixed in both forms, so it must be changed here if the journal is ever
// renamed.
notice_text session_open(const std::string& nn) {
    return row(
        notice_icon::warning,
        "A session of race " + nn +
            " is not finished (see 'veltora.jnl') !\nStart the "
            "util, finish the session or the standings,\nthen try again !\n",
        {"A session of race " + nn + " is not finished !", "See 'veltora.jnl'",
         "Start the util, finish the session, then try again !", "Press any key to continue"});
}

// Tells the user that the race report is still there to be corrected, so an undo that removed the
// report could not use this text.
notice_text undone(const std::string& nn, const std::string& event) {
    // The same sentence opens the Windows text and the DOS lines. Race "05" with event "Spring
    // 200" gives "The standings of race 05 (Spring 200) were taken back !", and an empty event
    // leaves the brackets out. The choice needs its own parentheses because ?: binds more loosely
    // than +.
    std::string what = "The standings of race " + nn + (event.empty() ? "" : " (" + event + ")") +
                       " were taken back !";
    return row(notice_icon::information,
               what + "\nThe season is at race " + nn +
                   " again: its race report stays,\nso you "
                   "can correct it and make the standings again !\n",
               {what, "The season is at race " + nn + " again !",
                "Its race report stays: make the standings again !", "Press any key to continue"});
}

// The text speaks of reports as well as season files, so it fits only when neither kind was found.
notice_text nothing_to_archive() {
    return row(notice_icon::warning,
               "There is no season to archive:\nno report or season file is in the util "
               "directory !\n",
               {"There is no season to archive !", "No report or season file was found !",
                "Press any key to continue"});
}

// "race 01" is fixed text and not taken from the state, so the season must already have been reset
// when this is shown.
notice_text archived(const std::string& archive) {
    return row(
        notice_icon::information,
        "The season was archived to\n  '" + archive + "'\nA new season starts with race 01 !\n",
        {"The season was archived to", archive, "A new season starts with race 01 !",
         "Press any key to continue"});
}

// The text promises an unchanged season file, so the copy has to be checked before anything is put
// in its place.
notice_text copy_refused(const std::string& nn, const std::string& kept_path,
                         std::string_view what) {
    // `what` must read on after "is" and carry no end mark of its own: "damaged" becomes "is
    // damaged !". The Windows text puts this after the quoted path, while the DOS line needs its
    // own subject in front, "The copy kept before them is damaged !". The string_view is turned
    // into a string first because + does not join the two types.
    const std::string is = "is " + std::string(what) + " !";
    return row(notice_icon::warning,
               "The standings of race " + nn +
                   " can't be taken back:\nthe copy of the season file kept before them\n  '" +
                   kept_path + "'\n" + is + "\nThe season file was not changed !\n",
               {"The standings of race " + nn + " can't be taken back !", kept_path,
                "The copy kept before them " + is, "Press any key to continue"});
}

// Here the path is the current season file and not the kept copy. The undo stops because it could
// not itself be taken back later, so this belongs before the first change.
notice_text season_not_kept(const std::string& nn, const std::string& season_path,
                            std::string_view what) {
    const std::string is = "is " + std::string(what) + " !";
    return row(notice_icon::warning,
               "The standings of race " + nn + " can't be taken back:\nthe season file\n  '" +
                   season_path + "'\n" + is + "\nIt could not be kept, so nothing was changed !\n",
               {"The standings of race " + nn + " can't be taken back !", season_path,
                "The season file " + is, "Press any key to continue"});
}

// The fragment stands on a line of its own after the path in both forms, so `path` is its subject,
// whether that is a directory or a file.
notice_text archive_refused(const std::string& path, std::string_view what) {
    const std::string is = "is " + std::string(what) + " !";
    return row(notice_icon::warning,
               "The season can't be archived:\n  '" + path + "'\n" + is +
                   "\nRemove or rename it, then try again !\n",
               {"The season can't be archived !", path, is, "Press any key to continue"});
}

// The wording covers only undos made since the race was last scored, so a new scoring is expected
// to end the chance to redo.
notice_text nothing_to_redo() {
    return row(notice_icon::warning,
               "There is no undo to take back:\nno standings of this race were taken back since "
               "it was last scored !\n",
               {"There is no undo to take back !", "No standings were taken back !",
                "Press any key to continue"});
}

// The counterpart of copy_refused() for the way back. `path` names what the undo kept, not the
// season file, which must still be untouched when this is shown.
notice_text redo_refused(const std::string& nn, const std::string& path, std::string_view what) {
    const std::string is = "is " + std::string(what) + " !";
    return row(notice_icon::warning,
               "The standings of race " + nn + " can't be put back:\nwhat the undo kept\n  '" +
                   path + "'\n" + is + "\nThe season file was not changed !\n",
               {"The standings of race " + nn + " can't be put back !", path,
                "What the undo kept " + is, "Press any key to continue"});
}

// Uses the same optional event as undone(): race "05" without an event gives "The standings of
// race 05 are back !".
notice_text redone(const std::string& nn, const std::string& event) {
    std::string what =
        "The standings of race " + nn + (event.empty() ? "" : " (" + event + ")") + " are back !";
    return row(notice_icon::information,
               what + "\nThe season is after race " + nn + " again, as before the undo !\n",
               {what, "The season is after race " + nn + " again !", "Press any key to continue"});
}

// `step` opens the sentence, so it needs a capital letter and no end mark: "The new season" gives
// "The new season could not be completed !". The season must be back in its earlier state before
// this is shown, since the text says so.
notice_text step_dropped(const std::string& step, const std::string& path, std::string_view what) {
    const std::string is = "is " + std::string(what) + " !";
    return row(notice_icon::warning,
               step + " could not be completed:\n  '" + path + "'\n" + is +
                   "\nThe season is as it was before it !\n",
               {step + " could not be completed !", path, is, "The season is as it was before it !",
                "Press any key to continue"});
}

}  // namespace velt::season_tools_notice
