// Where the season's own files are: in the util directory, and archived below it.
#include "page/season_tools.hpp"
#include "formats/dos_join.hpp"

#include "formats/qual_report.hpp"
#include "formats/race_report.hpp"
#include "formats/race_text.hpp"
#include "formats/season_digest.hpp"
#include "formats/season_file.hpp"
#include "formats/standings_report.hpp"
#include "page/season_page.hpp"

namespace velt {

namespace season_tools {

// Probes a fixed list of candidate names instead of listing the directory: 4 single files plus 6
// endings for each of 255 races, so 1534 exists calls whatever is there.
std::vector<std::string> season_files(host& h, std::string_view util_dir) {
    std::vector<std::string> names = {std::string(season_file::name),
                                      std::string(season::page_name), std::string(season::csv_name),
                                      std::string(season_digest::file_name)};
    static constexpr std::string_view race_endings[] = {qual_report::file_ending,
                                                        race_report::file_ending,
                                                        standings_report::file_ending,
                                                        kept_ending,
                                                        redo_ending,
                                                        redo_report_ending};
    // The counter is an int, wider than the eight bits of a race number, so it can pass 255 and
    // end the loop.
    for (int race = 1; race <= max_race; ++race)
        for (std::string_view ending : race_endings)
            names.push_back(race_text(race) + std::string(ending));
    std::vector<std::string> present;
    // The joined path serves only the test; the result holds bare names in candidate order, which
    // a caller must join to util_dir again.
    for (const std::string& n : names)
        if (h.exists(dos_join(util_dir, n))) present.push_back(n);
    return present;
}

// Only builds the path: neither the range of the number nor the directory's existence is checked
// here.
std::string archive_path(std::string_view util_dir, int season) {
    return dos_join(dos_join(util_dir, archive_dir), std::to_string(season));
}

std::vector<int> archived_pages(host& h, std::string_view util_dir) {
    std::vector<int> out;
    // The first number without an archive path ends the search, while an archive lacking its page
    // is merely skipped: with 1, 2 (no page), 3 and 5 present, the result is 1 and 3.
    for (int k = 1; k <= max_archives && h.exists(archive_path(util_dir, k)); ++k)
        if (h.exists(dos_join(archive_path(util_dir, k), season::page_name))) out.push_back(k);
    return out;
}

}  // namespace season_tools

}  // namespace velt
