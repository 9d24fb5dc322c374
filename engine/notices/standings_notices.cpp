/*
 * Builds the error notices of the standings step, for a race report that is not found and for a
 * season file that cannot be used. Both go through error(), which sets titles, icon and the red
 * second line.
 */
#include "notices/standings_notices.hpp"

namespace velt::standings_notice {
namespace {

// The path has to be the second entry of `lines`, since that is the line the colour applies to.
notice_text error(std::string win_text, std::vector<std::string> lines) {
    notice_text n;
    n.title_win = "Error !";
    n.title_dos = "Error !!!";
    n.text_veltwin = std::move(win_text);
    n.lines = std::move(lines);
    n.colour = colour_red;
    n.icon = notice_icon::error;
    return n;
}

// A season file or the report that could not be read or written.
notice_text not_done(const std::string& kind, const std::string& verb, const std::string& path,
                     const std::string& reason) {
    // `verb` must be a past participle: "season points" and "read" give "Following file (season
    // points) could not be read:". The reason goes into the Windows text alone.
    std::string head = "Following file (" + kind + ") could not be " + verb + ":";
    return error(
        head + "\n  '" + path + "'\n" + reason + "\nThe season stays as it was before this race !",
        {head, path, "The season stays as it was before this race !", "Press any key to continue"});
}

}  // namespace

// The file name is printed as given, and the closing line offers the likeliest cause, a race not
// yet run.
notice_text race_report_missing(const std::string& file_name) {
    return error("Following file (Race results) was not found:\n  '" + file_name +
                     "'\nProbably Race was not finished !!!",
                 {"Following file (Race results) was not found:", file_name,
                  "Probably Race yet to be run !!!!", "Press any key to continue"});
}

// The shared wording promises an unchanged season, so this must be shown before the merge writes
// anything.
notice_text season_not_read(const std::string& path, const std::string& reason) {
    return not_done("season points", "read", path, reason);
}

}  // namespace velt::standings_notice
