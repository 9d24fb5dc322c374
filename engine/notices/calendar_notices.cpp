/*
 * Builds the notices that stop a race from starting, each returned by value as a finished
 * notice_text with its paths and reasons already joined in. Nothing is shown and no state is kept
 * here, so the functions can be called in any order. They fill the notice through the local helper
 * error, except season_over, which is a warning and sets its fields itself. Each notice carries
 * its message twice, as one text with line breaks and as a list of separate lines, so a change of
 * wording has to be made in both.
 */
#include "notices/calendar_notices.hpp"

namespace velt::calendar_notice {
namespace {

// Takes both texts by value and moves them into the notice, so the strings a caller has just
// joined are not copied again. It has no parameter for text_veltdos and leaves that field as
// notice_text sets it up; a caller that needs other wording there assigns it to the returned
// notice.
notice_text error(std::string win_text, std::vector<std::string> lines, int colour) {
    notice_text n;
    n.title_win = "Error !";
    n.title_dos = "Error !!!";
    // After these two moves the parameters hold nothing to rely on, so any use of win_text or
    // lines has to come before them.
    n.text_veltwin = std::move(win_text);
    n.lines = std::move(lines);
    n.colour = colour;
    n.icon = notice_icon::error;
    return n;
}

}  // namespace

// The list file looked for is named in the separate lines alone; the window text speaks of the
// carset without a file name.
notice_text carset_missing() {
    return error(
        "You must use Brenk's 1999 CTS original carset\nas the base for building updated carsets "
        "for this util !\nExit, copy the carset to Nascar99 TRUCKS directory\nand start the util "
        "again !",
        {"You must use Brenk's 1999 CTS carset for N2/N99 !!!", "I can't find 'ct1999.lst' file !",
         "Press any key to exit, and correct this error !"},
        colour_red);
}

// The file name is spelt out in both texts and not passed in, so a renamed entry list has to be
// changed here too.
notice_text entry_list_missing() {
    return error(
        "I can't find veltora.lst - drivers' entry list !!!\nPlease check if you downloaded race "
        "update for this event !\nPress any key to exit, and correct this error ! !",
        {"I can't find veltora.lst - drivers' entry list !!!",
         "Please check if you downloaded race update for this event",
         "Press any key to exit, and correct this error !"},
        colour_red);
}

notice_text calendar_missing() {
    return error(
        "'veltora.cal' file was not found in the util directory !\nThis is key file for this "
        "util, which won't work without it !!!\nExit, then copy this file to util directory and "
        "start again !",
        {"'veltora.cal' file was not found in the util directory !",
         "This is key file for this util, which won't work without it !!!",
         "Press any key to exit, then copy this file to util directory"},
        colour_black);
}

// The path stands in quotes on a line of its own and the reason on the next. With the reason
// "Access denied" the window text reads: can't be read, the path, Access denied, then the advice.
// An empty reason leaves a blank line there and an empty entry in the list.
notice_text calendar_not_read(const std::string& path, const std::string& reason) {
    return error("'veltora.cal' file can't be read:\n  '" + path + "'\n" + reason +
                     "\nThis is key file for this util, which won't work without it !!!"
                     "\nExit, then copy this file to util directory and start again !",
                 {"'veltora.cal' file can't be read:", path, reason,
                  "Press any key to exit, then copy this file to util directory"},
                 colour_black);
}

notice_text not_enough_races() {
    return error(
        "You don't have enough races in your calendar !!!\nPlease correct this before running "
        "this program !\nExit, then verify # of races in 'veltora.cal' file !",
        {"You don't have enough races in your calendar !!!",
         "Please correct this before running this program !",
         "Press any key to exit, then verify # of races on 'veltora.cal' file"},
        colour_black);
}

// Filled by hand because error would give it the titles and icon of an error, while the end of a
// season is a normal state.
notice_text season_over() {
    notice_text n;
    n.title_win = "Warning !";
    n.title_dos = "Warning !!";
    n.text_veltwin =
        "Your season is over !!!\nPress any key, delete 'veltora,ini' file and start new season "
        "!\n";
    // Written out separately because this text names another ini file than text_veltwin does; the
    // list of lines below names the same one as this text.
    n.text_veltdos =
        "Your season is over !!!\nPress any key, delete 'corvel,ini' file and start new season "
        "!\n";
    n.lines = {"Your season is over !!!",
               "To race new season please delete 'corvel.ini' file and run util again !",
               "Press any key to exit and made those changes if you wish !"};
    n.colour = colour_black;
    n.icon = notice_icon::warning;
    return n;
}

notice_text no_data_for_current_race() {
    notice_text n = error(
        "Wrong entry in 'veltora.cal' file - no data for current race !!!\nAfter track name there "
        "are supposed to be:\n number of trucks, AI trucks strength, Real trucks strength, type "
        "of race\n temperaturem, wind speed and wind direction !\nExit and make sure those values "
        "are in 'veltora.cal' file !",
        {"Wrong entry in 'veltora.cal' file - no data for current race !!!",
         "After track name there should be:",
         "Number of trucks, AI Cars strength, Real trucks strength and type of race !",
         "Press any key to exit and make sure those values are in 'veltora.cal' file !"},
        colour_black);
    // Set after the call because error fills only the window text and the lines. The expected
    // calendar values are therefore described in three places, which have to change together when
    // the calendar's layout does.
    n.text_veltdos =
        "Wrong entry in 'veltora.cal' file - no data for current race !!!\nAfter track name there "
        "are supposed to be:\n number of trucks, AI trucks strength, Real trucks strength, type "
        "of race,\n temperature, wind speed and wind direction !\nExit and make sure those values "
        "are in 'veltora.cal' file !";
    return n;
}

notice_text unknown_track_name() {
    notice_text n = error(
        "Wrong entry in 'veltora.cal' file !!!\nUnknown track name, please correct track entry !\n "
        "Number of trucks, AI trucks strength, Real trucks strength and type of race !\nExit and "
        "make sure that track name is correct in 'veltora.cal' file !!",
        {"Wrong entry in 'veltora.cal' file !!!",
         "Unknown track name, please correct track entry !",
         "Press any key to exit and make sure that track name is correct in 'veltora.cal' file "
         "!"},
        colour_black);
    // Shorter than the window text: the line about truck numbers, strengths and type of race is
    // left out. Titles, colour and icon stay as error set them.
    n.text_veltdos =
        "Wrong entry in 'veltora.cal' file !!!\nUnknown track name, please correct track entry "
        "!\nExit and make sure that track name is correct in 'veltora.cal' file !!";
    return n;
}

// For a track name that has no match in the tracks directory, where unknown_track_name blames the
// calendar entry alone. The name is quoted in the window text and stands bare as the second line
// of the list.
notice_text track_missing(const std::string& track) {
    // The compiler joins neighbouring literals before any + is applied, so each + here has the
    // std::string track on one side. Two literals with a + between them would not compile.
    return error(
        "The following track name was not found in your 'tracks' directory:\n  '" + track +
            "'\nExit, check if trackname is correct in 'veltora.cal'\nor track exists in your "
            "TRACKS directory !",
        {"The following track name was not found in your 'tracks' directory !!!", track,
         "Press any key to exit",
         "Then check if trackname is correct in 'veltora.cal' or track exists !"},
        colour_red);
}

// Only the path is filled in. "#RACE" is plain text that reaches the user as it stands, not a mark
// for the race's number.
notice_text race_file_missing_grid(const std::string& grid_path) {
    return error(
        "The following file is missing, but is necessary to run the race:\n  '" + grid_path +
            "'\nExit and make sure that this file is present\n in the RACES/#RACE directory !",
        {"The following file is need to run the race !", grid_path,
         "Make sure that this file is present in the RACES/#RACE directory !",
         "Press any key and the util will exit now !"},
        colour_red);
}

notice_text race_file_missing_qual(const std::string& qual_path) {
    return error(
        "The following file is missing, but is necessary to run the race:\n  '" + qual_path +
            "'\nExit and make sure that this file is present in the RACES/#RACE directory !",
        {"The following file is need to run the race !", qual_path,
         "Make sure that this file is present in the RACES/#RACE directory !",
         "Press any key and the util will exit now !"},
        colour_red);
}

// Laid out like the two notices above but without a parameter: the file's name is fixed and it
// belongs in the util directory, not in a race's own.
notice_text points_file_missing() {
    return error(
        "The following file is missing, but is necessary to run the race:\n  'veltora.pts'\nExit "
        "and make sure that this file is present in the util directory !",
        {"The following file is need to run the race !", "veltora.pts",
         "Make sure that this file is present in the util directory !",
         "Press any key and the util will exit now !"},
        colour_red);
}

}  // namespace velt::calendar_notice
