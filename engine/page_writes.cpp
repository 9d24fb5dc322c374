// The season page of the engine's season: made after each standings and at the recovery, from
// the season's records when the standings have them in memory, else from the reports.
#include <exception>

#include "engine.hpp"
#include "formats/trucks_dir.hpp"
#include "page/career.hpp"
#include "page/season_page.hpp"

namespace velt {

std::unique_ptr<season::page_build> engine::start_season_page(bool season_in_table) {
    // Without an entry list path there is no TRUCKS directory to find the player's truck in.
    std::string trucks = paths.drivers_path.empty() ? std::string() : trucks_dir();
    // The page is a view of the season, not part of it: a write the disk refuses leaves the
    // previous page and the season files as they were, and says nothing, so the standings flow
    // and its notices stay what they are. The next standings write the whole page again.
    // Nothing the page meets may stop a start or a standings: the recovery makes it again at
    // every start while a merge mark stands, so a page that cannot be made is skipped.
    try {
        // Right after the standings the season is in drivers_data, in the order and with the
        // values the standings report was just written from: the page takes it from there.
        if (season_in_table)
            return std::make_unique<season::page_build>(
                hs, ws.current_dir, current.race_number, trucks,
                std::span<const drivers>(scores.drivers_data.data(), std::size_t(lineup.counter)),
                current.event_name, current.track_file,
                std::size_t(lineup.counter) >= scores.background_rows, true);
        return std::make_unique<season::page_build>(hs, ws.current_dir, current.race_number, trucks,
                                                    nullptr, true);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void engine::finish_season_page(std::unique_ptr<season::page_build> page, name_sync names,
                                std::string_view scored_report,
                                std::unique_ptr<career::career_build> career) {
    // The career counts the race just scored; its texts are put together while the page is
    // written. The races the page has read give the season's starts and finishes, so that no
    // earlier race report is read again for the career.
    if (!career) career = start_career(current.race_number, page ? page->season() : nullptr);
    if (page) {
        try {
            page->write(hs, nullptr, names, scored_report);
        } catch (const std::exception&) {
        }
    }
    finish_career(std::move(career), names);
}

std::unique_ptr<career::career_build> engine::start_career(int scored,
                                                           const season::season_view* season_read,
                                                           const std::string* season_bytes) {
    // A season tool has no entry list path: the trucks are where the simulator keeps them.
    std::string trucks = !paths.drivers_path.empty() ? trucks_dir()
                         : ws.simulator_dir.empty()  ? std::string()
                                                     : trucks_dir_of(ws.simulator_dir);
    // As silent as the season page: a view of the seasons, never a reason to stop.
    try {
        return std::make_unique<career::career_build>(
            hs, ws.current_dir, ed, scored, calendar_races(), trucks, scores.background_rows,
            season_read, season_bytes);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void engine::finish_career(std::unique_ptr<career::career_build> career, name_sync names) {
    if (!career) return;
    try {
        career->write(hs, nullptr, names);
    } catch (const std::exception&) {
    }
}

void engine::career_page(int scored, name_sync names) {
    finish_career(start_career(scored), names);
}

int engine::season_page(bool season_in_table, name_sync names) {
    finish_season_page(start_season_page(season_in_table), names);
    return 0;
}

}  // namespace velt
