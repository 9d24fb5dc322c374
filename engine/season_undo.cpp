// Taking back the last standings: the season file goes back to the copy kept before that race's
// merge, the state file back to that race, its standings report goes and the season page is made
// again. The race report stays, so the standings can be made again from a corrected one. The
// undo is journaled first and each step can be done twice, so a process crash anywhere in it is
// completed at the next start (recover).
#include "binary_field.hpp"
#include "engine.hpp"
#include "season_file.hpp"
#include "season_page.hpp"
#include "season_reports.hpp"
#include "season_tools.hpp"
#include "season_tools_notices.hpp"
#include "standings_report.hpp"
#include "text_file.hpp"

namespace velt {
namespace {

std::string kept_name(int race) {
    return season_tools::race_text(race) + std::string(season_tools::kept_ending);
}

}  // namespace

int engine::keep_season_before_merge(std::string_view season_before) {
    return replace_file(util_file(kept_name(race_number)), season_before, name_sync::later);
}

std::string engine::standings_event(int race) {
    const std::string report =
        util_file(season_tools::race_text(race) + std::string(standings_report::file_ending));
    return season::read_stand_report(hs, report).event;
}

int engine::write_race_number(std::uint8_t race) {
    const std::string state = state_path();
    file_id f = hs.open(state, open_mode::read_write);
    if (f == no_file) return write_failed(state);
    bool ok = binary_field::write_u8(hs, f, state_file::race_number,
                                     std::uint8_t(race + state_file::race_bias)) &&
              hs.sync(f) == 0;
    hs.close(f);
    if (!ok) return write_failed(state);
    race_number = race;
    return 0;
}

int engine::remove_season_file(const std::string& path) {
    if (!hs.exists(path)) return 0;
    if (hs.remove(path) != 0 || hs.sync_directory(current_dir) != 0) return write_failed(path);
    return 0;
}

int engine::undo_standings() {
    hs.operation_starts();
    if (journal_read().session_open()) {
        show(season_tools_notice::session_open(season_tools::race_text(race_number)));
        return 1;
    }
    if (int r = complete_season_tools(); r != 0) return r;
    if (race_number < 2) {
        show(season_tools_notice::nothing_to_undo());
        return 1;
    }
    const std::uint32_t race = race_number - 1u;
    const std::string nn = season_tools::race_text(int(race));
    const std::string kept = util_file(kept_name(int(race)));
    if (!hs.exists(kept)) {
        show(season_tools_notice::not_kept(nn, shown(kept)));
        return 1;
    }
    const std::string event = standings_event(int(race));
    if (int r = journal_append(journal::encode(journal::undo_record{race})); r != 0) return r;
    if (int r = finish_undo(race); r != 0) return r;
    show(season_tools_notice::undone(nn, event));
    return 0;
}

int engine::finish_undo(std::uint32_t race) {
    const std::string nn = season_tools::race_text(int(race));
    const std::string kept = util_file(kept_name(int(race)));
    std::string bytes;
    if (!read_whole_file(hs, kept, bytes)) {
        // Only a hand could have taken it since the undo began: nothing is changed without it.
        show(season_tools_notice::not_kept(nn, shown(kept)));
        journal_drop(journal::record_kind::undo);
        return 1;
    }
    // An empty copy stands for no season file: the race was the season's first.
    const std::string pts = util_file(season_file::name);
    if (int r = bytes.empty() ? remove_season_file(pts) : replace_file(pts, bytes); r != 0)
        return r;
    if (int r = write_race_number(std::uint8_t(race)); r != 0) return r;
    if (int r = remove_season_file(util_file(nn + std::string(standings_report::file_ending)));
        r != 0)
        return r;
    // The page is a view of the season: made again up to the race before, or gone with the
    // season's last standings; a failure here is as silent as after the standings.
    if (race > 1) {
        season::write_season_files(hs, current_dir, int(race) - 1, simulator_dir + "\\trucks\\");
    } else {
        for (std::string_view page : {season::page_name, season::csv_name})
            if (hs.exists(util_file(page))) hs.remove(util_file(page));
    }
    return journal_drop(journal::record_kind::undo);
}

int engine::complete_season_tools() {
    journal::contents j = journal_read();
    if (j.archive) {
        if (int r = finish_archive(j.archive->season); r != 0) return r;
        j = journal_read();
    }
    if (!j.undo) return 0;
    // The undo took the state file back to its race, or was about to.
    if (j.undo->race == race_number || j.undo->race + 1 == race_number)
        return finish_undo(j.undo->race);
    return journal_drop(journal::record_kind::undo);
}

}  // namespace velt
